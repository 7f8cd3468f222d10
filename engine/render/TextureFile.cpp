/*
 * Reads image files into RGBA textures and writes textures out as PNG, using stb_image and
 * stb_image_write. read() loads the whole file and hands the bytes to decode(), while write()
 * hands the result of encode() to AtomicFile. Both directions flip the rows. A failed read or
 * decode returns false with a message and leaves the texture as it was.
 */
#include "engine/render/TextureFile.h"

#include "engine/core/AtomicFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace velmora {

bool TextureFile::read(const std::string& path, Texture& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    if (!decode(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool TextureFile::decode(const std::string& bytes, Texture& out, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes the length as an int, so a larger size is cut to the greatest int.
    const int size = static_cast<int>(std::min<size_t>(bytes.size(), 0x7fffffff));
    int w = 0, h = 0, n = 0;
    // Looks at the image's header only, so the side limits are checked before memory for the
    // pixels is allocated.
    if (!stbi_info_from_memory(data, size, &w, &h, &n)) {
        error = std::string("not an image (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "an image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is out of range";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; `n` still receives the file's own channel
    // count.
    stbi_uc* px = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!px) {
        error = std::string("the image is damaged (") + stbi_failure_reason() + ")";
        return false;
    }
    // Files run top to bottom, textures bottom to top.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(h - 1 - y) * row], px + static_cast<size_t>(y) * row, row);
    stbi_image_free(px);
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    // Raised once size and pixels are in place, so that a copy uploaded earlier counts as
    // outdated.
    out.touch();
    return true;
}

std::string TextureFile::encode(const Texture& t) {
    // Widened before multiplying, so the product is not computed in int. A pixel vector longer
    // than needed is accepted and the surplus ignored.
    const size_t need = static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
    if (t.width <= 0 || t.height <= 0 || t.pixels.size() < need) return {};
    bool opaque = true;
    // Looks at each fourth byte, the alpha, and stops at the first that is not 255. A fully opaque
    // picture is stored without alpha: 2x2 pixels take 12 bytes instead of 16.
    for (size_t i = 3; i < need && opaque; i += 4)
        opaque = t.pixels[i] == 255;
    const int channels = opaque ? 3 : 4;
    const size_t row = static_cast<size_t>(t.width) * static_cast<size_t>(channels);
    std::vector<unsigned char> flipped(row * static_cast<size_t>(t.height));
    for (int y = 0; y < t.height; ++y) {
        const uint8_t* src = &t.pixels[static_cast<size_t>(y) * static_cast<size_t>(t.width) * 4];
        unsigned char* dst = &flipped[static_cast<size_t>(t.height - 1 - y) * row];
        for (int x = 0; x < t.width; ++x)
            for (int c = 0; c < channels; ++c)
                dst[x * channels + c] = src[x * 4 + c];
    }
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb needs; the string arrives
    // through `context`. Appending keeps the result whole if the data comes in several pieces.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, t.width, t.height, channels, flipped.data(),
                                static_cast<int>(row)))
        return {};
    return png;
}

bool TextureFile::write(const std::string& path, const Texture& texture, std::string& error) {
    const std::string png = encode(texture);
    // An empty string stands for a bad size, too few pixels or a failed encoding alike; the target
    // file is not touched then.
    if (png.empty()) {
        error = "no picture to write to " + path;
        return false;
    }
    return AtomicFile::writeWhole(path, png, error);
}

} // namespace velmora
