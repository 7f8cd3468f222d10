#pragma once
// An RGBA8 image in memory. The GL backend uploads it on first use and again whenever
// `version` has grown (bump it after changing the pixels).
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Texture {
  public:
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels; // width * height * 4, rows bottom to top
    bool filterLinear = true;
    bool repeat = true;
    bool mipmaps = true;
    uint64_t version = 1;

    Texture() = default;
    Texture(int w, int h, Color fill = Color::white());
    void setPixel(int x, int y, Color c);
    Color getPixel(int x, int y) const;
    void touch() { ++version; }
    static std::shared_ptr<Texture> solid(Color c, int size = 4);
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace velmora
