/*
 * Hashes whole-number cells to pseudo-random values, blends the four corners around a point and
 * sums ever finer copies; the same seed and input give the same result.
 */
#include "authoring/routes/Noise.h"

#include <cmath>

namespace velmora::authoring {

float Noise::cell(int x, int y, int salt) const {
    uint32_t h = seed_ * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du ^
                 uint32_t(salt) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the largest result stays below 1.
    return float(h & 0xFFFFFFu) / float(0x1000000);
}

float Noise::value(float x, float y) const {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = cell(ix, iy), b = cell(ix + 1, iy), c = cell(ix, iy + 1), d = cell(ix + 1, iy + 1);
    float v = a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
    return v * 2 - 1;
}

float Noise::fractal(float x, float y, int octaves) const {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value(x, y) * amp;
        norm += amp;
        amp *= 0.5f;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 9.7f;
    }
    // Dividing by the summed amplitudes keeps the range of value(); octaves must be at least 1.
    return sum / norm;
}

} // namespace velmora::authoring
