#include "cform/molform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvchem {
namespace {

TEST(MolForm, NewComponentHoldsWater) {
  TMolForm F(nullptr);
  ASSERT_EQ(F.GetNumAtoms(), 2);
  EXPECT_EQ(F.GetAtNum(1), 1);
  EXPECT_EQ(F.GetAtWgt(1), 1);
  EXPECT_EQ(F.GetAtCnt(1), 2);
  EXPECT_EQ(F.GetAtNum(2), 8);
  EXPECT_EQ(F.GetAtWgt(2), 16);
  EXPECT_EQ(F.GetAtCnt(2), 1);
  EXPECT_FALSE(F.Transparent());
}

TEST(MolForm, ClearEmptiesEveryEntry) {
  TMolForm F(nullptr);
  F.Clear();
  EXPECT_EQ(F.GetNumAtoms(), 0);
  EXPECT_EQ(F.MolFormula(), "");
  F.SetNumAtoms(2);  // the old entries do not come back
  EXPECT_EQ(F.GetAtNum(1), 0);
  EXPECT_EQ(F.GetAtCnt(2), 0);
}

TEST(MolForm, NumAtomsAcceptsOneToTwenty) {
  TMolForm F(nullptr);
  for (int Bad : {0, -1, 21, 1000}) {
    F.SetNumAtoms(Bad);
    EXPECT_EQ(F.GetNumAtoms(), 2) << Bad;
  }
  F.SetNumAtoms(20);
  EXPECT_EQ(F.GetNumAtoms(), 20);
  EXPECT_EQ(F.GetAtNum(20), 0);
  F.SetNumAtoms(1);
  EXPECT_EQ(F.GetAtCnt(2), 0);  // beyond the count in use
}

TEST(MolForm, IndexedAccessorsIgnoreIndicesOutsideTheEntries) {
  TMolForm F(nullptr);
  for (int Ix : {0, -1, 3, 20, 21}) {
    F.SetAtNum(Ix, 6);
    F.SetAtWgt(Ix, 12);
    F.SetAtCnt(Ix, 5);
    EXPECT_EQ(F.GetAtNum(Ix), 0) << Ix;
    EXPECT_EQ(F.GetAtWgt(Ix), 0) << Ix;
    EXPECT_EQ(F.GetAtCnt(Ix), 0) << Ix;
  }
  EXPECT_EQ(F.MolFormula(), "1H2 16O ");
}

TEST(MolForm, IndexedSettersKeepElementsInTheTableAndStoreLowBytes) {
  TMolForm F(nullptr);
  F.SetAtNum(1, 104);
  F.SetAtNum(1, 0);
  EXPECT_EQ(F.GetAtNum(1), 1);
  F.SetAtNum(1, 103);
  EXPECT_EQ(F.GetAtNum(1), 103);
  F.SetAtWgt(2, 258);
  EXPECT_EQ(F.GetAtWgt(2), 2);
  F.SetAtCnt(2, -1);
  EXPECT_EQ(F.GetAtCnt(2), 255);
}

// Paints and invalidations since construction (which sizes the control and so
// invalidates it once).
int Repaints(const TMolForm& F) {
  return F.PaintCount() + F.InvalidateCount() - 1;
}

TEST(MolForm, IndexedAccessorsDoNotRepaint) {
  TMolForm F(nullptr);
  F.SetAtNum(1, 6);
  F.SetAtWgt(1, 13);
  F.SetAtCnt(1, 3);
  F.SetNumAtoms(1);
  EXPECT_EQ(Repaints(F), 0);
}

// An opaque control paints at once; a transparent one asks its parent to redraw first.
TEST(MolForm, ChangesRepaintOrInvalidateByTransparency) {
  const std::pair<const char*, std::function<void(TMolForm&)>> Changes[] = {
      {"Clear", [](TMolForm& F) { F.Clear(); }},
      {"MolFormula", [](TMolForm& F) { F.SetMolFormula("C1O2"); }},
      {"ScanMolFormula", [](TMolForm& F) { F.ScanMolFormula("C1O2"); }},
      {"ReadFromString", [](TMolForm& F) { F.ReadFromString("Xx"); }},
      {"FindFormulaNominalMass", [](TMolForm& F) { F.FindFormulaNominalMass(false); }},
      {"FindFormulaExactMass", [](TMolForm& F) { F.FindFormulaExactMass(true); }},
  };
  for (const auto& [Name, Change] : Changes) {
    TMolForm Opaque(nullptr);
    const int Invalidated = Opaque.InvalidateCount();
    Change(Opaque);
    EXPECT_GE(Opaque.PaintCount(), 1) << Name;
    EXPECT_EQ(Opaque.InvalidateCount(), Invalidated) << Name;

    TMolForm Clear(nullptr);
    Clear.SetTransparent(true);
    const int Before = Clear.InvalidateCount();
    Change(Clear);
    EXPECT_GE(Clear.InvalidateCount(), Before + 1) << Name;
    EXPECT_EQ(Clear.PaintCount(), 0) << Name;
  }
}

TEST(MolForm, TransparentInvalidatesWhenSetAndPaintsWhenCleared) {
  TMolForm F(nullptr);
  const int Invalidated = F.InvalidateCount();
  F.SetTransparent(false);  // unchanged: nothing happens
  EXPECT_EQ(Repaints(F), 0);
  F.SetTransparent(true);
  EXPECT_TRUE(F.Transparent());
  EXPECT_EQ(F.InvalidateCount(), Invalidated + 1);
  EXPECT_EQ(F.PaintCount(), 0);
  F.SetTransparent(false);
  EXPECT_EQ(F.InvalidateCount(), Invalidated + 1);
  EXPECT_EQ(F.PaintCount(), 1);
}

TEST(MolForm, OwnerFreesIt) {
  TComponent Owner(nullptr);
  auto* F = new TMolForm(&Owner);
  EXPECT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(Owner.Components(0), F);
}

}  // namespace
}  // namespace orvchem
