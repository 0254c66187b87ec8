// Fitting the molecule into a box of a vector drawing: the classic look keeps 8 pixels round
// the structure and labels 2 pixels clear of the box's edge, the picture style 4 pixels.

#include "chemgrph/fit_in_box.h"

#include <gtest/gtest.h>

#include "chemgrph/probe.h"

namespace orvchem {
namespace {

using test::BuildCTab;

TEST(FitMoleculeInBox, MarginFollowsTheStyle) {
  struct Case {
    bool Picture;
    int Inset;
    int Room;
  };
  for (const Case& K : {Case{false, 8, 6}, Case{true, 4, 2}}) {
    TChemGraph G(nullptr);
    ASSERT_TRUE(BuildCTab(*G.Structure, "C O", "1-2", {{0, 0, 0}, {2, 1, 0}}));
    G.SetPictureStyle(K.Picture);
    TCanvas Fitted, Direct;
    Fitted.SetLogging(true);
    Direct.SetLogging(true);
    FitMoleculeInBox(G, &Fitted, dmAllAtoms, 100, 50, 116, 66, 0);
    G.ShowMoleculeInABox(&Direct, dmAllAtoms, 100 + K.Inset, 50 + K.Inset, 216 - K.Inset,
                         116 - K.Inset, 0, K.Room);
    ASSERT_FALSE(Fitted.Log().empty());
    ASSERT_EQ(Fitted.Log().size(), Direct.Log().size()) << K.Picture;
    for (std::size_t I = 0; I < Fitted.Log().size(); ++I) {
      EXPECT_EQ(Fitted.Log()[I].From, Direct.Log()[I].From) << K.Picture << " " << I;
      EXPECT_EQ(Fitted.Log()[I].To, Direct.Log()[I].To) << K.Picture << " " << I;
    }
    EXPECT_EQ(test::TextsOf(Fitted.Log()), test::TextsOf(Direct.Log()));
    EXPECT_FALSE(test::TextsOf(Fitted.Log()).empty());
  }
}

TEST(FitMoleculeInBox, EmptyTableDrawsNothing) {
  TChemGraph G(nullptr);
  TCanvas C;
  C.SetLogging(true);
  FitMoleculeInBox(G, &C, dmAllAtoms, 0, 0, 100, 100, 30);
  EXPECT_TRUE(C.Log().empty());
}

}  // namespace
}  // namespace orvchem
