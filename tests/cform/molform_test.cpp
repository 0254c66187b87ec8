/*
 * Checks the data side of TMolForm: the water it starts with, clearing, the 1 to 20 range of
 * entries, how indexed accessors treat bad indices and out-of-range values, and which changes
 * paint at once or invalidate depending on transparency. Entries are numbered from 1. The Repaints
 * helper sums paints and invalidations less the one invalidation construction makes, so zero means
 * nothing redrew. Later tests copy a control to a TFormulaRec and back, and place lower bounds
 * with PlaceLowerBounds.
 */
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
  // Out-of-range counts are ignored rather than clamped, so the count stays at the two entries of
  // water.
  for (int Bad : {0, -1, 21, 1000}) {
    F.SetNumAtoms(Bad);
    EXPECT_EQ(F.GetNumAtoms(), 2) << Bad;
  }
  F.SetNumAtoms(20);
  EXPECT_EQ(F.GetNumAtoms(), 20);
  // Entries newly brought into use read as zero.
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
  // The ignored writes leave water intact; the text gives mass, symbol and count per entry, omits
  // a count of one, and ends each entry with a space.
  EXPECT_EQ(F.MolFormula(), "1H2 16O ");
}

TEST(MolForm, IndexedSettersKeepElementsInTheTableAndStoreLowBytes) {
  TMolForm F(nullptr);
  // Atomic numbers 104 and 0 are rejected and the entry keeps hydrogen, while 103 is accepted.
  F.SetAtNum(1, 104);
  F.SetAtNum(1, 0);
  EXPECT_EQ(F.GetAtNum(1), 1);
  F.SetAtNum(1, 103);
  EXPECT_EQ(F.GetAtNum(1), 103);
  // Masses and counts keep only their low byte: 258 becomes 258 - 256 = 2, and -1 becomes 255.
  F.SetAtWgt(2, 258);
  EXPECT_EQ(F.GetAtWgt(2), 2);
  F.SetAtCnt(2, -1);
  EXPECT_EQ(F.GetAtCnt(2), 255);
}

// Paints and invalidations since construction (which sizes the control and so
// invalidates it once).
int Repaints(const TMolForm& F) {
  // A fresh control gives 0 + 1 - 1 = 0.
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
    // Read after construction so the invalidation it makes is not counted.
    const int Invalidated = Opaque.InvalidateCount();
    Change(Opaque);
    // At least one paint is required; the exact number is left open.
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
  // Clearing transparency paints directly, as any change on an opaque control does, without a
  // further invalidation.
  F.SetTransparent(false);
  EXPECT_EQ(F.InvalidateCount(), Invalidated + 1);
  EXPECT_EQ(F.PaintCount(), 1);
}

TEST(MolForm, RecordRoundTripsThroughTheComponent) {
  TMolForm F(nullptr);
  F.SetMolFormula("13C6 H12 D2 O6");
  // In the record, 13C is entry 1 with mass 13 and deuterium entry 3 with mass 2.
  const TFormulaRec R = RecordOf(F);
  ASSERT_EQ(R.FLeng, 4);
  EXPECT_EQ(R.AtWgt[1], 13);
  EXPECT_EQ(R.AtWgt[3], 2);
  TMolForm G(nullptr);
  // Loading into G replaces its water with the record's four entries.
  LoadRecord(G, R);
  EXPECT_EQ(G.MolFormula(), F.MolFormula());
  LoadRecord(G, TFormulaRec{});  // no entries: empty, not the old formula
  EXPECT_EQ(G.GetNumAtoms(), 0);
}

// Each lower-bound entry takes the first free upper position of its element and mass.
TEST(MolForm, LowerBoundsGoToTheUpperBoundsPositions) {
  struct Case {
    const char* High;
    const char* Given;
    TLowerBoundError Error;
    // Entry is the 1-based position in Given where placement failed, 0 when it succeeded.
    int Entry;
    std::string Counts;  // lower count by upper position
  };
  // For example, O2 C1 against C10 H22 O5 puts 2 at oxygen's position 3 and 1 at carbon's position
  // 1, giving 1 0 2; 13C2 matches only the upper entry of mass 13. A failed placement leaves every
  // lower count at 0.
  const Case Cases[] = {
      {"C10 H22 O5", "O2 C1", TLowerBoundError::None, 0, "1 0 2"},
      {"C10 H22 O5", "", TLowerBoundError::None, 0, "0 0 0"},
      {"C5 13C2 H8", "13C2 C1", TLowerBoundError::None, 0, "1 2 0"},
      {"C5 C2 H8", "C1 C2", TLowerBoundError::None, 0, "1 2 0"},  // a repeat takes the next
      {"C10 H22", "H2 N1", TLowerBoundError::NotInUpper, 2, "0 0"},
      {"C10 H22", "C1 C1", TLowerBoundError::NotInUpper, 2, "0 0"},
      {"C2 H6", "C3", TLowerBoundError::AboveUpper, 1, "0 0"},
  };
  for (const Case& C : Cases) {
    TMolForm High(nullptr), Given(nullptr);
    High.SetMolFormula(C.High);
    Given.SetMolFormula(C.Given);
    const TLowerBounds B = PlaceLowerBounds(RecordOf(High), RecordOf(Given));
    EXPECT_EQ(B.Error, C.Error) << C.High << " / " << C.Given;
    EXPECT_EQ(B.Entry, C.Entry) << C.High << " / " << C.Given;
    // In every case here the lower record has as many entries as the upper one, even on error.
    ASSERT_EQ(B.Low.FLeng, High.GetNumAtoms());
    std::string Counts;
    for (int i = 1; i <= B.Low.FLeng; ++i)
      Counts += (i > 1 ? " " : "") + std::to_string(B.Low.AtCnt[i]);
    EXPECT_EQ(Counts, C.Counts) << C.High << " / " << C.Given;
  }
}

TEST(MolForm, OwnerFreesIt) {
  TComponent Owner(nullptr);
  // F is not deleted by the test; it is left to Owner.
  auto* F = new TMolForm(&Owner);
  EXPECT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(Owner.Components(0), F);
}

}  // namespace
}  // namespace orvchem
