#pragma once
// The one source of chance. Seed it to make a run repeat exactly.

#include <cstdint>
#include <random>

class Random {
public:
    static void Seed(uint64_t seed);
    /// A random seed from the operating system, then Seed(it).
    static void SeedFromEntropy();
    /// Integer in [lo, hi], both ends included.
    static int RangeInclusive(int lo, int hi);
    /// Integer in [lo, hi): the upper end excluded (hi <= lo answers lo).
    static int RangeExclusive(int lo, int hi);
    /// Float in [lo, hi].
    static float Range(float lo, float hi);
    /// Float in [0, 1].
    static float Value();
    static uint64_t Next64();
    static std::mt19937_64& Engine();
};
