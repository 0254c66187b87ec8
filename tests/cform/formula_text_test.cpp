#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "cform/formularec.h"
#include "cform/molform.h"
#include "support/strings.h"

namespace orvchem {
namespace {

using Entry = std::tuple<int, int, int>;  // atomic number, mass, count

std::vector<Entry> Entries(const TMolForm& F) {
  std::vector<Entry> Result;
  for (int i = 1; i <= F.GetNumAtoms(); ++i)
    Result.emplace_back(F.GetAtNum(i), F.GetAtWgt(i), F.GetAtCnt(i));
  return Result;
}

std::vector<Entry> Parsed(const std::string& Text) {
  TMolForm F(nullptr);
  F.SetMolFormula(Text);
  return Entries(F);
}

struct PartCase {
  std::string Text;
  bool Ok;
  int AtNr, AtWt, AtNum;
  int IndexAfter;  // where the part ended: the next part starts reading here
};

class ScanNextFormPartTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(ScanNextFormPartTest, ReadsOnePart) {
  const PartCase& P = GetParam();
  TMolForm F(nullptr);
  int Index = 1, AtNr = -1, AtWt = -1, AtNum = -1;
  EXPECT_EQ(F.ScanNextFormPart(P.Text, Index, AtNr, AtWt, AtNum), P.Ok);
  EXPECT_EQ(AtNr, P.AtNr);
  if (P.Ok) {
    EXPECT_EQ(AtWt, P.AtWt);
    EXPECT_EQ(AtNum, P.AtNum);
  }
  EXPECT_EQ(Index, P.IndexAfter);
}

INSTANTIATE_TEST_SUITE_P(
    StateTable, ScanNextFormPartTest,
    ::testing::Values(
        // mass, symbol, count; the null character past the end ends the part
        PartCase{"13C6", true, 6, 13, 6, 5},
        PartCase{"h2o", true, 1, 1, 2, 3},    // lower case is read as upper case
        PartCase{"CO2", true, 27, 59, 2, 4},  // letters run on: cobalt
        PartCase{"CH4", false, 0, 0, 0, 4},   // no element "CH"
        PartCase{"C O2", true, 6, 12, 1, 3},  // separator after the symbol, then a letter
        PartCase{"C,O2", true, 6, 12, 1, 3}, PartCase{"C.2", true, 6, 12, 2, 4},
        PartCase{"C 2", true, 6, 12, 2, 4},  // a separator may stand before the count
        PartCase{"C2 O", true, 6, 12, 2, 3}, PartCase{"C2O", true, 6, 12, 2, 3},
        PartCase{"C0", true, 6, 12, 1, 3},     // a count of 0 counts as 1
        PartCase{"12 C", true, 6, 12, 1, 5},   // a separator may follow the mass
        PartCase{"12 6C", false, 0, 0, 0, 4},  // but no digit after it
        PartCase{"1.3C", false, 0, 0, 0, 3}, PartCase{"C#2!", true, 6, 12, 2, 5},  // ignored
        PartCase{"D2", true, 1, 2, 2, 3}, PartCase{"2D", true, 1, 2, 1, 3},
        PartCase{"H(", true, 1, 1, 1, 2}, PartCase{"C)3", true, 6, 12, 1, 2},
        PartCase{"(C", false, 0, 0, 0, 1}, PartCase{"  ", false, 0, 0, 0, 3},
        PartCase{"", false, 0, 0, 0, 1}, PartCase{"Xx2", false, 0, 0, 0, 4},
        PartCase{"cl2", true, 17, 35, 2, 4}, PartCase{"Cl 37", true, 17, 35, 37, 6}));

TEST(ScanNextFormPart, CallerPassesTheIndexOnUnchanged) {
  TMolForm F(nullptr);
  const std::string Text = "13C6 H12";
  int Index = 1, AtNr = 0, AtWt = 0, AtNum = 0;
  ASSERT_TRUE(F.ScanNextFormPart(Text, Index, AtNr, AtWt, AtNum));
  EXPECT_EQ(Entry(AtNr, AtWt, AtNum), Entry(6, 13, 6));
  ASSERT_TRUE(F.ScanNextFormPart(Text, Index, AtNr, AtWt, AtNum));
  EXPECT_EQ(Entry(AtNr, AtWt, AtNum), Entry(1, 1, 12));
  EXPECT_FALSE(F.ScanNextFormPart(Text, Index, AtNr, AtWt, AtNum));
}

TEST(ScanNextFormPart, IndexOutsideTheTextReadsNothing) {
  TMolForm F(nullptr);
  for (int Start : {0, -5, INT_MIN, 3, 100, INT_MAX}) {
    int Index = Start, AtNr = 0, AtWt = 0, AtNum = 0;
    EXPECT_FALSE(F.ScanNextFormPart("C2", Index, AtNr, AtWt, AtNum)) << Start;
  }
}

TEST(ScanNextFormPart, LongDigitRunsStopAtTheLargestIntegerWithoutOverflow) {
  TMolForm F(nullptr);
  int Index = 1, AtNr = 0, AtWt = 0, AtNum = 0;
  EXPECT_TRUE(F.ScanNextFormPart("99999999999C99999999999", Index, AtNr, AtWt, AtNum));
  EXPECT_EQ(AtWt, INT_MAX);
  EXPECT_EQ(AtNum, INT_MAX);
  // Such values do not fit an entry's byte, so the formula ends before them.
  EXPECT_EQ(Parsed("C99999999999"), std::vector<Entry>());
  EXPECT_EQ(Parsed("H1 99999999999C"), std::vector<Entry>({{1, 1, 1}}));
  EXPECT_EQ(Parsed("C300"), std::vector<Entry>());
}

struct TextCase {
  std::string Text;
  std::vector<Entry> Expected;
};

class MolFormulaTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MolFormulaTest, ParsesWithGroups) {
  EXPECT_EQ(Parsed(GetParam().Text), GetParam().Expected) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, MolFormulaTest,
    ::testing::Values(TextCase{"H2O", {{1, 1, 2}, {8, 16, 1}}},
                      TextCase{"h2o", {{1, 1, 2}, {8, 16, 1}}}, TextCase{"CO2", {{27, 59, 2}}},
                      TextCase{"CH4", {}}, TextCase{"13C6 H12", {{6, 13, 6}, {1, 1, 12}}},
                      TextCase{"D2O", {{1, 2, 2}, {8, 16, 1}}}, TextCase{"C0", {{6, 12, 1}}},
                      TextCase{"12 6C", {}},
                      TextCase{"C1H2 Xx O", {{6, 12, 1}, {1, 1, 2}}},  // stops at Xx
                      TextCase{"Si(C1H3)4", {{14, 28, 1}, {6, 12, 4}, {1, 1, 12}}},
                      TextCase{"(C1H3)2O", {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}},
                      // groups do not nest: the inner "(" takes the first ")" behind it,
                      // which ends the multiplier for the rest of the text
                      TextCase{"((C1)2H1)3", {{6, 12, 2}, {1, 1, 1}}},
                      TextCase{"(C1", {{6, 12, 1}}},                // unclosed: factor 1
                      TextCase{"C1)2H2", {{6, 12, 1}, {1, 1, 2}}},  // digits after ")" skipped
                      TextCase{"(C2)200", {}}));  // 400 does not fit a byte: reading ends

TEST(MolFormula, GroupWithoutDigitsTakesWhatScanDecimalGives) {
  const std::string Text = "(C2)";
  int Behind = 5;
  const int Multiplier = ScanDecimal(Text, Behind);
  EXPECT_EQ(Parsed(Text), std::vector<Entry>({{6, 12, (2 * Multiplier) & 0xFF}}));
}

// Every "(" of a run closes at the same ")": a text of a few hundred thousand openings
// reads as quickly as any other (it once searched for the ")" again at each one).
TEST(MolFormula, RunsOfOpeningsShareTheirClosing) {
  const std::string Run(300000, '(');
  const TextCase Cases[] = {{"((C1)2H1)3(N1)2", {{6, 12, 2}, {1, 1, 1}, {7, 14, 2}}},
                            {Run + "C1)2", {{6, 12, 2}}},
                            {Run + "C1", {{6, 12, 1}}},
                            {Run + "C1)2(H1)3" + Run + "O1", {{6, 12, 2}, {1, 1, 3}, {8, 16, 1}}}};
  for (const TextCase& C : Cases)
    EXPECT_EQ(Parsed(C.Text), C.Expected)
        << C.Text.substr(C.Text.size() > 40 ? C.Text.size() - 40 : 0);
}

TEST(MolFormula, SettingStoresTextAndReadsBackWithMasses) {
  TMolForm F(nullptr);
  EXPECT_EQ(F.MolFormula(), "1H2 16O ");
  F.SetMolFormula("h2o");
  EXPECT_EQ(F.MolFormula(), "1H2 16O ");
  F.SetMolFormula("CH4");  // unreadable: no entries, the text is kept all the same
  EXPECT_EQ(F.GetNumAtoms(), 0);
  EXPECT_EQ(F.MolFormula(), "");
}

TEST(ReadFromString, HasNoGroupsAndKeepsTheStoredText) {
  TMolForm F(nullptr);
  F.ReadFromString("Si(C1H3)4");
  EXPECT_EQ(Entries(F), std::vector<Entry>({{14, 28, 1}}));
  F.ReadFromString("13C6 H12");
  EXPECT_EQ(Entries(F), std::vector<Entry>({{6, 13, 6}, {1, 1, 12}}));
}

std::string Repeated(const std::string& Part, int Times) {
  std::string S;
  for (int i = 0; i < Times; ++i) S += Part;
  return S;
}

TEST(FormulaText, PartsBeyondTwentyAreNotRead) {
  const std::vector<Entry> Twenty(20, Entry(6, 12, 1));
  EXPECT_EQ(Parsed(Repeated("C1 ", 25)), Twenty);
  EXPECT_EQ(Parsed("(" + Repeated("C1 ", 25) + ")1"), Twenty);
  TMolForm F(nullptr);
  F.ReadFromString(Repeated("C1 ", 25));
  EXPECT_EQ(Entries(F), Twenty);
}

TEST(AsString, WritesBothFormsEachEntryFollowedByABlank) {
  struct Case {
    std::string Text, WithMasses, Plain;
  };
  for (const Case& C : {Case{"H2O", "1H2 16O ", "H2 O "}, Case{"D2O", "2D2 16O ", "D2 O "},
                        Case{"13C6 H12", "13C6 1H12 ", "C6 H12 "},
                        Case{"2H1 1H1 U", "2D1 1H1 238U ", "D H U "}, Case{"Xx", "", ""}}) {
    TMolForm F(nullptr);
    F.SetMolFormula(C.Text);
    EXPECT_EQ(F.AsString(1), C.WithMasses) << C.Text;
    EXPECT_EQ(F.AsString(0), C.Plain) << C.Text;
    EXPECT_EQ(F.AsString(7), C.Plain) << C.Text;
  }
}

TEST(AsString, BothFormsReadBack) {
  for (const std::string Text : {"H2O", "D2O", "C6H12O6"}) {
    TMolForm F(nullptr);
    F.SetMolFormula(Text);
    EXPECT_EQ(Parsed(F.AsString(1)), Entries(F)) << Text;
    EXPECT_EQ(Parsed(F.AsString(0)), Entries(F)) << Text;
  }
}

// The text syntax reads digits after a symbol and a blank as its count, so the form with
// masses writes the count 1 of an entry that another entry follows; the plain form has no
// masses to keep.
TEST(AsString, OneAtomEntriesReadBackFromTheFormWithMasses) {
  struct Case {
    std::string Text, WithMasses;
  };
  for (const Case& C :
       {Case{"C1O2", "12C1 16O2 "}, Case{"13C1 16O2", "13C1 16O2 "},
        Case{"1H1 C3 140Ce", "1H1 12C3 140Ce "}, Case{"O1 H2 O1", "16O1 1H2 16O "}}) {
    TMolForm F(nullptr);
    F.SetMolFormula(C.Text);
    EXPECT_EQ(F.AsString(1), C.WithMasses) << C.Text;
    const std::vector<Entry> Before = Entries(F);
    // Written and read again, the text stays the same: it no longer drifts.
    F.SetMolFormula(F.AsString(1));
    EXPECT_EQ(Entries(F), Before) << C.Text;
    EXPECT_EQ(F.AsString(1), C.WithMasses) << C.Text;
  }
  TMolForm F(nullptr);
  F.SetMolFormula("C1O2");
  F.SetAtCnt(2, 0);  // an entry that is not written needs no count before it
  EXPECT_EQ(F.AsString(1), "12C  ");
  F.SetMolFormula("13C1");
  EXPECT_EQ(Parsed(F.AsString(0)), std::vector<Entry>({{6, 12, 1}}));
}

// A mass or count of more than one byte ends reading at that part instead of wrapping
// round (256C2 was read as carbon of mass 0, written 0C2 and read back as mass 12).
TEST(FormulaText, ValuesBeyondAByteEndReading) {
  struct Case {
    std::string Text;
    std::vector<Entry> Expected;
  };
  for (const Case& C : {Case{"256C2", {}}, Case{"H2 256C2 O", {{1, 1, 2}}},
                        Case{"255C2", {{6, 255, 2}}}, Case{"C255 H256", {{6, 12, 255}}},
                        Case{"4294967296C2", {}}, Case{"C99999999999999999999", {}},
                        Case{"(C2)128 H", {}}, Case{"(C2)127 H", {{6, 12, 254}, {1, 1, 1}}},
                        // Fermium's own weight, 257, is kept to its byte; given, it is refused.
                        Case{"Fm2 H", {{100, 1, 2}, {1, 1, 1}}}, Case{"Lr", {{103, 0, 1}}},
                        Case{"H1 258Fm", {{1, 1, 1}}}}) {
    EXPECT_EQ(Parsed(C.Text), C.Expected) << C.Text;
    TMolForm F(nullptr);
    F.ReadFromString(C.Text);
    if (C.Text[0] != '(') {
      EXPECT_EQ(Entries(F), C.Expected) << C.Text;
    }
  }
}

TEST(AsString, EntriesWithoutAtomsOrElementGiveOnlyTheirBlank) {
  TMolForm F(nullptr);
  F.SetAtCnt(1, 0);
  EXPECT_EQ(F.AsString(1), " 16O ");
  EXPECT_EQ(F.ChemElem(104, 12, 1, 1), "");
  EXPECT_EQ(F.ChemElem(0, 12, 1, 0), "");
  EXPECT_EQ(F.ChemElem(6, 12, -1, 1), "");
}

// The record's text needs no control and must be what a control holding the same entries
// writes, including entries the control cannot hold (element 0 or beyond 103, no atoms)
// and the form given as any integer.
TEST(FormulaRecAsString, WritesWhatAControlHoldingTheRecordWrites) {
  const std::vector<std::vector<Entry>> Records = {
      {},
      {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}},
      {{1, 2, 2}, {8, 16, 1}, {1, 1, 1}},
      {{6, 13, 6}, {1, 1, 12}},
      {{6, 12, 0}, {0, 12, 1}, {104, 1, 1}, {255, 255, 255}, {53, 127, 255}},
      std::vector<Entry>(MaxFormEntries, Entry{6, 12, 1}),
  };
  for (const auto& Record : Records) {
    TFormulaRec Rec;
    Rec.FLeng = static_cast<std::int32_t>(Record.size());
    TMolForm F(nullptr);
    F.Clear();
    F.SetNumAtoms(Rec.FLeng);
    for (int i = 1; i <= Rec.FLeng; ++i) {
      const auto [AtNum, Mass, Count] = Record[static_cast<std::size_t>(i - 1)];
      Rec.AtNum[i] = static_cast<std::uint8_t>(AtNum);
      Rec.AtWgt[i] = static_cast<std::uint8_t>(Mass);
      Rec.AtCnt[i] = static_cast<std::uint8_t>(Count);
      F.SetAtNum(i, AtNum);
      F.SetAtWgt(i, Mass);
      F.SetAtCnt(i, Count);
    }
    for (const int Form : {0, 1, 2, 257, -1}) {
      EXPECT_EQ(FormulaRecAsString(Rec, Form), F.AsString(Form))
          << Rec.FLeng << " entries, form " << Form;
    }
  }
  TFormulaRec TooLong;
  TooLong.FLeng = MaxFormEntries + 1;
  EXPECT_EQ(FormulaRecAsString(TooLong, 0), "");
}

