#pragma once
// Seedable random numbers. Whole-number ranges take the lower bound inclusive and the upper
// exclusive ([20, 30) for Range(20, 30)); fractional ranges include both ends.
#include <cstdint>

namespace velmora {

class Random {
  public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
};

} // namespace velmora
