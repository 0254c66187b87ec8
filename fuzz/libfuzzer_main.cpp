// The libFuzzer entry of one target, chosen when the program is built (ORV_FUZZ_TARGET).
// A property the input breaks aborts the run, so that libFuzzer keeps the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const orvchem::fuzz::TFuzzTarget* Target = orvchem::fuzz::FindFuzzTarget(ORV_FUZZ_TARGET);
  if (Target == nullptr) std::abort();
  const std::string Problem =
      Target->Body(std::string_view(reinterpret_cast<const char*>(Data), Size));
  if (!Problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", Target->Name, Problem.c_str());
    std::abort();
  }
  return 0;
}
