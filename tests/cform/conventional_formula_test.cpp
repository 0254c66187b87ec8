#include "cform/conventional_formula.h"

#include <gtest/gtest.h>

#include <string>

namespace orvchem {
namespace {

// Entries as "atomic number/mass/count", blank-separated, in record order.
std::string EntriesOf(const TFormulaRec& F) {
  std::string Text;
  for (int i = 1; i <= F.FLeng; ++i) {
    if (!Text.empty()) Text += ' ';
    Text += std::to_string(F.AtNum[i]) + '/' + std::to_string(F.AtWgt[i]) + '/' +
            std::to_string(F.AtCnt[i]);
  }
  return Text;
}

struct ReadCase {
  const char* Text;
  const char* Entries;
  int Charge;
};

class ReadsConventionalFormula : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsConventionalFormula, EntriesAndCharge) {
  const ReadCase& C = GetParam();
  const TConventionalFormula R = ReadConventionalFormula(C.Text);
  EXPECT_EQ(R.Error, TFormulaTextError::None) << "at " << R.ErrorPos;
  EXPECT_EQ(R.ErrorPos, 0);
  EXPECT_EQ(EntriesOf(R.Formula), C.Entries);
  EXPECT_EQ(R.Charge, C.Charge);
}

INSTANTIATE_TEST_SUITE_P(
    Notation, ReadsConventionalFormula,
    ::testing::Values(
        // Case decides: CO2 is carbon dioxide, Co cobalt; a missing count is 1.
        ReadCase{"H2SO4", "1/1/2 16/32/1 8/16/4", 0}, ReadCase{"CO2", "6/12/1 8/16/2", 0},
        ReadCase{"Co", "27/59/1", 0}, ReadCase{"NaCl", "11/23/1 17/35/1", 0},
        // Repeated elements merge in the order they first appear.
        ReadCase{"CH3COOH", "6/12/2 1/1/4 8/16/2", 0},
        ReadCase{"C6 H12 O6", "6/12/6 1/1/12 8/16/6", 0},
        // Groups, nested, with both kinds of bracket.
        ReadCase{"Ca(OH)2", "20/40/1 8/16/2 1/1/2", 0},
        ReadCase{"((CH3)3C)2O", "6/12/8 1/1/18 8/16/1", 0},
        ReadCase{"[Co(NH3)5Cl]Cl2", "27/59/1 7/14/5 1/1/15 17/35/3", 0},
        // Hydrates and adducts with a leading multiplier.
        ReadCase{"CuSO4·5H2O", "29/63/1 16/32/1 8/16/9 1/1/10", 0},
        ReadCase{"CuSO4.5H2O", "29/63/1 16/32/1 8/16/9 1/1/10", 0},
        ReadCase{"Na2CO3*10H2O", "11/23/2 6/12/1 8/16/13 1/1/20", 0},
        // Isotopes: bracketed, leading, D and T; a label is an entry of its own.
        ReadCase{"[13C]H4", "6/13/1 1/1/4", 0}, ReadCase{"13CO2", "6/13/1 8/16/2", 0},
        ReadCase{"C[13C]H6O", "6/12/1 6/13/1 1/1/6 8/16/1", 0},
        ReadCase{"CD3OD", "6/12/1 1/2/4 8/16/1", 0}, ReadCase{"CH3D", "6/12/1 1/1/3 1/2/1", 0},
        ReadCase{"T2O", "1/3/2 8/16/1", 0}, ReadCase{"2H2O", "1/2/2 8/16/1", 0},
        // Charges: behind a blank, "^" or "]" the digits are the charge, else the count.
        ReadCase{"[Fe(CN)6]3-", "26/56/1 6/12/6 7/14/6", -3},
        ReadCase{"SO4 2-", "16/32/1 8/16/4", -2}, ReadCase{"SO4^2-", "16/32/1 8/16/4", -2},
        ReadCase{"NH4+", "7/14/1 1/1/4", 1}, ReadCase{"Ca++", "20/40/1", 2},
        ReadCase{"C2H5OH+", "6/12/2 1/1/6 8/16/1", 1}, ReadCase{"Fe3+", "26/56/3", 1},
        // The largest count an entry holds.
        ReadCase{"C255", "6/12/255", 0}, ReadCase{"(CH2)100C55", "6/12/155 1/1/200", 0}));

struct ErrorCase {
  const char* Text;
  TFormulaTextError Error;
  int Position;
};

class RejectsConventionalFormula : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RejectsConventionalFormula, ReportsWhatAndWhere) {
  const ErrorCase& C = GetParam();
  const TConventionalFormula R = ReadConventionalFormula(C.Text);
  EXPECT_EQ(R.Error, C.Error) << FormulaTextErrorText(R.Error);
  EXPECT_EQ(R.ErrorPos, C.Position);
  EXPECT_EQ(R.Formula.FLeng, 0);  // nothing half-read is handed out
  EXPECT_EQ(R.Charge, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Notation, RejectsConventionalFormula,
    ::testing::Values(ErrorCase{"Xy", TFormulaTextError::UnknownSymbol, 1},
                      ErrorCase{"H2Xq", TFormulaTextError::UnknownSymbol, 3},
                      ErrorCase{"ch4", TFormulaTextError::Unexpected, 1},
                      ErrorCase{"Ca(OH2", TFormulaTextError::UnbalancedBracket, 3},
                      ErrorCase{"CaOH)2", TFormulaTextError::UnbalancedBracket, 5},
                      ErrorCase{"(C]", TFormulaTextError::UnbalancedBracket, 3},
                      ErrorCase{"[Co(NH3)5Cl", TFormulaTextError::UnbalancedBracket, 1},
                      ErrorCase{"C99999999999", TFormulaTextError::Overflow, 2},
                      ErrorCase{"C256", TFormulaTextError::Overflow, 2},
                      ErrorCase{"C200(CH2)60", TFormulaTextError::Overflow, 10},
                      ErrorCase{"C255C", TFormulaTextError::Overflow, 5},
                      ErrorCase{"SO4 300-", TFormulaTextError::Overflow, 5},
                      ErrorCase{"[99C]", TFormulaTextError::UnknownIsotope, 2},
                      ErrorCase{"3D2O", TFormulaTextError::UnknownIsotope, 1},
                      ErrorCase{"", TFormulaTextError::Empty, 1},
                      ErrorCase{"  2-", TFormulaTextError::Empty, 1},
                      ErrorCase{"H2O.", TFormulaTextError::Unexpected, 5},
                      ErrorCase{"()", TFormulaTextError::Unexpected, 2},
                      // Positions count characters, so the two-byte middle dot is one.
                      ErrorCase{"CuSO4·5H2O!", TFormulaTextError::Unexpected, 11},
                      ErrorCase{"HHeLiBeBCNOFNeNaMgAlSiPSClArKCaSc",
                                TFormulaTextError::TooManyEntries, 32}));

// Groups nest up to a fixed depth; deeper text is refused at the bracket that goes too deep,
// however long it is, instead of running the reader out of stack.
TEST(ReadConventionalFormula, RefusesGroupsNestedTooDeep) {
  const auto Nested = [](int Depth) {
    return std::string(static_cast<std::size_t>(Depth), '(') + "CH2" +
           std::string(static_cast<std::size_t>(Depth), ')');
  };
  const TConventionalFormula Deepest = ReadConventionalFormula(Nested(kMaxFormulaGroupDepth));
  EXPECT_EQ(Deepest.Error, TFormulaTextError::None);
  EXPECT_EQ(Deepest.Formula.FLeng, 2);
  for (const std::string& Text : {Nested(kMaxFormulaGroupDepth + 1), std::string(50000, '(')}) {
    const TConventionalFormula R = ReadConventionalFormula(Text);
    EXPECT_EQ(R.Error, TFormulaTextError::TooDeep);
    EXPECT_EQ(R.ErrorPos, kMaxFormulaGroupDepth + 1);
    EXPECT_EQ(R.Formula.FLeng, 0);
  }
}

TEST(WriteConventionalFormula, ReadsBackToTheSameEntries) {
  for (const char* Text : {"C9H8O4", "[13C]H4", "D2O", "CH3D", "T2O", "NH4+", "SO4 2-", "Co",
                           "C[13C]H6O", "[Fe(CN)6]3-"}) {
    const TConventionalFormula R = ReadConventionalFormula(Text);
    const std::string Written = WriteConventionalFormula(R.Formula, R.Charge);
    const TConventionalFormula Back = ReadConventionalFormula(Written);
    EXPECT_EQ(EntriesOf(Back.Formula), EntriesOf(R.Formula)) << Text << " -> " << Written;
    EXPECT_EQ(Back.Charge, R.Charge) << Text << " -> " << Written;
  }
  EXPECT_EQ(WriteConventionalFormula(ReadConventionalFormula("[Fe(CN)6]3-").Formula, -3),
            "FeC6N6 3-");
}

}  // namespace
}  // namespace orvchem
