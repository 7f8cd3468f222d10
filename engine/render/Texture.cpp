/*
 * Creates RGBA8 images and converts between float colours and their bytes. Writing pixels leaves
 * `version` alone, so a caller that edits an image already uploaded has to call touch()
 * afterwards.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
uint8_t toByte(float v) {
    // Clamps first, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Texture::Texture(int w, int h, Color fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i + 0] = toByte(fill.r);
        pixels[i + 1] = toByte(fill.g);
        pixels[i + 2] = toByte(fill.b);
        pixels[i + 3] = toByte(fill.a);
    }
}

void Texture::setPixel(int x, int y, Color c) {
    // The fields are public, so `pixels` may be shorter than the size promises; such an image
    // ignores writes and reads as clear.
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.size() < size_t(width) * size_t(height) * 4)
        return;
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    pixels[i + 0] = toByte(c.r);
    pixels[i + 1] = toByte(c.g);
    pixels[i + 2] = toByte(c.b);
    pixels[i + 3] = toByte(c.a);
}

Color Texture::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.size() < size_t(width) * size_t(height) * 4)
        return Color::clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::bytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

std::shared_ptr<Texture> Texture::solid(Color c, int size) {
    auto t = std::make_shared<Texture>(size, size, c);
    t->name = "solid";
    return t;
}

} // namespace velmora