TEST(FormulaText, UnreadFromNamesWhereReadingStopped) {
  struct Case {
    std::string Text;
    int Position;
    bool TooLarge;
  };
  for (const Case& C :
       {Case{"H2O", 0, false}, Case{"1H2 16O ", 0, false}, Case{"H2 256C2 O", 4, true},
        Case{"H2, C300", 5, true}, Case{"C6 Xx2", 4, false}, Case{"CH4", 1, false},
        Case{"", 0, false}, Case{"Si(C1H3)4", 0, false}, Case{"(C2)200", 2, true}}) {
    TMolForm F(nullptr);
    F.SetMolFormula(C.Text);
    EXPECT_EQ(F.UnreadFrom(), C.Position) << C.Text;
    EXPECT_EQ(F.UnreadValueTooLarge(), C.TooLarge) << C.Text;
    if (C.Text.find('(') != std::string::npos) continue;
    F.ReadFromString(C.Text);
    EXPECT_EQ(F.UnreadFrom(), C.Position) << C.Text;
    EXPECT_EQ(F.UnreadValueTooLarge(), C.TooLarge) << C.Text;
  }
}

// The record-level reading, entry texts, weights and comparison give what a control that
// reads the same text gives, so that callers that draw nothing need no control.
TEST(FormulaRecord, ReadsWeighsAndComparesAsTheControl) {
  const std::vector<std::string> Texts = {"H2O",
                                          "h2o",
                                          "CO2",
                                          "CH4",
                                          "13C6 H12",
                                          "D2O",
                                          "C0",
                                          "12 6C",
                                          "C1H2 Xx O",
                                          "Si(C1H3)4",
                                          "(C1H3)2O",
                                          "((C1)2H1)3",
                                          "(C1",
                                          "C1)2H2",
                                          "(C2)200",
                                          "H2 256C2 O",
                                          "C255 H256",
                                          "",
                                          "  ",
                                          "1H2 16O ",
                                          "C6 H12 O6 N1 S1 P1 Cl1 Br1 I1 F1 Na1 K1 Ca1 Mg1 Fe1 "
                                          "Cu1 Zn1 Mn1 Co1 Ni1 Se1 B1",
                                          "Cl 37",
                                          "37Cl2 35Cl1",
                                          "U1 No1 Lr2"};
  for (const std::string& Text : Texts) {
    TMolForm F(nullptr);
    F.SetMolFormula(Text);
    const TFormulaScan Scan = ScanFormulaText(Text);
    const TFormulaRec& R = Scan.Formula;
    std::vector<Entry> FromRecord;
    for (int i = 1; i <= R.FLeng; ++i) FromRecord.emplace_back(R.AtNum[i], R.AtWgt[i], R.AtCnt[i]);
    EXPECT_EQ(FromRecord, Entries(F)) << Text;
    EXPECT_EQ(Scan.UnreadFrom, F.UnreadFrom()) << Text;
    EXPECT_EQ(Scan.UnreadTooLarge, F.UnreadValueTooLarge()) << Text;
    // Bit for bit: the same sums in the same order.
    EXPECT_EQ(FormulaChemWeight(R), F.ChemMolWgt()) << Text;
    EXPECT_EQ(FormulaExactWeight(R), F.ExactMolWgt()) << Text;
    EXPECT_EQ(FormulaNominalWeight(R), F.NominalMolWgt()) << Text;
    for (int i = 1; i <= R.FLeng; ++i)
      for (const std::uint8_t Form : {0, 1})
        EXPECT_EQ(FormulaEntryText(R.AtNum[i], R.AtWgt[i], R.AtCnt[i], Form),
                  F.ChemElem(F.GetAtNum(i), F.GetAtWgt(i), F.GetAtCnt(i), Form))
            << Text;
    for (const std::string& Other : Texts) {
      TMolForm G(nullptr);
      G.SetMolFormula(Other);
      EXPECT_EQ(CompareFormulaRecs(R, ScanFormulaText(Other).Formula), F.CompareTo(&G))
          << Text << " against " << Other;
    }
  }
  for (const auto& [AtNo, Mass, Count] :
       {Entry{0, 12, 1}, Entry{104, 12, 1}, Entry{6, 12, 0}, Entry{6, 12, -1}, Entry{1, 2, 3}}) {
    TMolForm F(nullptr);
    EXPECT_EQ(FormulaEntryText(AtNo, Mass, Count, 1), F.ChemElem(AtNo, Mass, Count, 1));
  }
}

