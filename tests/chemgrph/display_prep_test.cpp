// Readying a read molecule for display: y turned for the screen, hetero atoms coloured.

#include "chemgrph/display_prep.h"

#include <gtest/gtest.h>

#include "cstruct/builder.h"

namespace orvchem {
namespace {

using test::BuildCTab;

TEST(DisplayPrep, TurnYUpMirrorsWithinTheSameRange) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(BuildCTab(Tab, "C C O", "1-2 2-3", {{0, 0, 0}, {1, 0.5f, 0}, {2, 2, 0}}));
  TurnYUp(Tab);
  EXPECT_FLOAT_EQ(Tab.GetCoords(1, 2), 2.0f);
  EXPECT_FLOAT_EQ(Tab.GetCoords(2, 2), 1.5f);
  EXPECT_FLOAT_EQ(Tab.GetCoords(3, 2), 0.0f);
  EXPECT_FLOAT_EQ(Tab.GetCoords(3, 1), 2.0f);  // x stays
  TurnYUp(Tab);                                // twice is the original
  EXPECT_FLOAT_EQ(Tab.GetCoords(2, 2), 0.5f);
}

TEST(DisplayPrep, OnlyTheCommonHeteroAtomsGetColours) {
  TChemGraph G(nullptr);
  ASSERT_TRUE(BuildCTab(*G.Structure, "C N O S Cl Si", "1-2 2-3 3-4 4-5 5-6"));
  const std::int32_t CarbonBefore = G.Structure->GetAtomEntries(1).AtDispAtb;
  const std::int32_t SiliconBefore = G.Structure->GetAtomEntries(6).AtDispAtb;
  ColorByElement(G);
  // Carbon and silicon keep following the molecule's colour.
  EXPECT_EQ(G.Structure->GetAtomEntries(1).AtDispAtb, CarbonBefore);
  EXPECT_EQ(G.Structure->GetAtomEntries(6).AtDispAtb, SiliconBefore);
  for (int I = 2; I <= 5; ++I)
    EXPECT_EQ(G.GetAtColor(I), *ElementColor(G.Structure->GetAtNum(I))) << I;
  EXPECT_FALSE(ElementColor(6).has_value());
  EXPECT_FALSE(ElementColor(14).has_value());
  EXPECT_NE(*ElementColor(7), *ElementColor(8));
}

}  // namespace
}  // namespace orvchem
