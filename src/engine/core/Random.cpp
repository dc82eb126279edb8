/*
 * Every draw comes from one generator shared by the whole process, so each call moves the sequence
 * that later callers see.
 */
#include "engine/core/Random.h"

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
} // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }
void Random::SeedFromEntropy() { Gen().seed((uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()); }
int Random::RangeInclusive(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(Gen());
}
// Testing hi <= lo first also keeps hi - 1 from overflowing when hi is the smallest int.
int Random::RangeExclusive(int lo, int hi) { return hi <= lo ? lo : RangeInclusive(lo, hi - 1); }
float Random::Range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    return lo + (hi - lo) * Value();
}
// The shift keeps the top 53 bits, which a double holds exactly; dividing by 2^53 - 1 lets the
// largest draw give exactly 1.
float Random::Value() { return float(double(Gen()() >> 11) / double((uint64_t(1) << 53) - 1)); }
uint64_t Random::Next64() { return Gen()(); }
std::mt19937_64& Random::Engine() { return Gen(); }
