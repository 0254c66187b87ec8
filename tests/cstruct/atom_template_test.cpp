// Selecting atoms by element, bond count and bond-type template.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "cstruct/builder.h"
#include "cstruct/ctab.h"

namespace orvchem {
namespace {

// Places start at 1, and places not listed stay 0. The FewerEntries case shows that a 0 place
// accepts any bond.
BondListType Template(std::vector<int> Types) {
  BondListType T{};
  for (std::size_t I = 0; I < Types.size(); ++I) T[I + 1] = static_cast<std::uint8_t>(Types[I]);
  return T;
}

// Returns the first NrAtoms entries of the list, which the cases expect in ascending atom order.
std::vector<int> Matched(const AtListType& L) {
  return std::vector<int>(L.AtList.begin(), L.AtList.begin() + L.NrAtoms);
}

// An and Nb are atomic number and bond count. 0 accepts any value, and a negative value excludes
// that value, as NotCarbon (-6) and NotOneBond (-1) show.
struct Case {
  const char* Name;
  int An;
  int Nb;
  std::vector<int> Types;
  std::vector<int> Expected;
};

// Methyl acetate, C1-C2(=O3)-O4-C5, and a lone sodium atom 6.
class MatchAtomTemplateTest : public ::testing::TestWithParam<Case> {};

TEST_P(MatchAtomTemplateTest, SelectsAtoms) {
  const Case& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C O O C Na", "1-2 2=3 2-4 4-5"));
  AtListType L;
  // The preset -1 count and 77s prove the call overwrites both. The loop below checks every slot
  // past the match count is reset to 0.
  L.NrAtoms = -1;
  L.AtList.Items.fill(77);
  Tab.MatchAtomTemplate(static_cast<std::int8_t>(C.An), static_cast<std::int8_t>(C.Nb),
                        Template(C.Types), L);
  EXPECT_EQ(Matched(L), C.Expected);
  for (int I = L.NrAtoms + 1; I <= MaxAtoms; ++I) EXPECT_EQ(L.AtList[I], 0) << I;
}

INSTANTIATE_TEST_SUITE_P(
    Templates, MatchAtomTemplateTest,
    ::testing::Values(
        Case{"Oxygens", 8, 0, {}, {3, 4}}, Case{"NotCarbon", -6, 0, {}, {3, 4, 6}},
        Case{"Everything", 0, 0, {}, {1, 2, 3, 4, 5, 6}},
        Case{"ExactlyOneBond", 0, 1, {}, {1, 3, 5}}, Case{"NotOneBond", 0, -1, {}, {2, 4, 6}},
        Case{"CarbonWithThreeBonds", 6, 3, {}, {2}},
        // Atom 2 lists 3 (double), 4 (single), 1 (single).
        Case{"PlaceByPlace", 0, 0, {2, 1, 1}, {2}}, Case{"FewerEntries", 0, 3, {2, 1}, {2}},
        Case{"OtherOrderFails", 0, 3, {1, 1, 2}, {}}, Case{"DoubleBond", 0, 0, {2}, {2, 3}},
        Case{"SingleTemplateKeepsAllSingle", 0, 0, {1}, {1, 4, 5}}, Case{"Triple", 0, 0, {3}, {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(MatchAtomTemplate, SingleThenDoubleOrderMatters) {
  TCTab Tab(nullptr);
  // Atom 1 lists its bonds as written, so the single bond to 2 comes before the double bond to 3.
  ASSERT_TRUE(test::BuildCTab(Tab, "C C O", "1-2 1=3"));  // atom 1: single, then double
  AtListType L;
  Tab.MatchAtomTemplate(0, 0, Template({1, 2}), L);
  EXPECT_EQ(Matched(L), std::vector<int>{1});
  Tab.MatchAtomTemplate(0, 0, Template({2, 1}), L);
  EXPECT_EQ(Matched(L), std::vector<int>{});
}

TEST(MatchAtomTemplate, EmptyTable) {
  TCTab Tab(nullptr);
  AtListType L;
  L.NrAtoms = 5;
  L.AtList.Items.fill(3);
  // On an empty table the count becomes 0 and every slot is zeroed, not left at the preset 3.
  Tab.MatchAtomTemplate(0, 0, Template({}), L);
  EXPECT_EQ(L.NrAtoms, 0);
  for (int V : L.AtList) EXPECT_EQ(V, 0);
}

}  // namespace
}  // namespace orvchem
