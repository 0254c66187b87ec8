#pragma once
// The runtime's pseudo-random generator: one shared sequence, repeatable for a seed.

#include <cstdint>

namespace orvchem {

// Uniform in 0..M-1; 0 for M <= 0.
int Random(int M);
// Uniform in [0, 1).
double Random();
void RandSeed(std::uint32_t Seed);
std::uint32_t GetRandSeed();
// Seeds the generator from the clock.
void Randomize();

}  // namespace orvchem
