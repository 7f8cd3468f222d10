#pragma once
// Seeded smooth value noise in two dimensions, summed over octaves: the hills of the terrain and
// the scatter of the scenery.
#include <cstdint>

namespace velmora::authoring {

class Noise {
  public:
    explicit Noise(uint32_t seed) : seed_(seed) {}
    // About -1 ... 1, one feature per unit.
    float value(float x, float y) const;
    float fractal(float x, float y, int octaves = 4) const;
    // A hash of a whole-number cell in [0, 1).
    float cell(int x, int y, int salt = 0) const;

  private:
    uint32_t seed_;
};

} // namespace velmora::authoring
