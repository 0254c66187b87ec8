#pragma once
// Ground-state electron configurations, with a noble-gas core ("[Ar] 3d6 4s2") or with
// every subshell written out ("1s2 2s2 2p6 3s2 3p6 3d6 4s2").

#include <cstdint>
#include <string>

namespace orvchem {

// The stored configuration; empty outside 1 to 103.
std::string ShortElectronConfig(std::int32_t AtNum);
// The stored configuration with its noble-gas core expanded; empty outside 1 to 103.
std::string FullElectronConfig(std::int32_t AtNum);

}  // namespace orvchem
