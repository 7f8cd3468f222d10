/*
 * All draws share one generator with a fixed starting seed, so the same calls in the same order
 * repeat their results.
 */
#include "engine/core/Random.h"

#include <random>

namespace velmora {
namespace {
std::mt19937& gen() {
    static std::mt19937 g(12345u);
    return g;
}
} // namespace

void Random::InitState(uint32_t seed) {
    gen().seed(seed);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1.
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen());
}

float Random::value() {
    auto& g = gen();
    return float(double(g() - g.min()) / double(g.max() - g.min()));
}

float Random::Range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

} // namespace velmora
