#pragma once
// Textures to and from PNG files. Reading checks what it gets: a missing, short, corrupt or
// oversized file is an error with the reason, never a crash, and leaves the texture untouched.
// Writing goes through AtomicFile, so a killed process leaves the old file or none.
#include "engine/render/Texture.h"

#include <string>

namespace velmora {

class TextureFile {
  public:
    // Larger images are refused (a damaged header can claim any size).
    static constexpr int kMaxSide = 8192;

    // Replaces `out`'s size and pixels with the file's (RGBA, rows bottom to top) and bumps its
    // version, so every user of that texture sees the new picture. False with the reason.
    static bool read(const std::string& path, Texture& out, std::string& error);
    // The same from PNG (or any format stb_image reads) bytes in memory.
    static bool decode(const std::string& bytes, Texture& out, std::string& error);
    // An opaque PNG of the texture (alpha dropped when every pixel is opaque).
    static bool write(const std::string& path, const Texture& texture, std::string& error);
    static std::string encode(const Texture& texture);
};

} // namespace velmora