struct CompareCase {
  std::string This, Other;
  int Expected;
};

class CompareToTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareToTest, GivesItsCode) {
  TMolForm A(nullptr), B(nullptr);
  A.SetMolFormula(GetParam().This);
  B.SetMolFormula(GetParam().Other);
  EXPECT_EQ(A.CompareTo(&B), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CompareToTest,
    ::testing::Values(CompareCase{"H2O", "H2O", 0}, CompareCase{"H2O", "O1H2", 0},
                      CompareCase{"H1O1H1", "H2O", 0},  // repeated elements add up
                      CompareCase{"H2O2", "H2O", 1}, CompareCase{"H2O", "H2O2", 2},
                      CompareCase{"C1H4", "C1O2", -1}, CompareCase{"D2O", "H2O", -1},
                      CompareCase{"13C1", "C1", -1}, CompareCase{"H2O", "", -2},
                      CompareCase{"", "H2O", -2}, CompareCase{"", "", -2}));

TEST(CompareTo, NoOtherFormulaIsEmpty) {
  TMolForm A(nullptr);
  EXPECT_EQ(A.CompareTo(nullptr), -2);
}

// Two formulas of 20 entries each may have up to 40 distinct (element, mass) pairs.
TEST(CompareTo, MoreThanTwentyDistinctPairsCompareCorrectly) {
  TMolForm A(nullptr), B(nullptr);
  A.SetNumAtoms(20);
  B.SetNumAtoms(20);
  for (int i = 1; i <= 20; ++i) {
    A.SetAtNum(i, i);
    A.SetAtWgt(i, i);
    A.SetAtCnt(i, 1);
    B.SetAtNum(i, i + 10);
    B.SetAtWgt(i, i + 10);
    B.SetAtCnt(i, 1);
  }
  EXPECT_EQ(A.CompareTo(&B), -1);
  // Pairs present on one side only with no atoms leave every row at 0.
  for (int i = 1; i <= 10; ++i) A.SetAtCnt(i, 0);
  for (int i = 11; i <= 20; ++i) B.SetAtCnt(i, 0);
  EXPECT_EQ(A.CompareTo(&B), 0);
}

}  // namespace
}  // namespace orvchem
