#pragma once
// Counts every operator new of the benchmark program, so that a benchmark can check that
// its timed loop does not allocate. Include from exactly one file of a program.

#include <cstddef>
#include <cstdlib>
#include <new>

// The replaced operator new takes its memory from malloc, so free is the matching release
// wherever the compiler inlines a delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline long long Allocations = 0;

void* operator new(std::size_t Size) {
  ++Allocations;
  if (void* P = std::malloc(Size ? Size : 1)) return P;
  throw std::bad_alloc();
}
void operator delete(void* P) noexcept {
  std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
  std::free(P);
}
