/*
 * Tests the electron configuration strings for atomic numbers 1 to kMaxAtomicNumber. The short
 * form uses a bracketed noble-gas core and the full form writes every subshell out. Atomic numbers
 * outside that range give empty texts.
 */
#include "cdata/configuration.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "cdata/elements.h"

namespace orvchem {
namespace {

TEST(ElectronConfigTest, ShortAndFullForms) {
  // Xe and Rn spell out the cores that "[Xe]" and "[Rn]" abbreviate, so the full forms of heavy
  // elements can be built from them.
  const std::string Xe = "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6";
  const std::string Rn = Xe + " 4f14 5d10 6s2 6p6";
  struct Case {
    std::int32_t Z;
    std::string Short, Full;
  };
  const Case Cases[] = {
      {1, "1s1", "1s1"},
      {2, "1s2", "1s2"},
      {3, "[He] 2s1", "1s2 2s1"},
      {11, "[Ne] 3s1", "1s2 2s2 2p6 3s1"},
      {24, "[Ar] 3d5 4s1", "1s2 2s2 2p6 3s2 3p6 3d5 4s1"},
      {26, "[Ar] 3d6 4s2", "1s2 2s2 2p6 3s2 3p6 3d6 4s2"},
      {46, "[Kr] 4d10", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10"},
      {86, "[Xe] 4f14 5d10 6s2 6p6", Rn},
      {87, "[Rn] 7s1", Rn + " 7s1"},
      {103, "[Rn] 5f14 6d1 7s2", Rn + " 5f14 6d1 7s2"},
      {0, "", ""},
      {104, "", ""},
      {-1, "", ""},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(ShortElectronConfig(C.Z), C.Short) << C.Z;
    EXPECT_EQ(FullElectronConfig(C.Z), C.Full) << C.Z;
  }
}

// Electrons of a written-out configuration, or -1 when a term is malformed.
int CountElectrons(const std::string& Full) {
  std::istringstream Terms(Full);
  std::string Term;
  int Sum = 0;
  while (Terms >> Term) {
    // A term such as "3d10" must have its subshell letter at index 1; the electron count is read
    // from index 2 on.
    if (Term.size() < 3 || Term.find_first_of("spdf") != 1) return -1;
    Sum += std::stoi(Term.substr(2));
  }
  return Sum;
}

TEST(ElectronConfigTest, FullFormHoldsAllElectronsOfTheElement) {
  for (std::int32_t Z = 1; Z <= kMaxAtomicNumber; ++Z) {
    const std::string Short = ShortElectronConfig(Z);
    // The short form must fit in 22 characters.
    EXPECT_LE(Short.size(), 22u) << Z;
    // The electron counts of the full form must add up to the atomic number for every element.
    EXPECT_EQ(CountElectrons(FullElectronConfig(Z)), Z) << Short;
  }
}

}  // namespace
}  // namespace orvchem
