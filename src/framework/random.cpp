/*
 * One 32-bit seed, shared by every caller, takes a linear congruential step on each draw; RandSeed
 * and GetRandSeed save and restore it for repeatable runs.
 */
#include "framework/random.h"

#include <chrono>

namespace orvchem {

namespace {

// A 32-bit linear congruential sequence, as the runtime's generator uses.
std::uint32_t Seed = 0;

std::uint32_t Next() {
  Seed = Seed * 134775813u + 1u;
  return Seed;
}

}  // namespace

int Random(int M) {
  const std::uint32_t R = Next();
  if (M <= 0) return 0;
  // Takes the upper 32 bits of R times M: R = 2^31 with M = 10 gives 5.
  return static_cast<int>((static_cast<std::uint64_t>(R) * static_cast<std::uint32_t>(M)) >> 32);
}

double Random() {
  return Next() * (1.0 / 4294967296.0);
}

void RandSeed(std::uint32_t Value) {
  Seed = Value;
}

std::uint32_t GetRandSeed() {
  return Seed;
}

void Randomize() {
  const auto Ticks = std::chrono::system_clock::now().time_since_epoch().count();
  Seed = static_cast<std::uint32_t>(Ticks) ^ static_cast<std::uint32_t>(Ticks >> 32);
}

}  // namespace orvchem
