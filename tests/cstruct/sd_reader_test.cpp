// SD file records: the structure by tokens, the CAS number and the numeric data items.

#include <gtest/gtest.h>

#include <string>

#include "cstruct/structfile.h"
#include "framework/errors.h"
#include "structfile_text.h"

namespace orvchem {
namespace {

using test::Atom;
using test::Bond;
using test::Mol;

std::string Ethanol(const std::string& Name = "ethanol") {
  return Mol(Name, {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C"), Atom(2, 1, 0, "O", 0, 5)},
             {Bond(1, 2, 1), Bond(2, 3, 1)});
}

int UsedSlots(const TProps& Props) {
  int N = 0;
  for (const TPropRec& P : Props) N += P.ID.Empty() ? 0 : 1;
  return N;
}

class SDReaderTest : public ::testing::Test {
 protected:
  bool Read(TextFile& F) { return Tab.ReadFromMDLSDFile(F, Props); }
  TCTab Tab{nullptr};
  TProps Props{};
};

TEST_F(SDReaderTest, PropertyAndCasItems) {
  TextFile F =
      TextFile::FromString(Ethanol() + "> <MELTP>\n120.5\n\n> <CAS_RN>\n64-17-5\n\n$$$$\n");
  int Changes = 0;
  Tab.SetOnChange([&Changes](TObject*) { ++Changes; });
  ASSERT_TRUE(Read(F));
  EXPECT_EQ(Tab.NAtoms(), 3);
  EXPECT_EQ(Tab.StrucName(), "ethanol");
  EXPECT_EQ(Tab.GetCharge(3), -1);
  EXPECT_EQ(Tab.CheckConnect(3, 2), 1);
  EXPECT_EQ(Tab.GetCoords(3, 2), 600.0f);  // scaled as the molfile reader scales
  EXPECT_EQ(Props[1].ID.View(), "MELTP");
  EXPECT_EQ(Props[1].Par, 120.5);
  EXPECT_EQ(UsedSlots(Props), 1);
  EXPECT_EQ(Tab.GetCASNr(), "64-17-5");
  EXPECT_EQ(Changes, 3);  // Clear, SetCASNr, the closing Changed
  EXPECT_TRUE(F.Eof());
}

TEST_F(SDReaderTest, HeadersMustMatchExactly) {
  TextFile F = TextFile::FromString(Ethanol() +
                                    ">  <MELTP>\n1\n> <meltp>\n2\n> 7 <BOILP>\n3\n> <CASREGNR>\n"
                                    "50-00-0\n> <DENSI>\n 0.79 rest\n> <DENSI>\n\n  1.5e1\n$$$$\n");
  ASSERT_TRUE(Read(F));
  ASSERT_EQ(UsedSlots(Props), 2);
  EXPECT_EQ(Props[1].ID.View(), "DENSI");
  EXPECT_EQ(Props[1].Par, 0.79);
  EXPECT_EQ(Props[2].Par, 15.0);  // the value token may follow blank lines
  EXPECT_EQ(Tab.BinCASNr(), 50000);
}

TEST_F(SDReaderTest, MoreThanTwentyItemsAreDropped) {
  std::string Items;
  for (int I = 0; I < 22; ++I) Items += "> <POLAR>\n" + std::to_string(I) + "\n";
  TextFile F = TextFile::FromString(Ethanol() + Items + "$$$$\n");
  ASSERT_TRUE(Read(F));
  EXPECT_EQ(UsedSlots(Props), 20);
  EXPECT_EQ(Props[20].Par, 19.0);
}

TEST_F(SDReaderTest, RecordEndWithTrailingBlankDoesNotEndTheRecord) {
  TextFile F = TextFile::FromString(Ethanol("a") + "$$$$ \n" + Ethanol("b") + "$$$$\n");
  ASSERT_TRUE(Read(F));
  EXPECT_EQ(Tab.StrucName(), "a");
  EXPECT_TRUE(F.Eof());
}

TEST_F(SDReaderTest, ThreeRecordsTakeThreeCallsAndAFourthFails) {
  TextFile F = TextFile::FromString(Ethanol("1") + "$$$$\n" + Ethanol("2") + "$$$$\n" +
                                    Ethanol("3") + "> <CAS_RN>\n64-17-5\n$$$$\n");
  for (const char* Name : {"1", "2", "3"}) {
    ASSERT_TRUE(Read(F));
    EXPECT_EQ(Tab.StrucName(), Name);
  }
  Props[1].ID.Assign("OLD");
  EXPECT_FALSE(Read(F));
  EXPECT_EQ(Tab.StrucName(), "3");
  EXPECT_EQ(UsedSlots(Props), 0);
}

TEST_F(SDReaderTest, RefusedRecordKeepsTheStructureAndReachesTheNextRecord) {
  std::string Big = "big\n\n\n" + test::Counts(64, 0);
  for (int I = 0; I < 64; ++I) Big += Atom(I, 0, 0, "C");
  TextFile F = TextFile::FromString(Ethanol("first") + "$$$$\n" + Big +
                                    "> <CAS_RN>\n50-00-0\n$$$$\n" + Ethanol("next") + "$$$$\n");
  ASSERT_TRUE(Read(F));
  EXPECT_FALSE(Read(F));
  EXPECT_EQ(Tab.StrucName(), "first");
  EXPECT_EQ(Tab.NAtoms(), 3);
  EXPECT_EQ(Tab.BinCASNr(), 50000);  // the refused record's items are still taken
  ASSERT_TRUE(Read(F));
  EXPECT_EQ(Tab.StrucName(), "next");
}

TEST_F(SDReaderTest, TokensIgnoreColumns) {
  // Fields shifted off their columns are still found as tokens.
  TextFile F = TextFile::FromString("x\n\n\n  2  1\n 0 0 0 C 0 0\n 1.5 0 0 Br 1 3\n 1 2 2\n$$$$\n");
  ASSERT_TRUE(Read(F));
  EXPECT_EQ(Tab.GetAtNum(1), 6);
  EXPECT_EQ(Tab.GetAtNum(2), 35);
  EXPECT_EQ(Tab.GetAtWeight(2), 80);
  EXPECT_EQ(Tab.GetCharge(2), 1);
  EXPECT_EQ(Tab.CheckConnect(2, 1), 2);
}

TEST_F(SDReaderTest, NonNumericTokensRaiseTheNumericFormatError) {
  const std::string Cases[] = {
      "x\n\n\n  1  0\n    0.0000    0.0000    0.0000 Xyz 0  0\n$$$$\n",  // three-letter symbol
      "x\n\n\n  1  1\n 0 0 0 C 0 0\n 1 a 1\n$$$$\n",
      Ethanol() + "> <MELTP>\nhigh\n$$$$\n",
      "x\n\n\n  1  0\n nan 0 0 C 0 0\n$$$$\n",
  };
  for (const std::string& Text : Cases) {
    TextFile F = TextFile::FromString(Text);
    try {
      Read(F);
      ADD_FAILURE() << "no error for:\n" << Text;
    } catch (const EInOutError& E) {
      EXPECT_EQ(E.ErrorCode, ioInvalidNumericFormat);
    }
  }
}

// Integer tokens read as whole tokens in the number conversion of the C++ library: the mass
// difference (a bad one ends the read) and, within the line, the valence field (a bad one
// reads as none), at the edges of the short numbers read without the library call.
TEST_F(SDReaderTest, IntegerTokensReadWhole) {
  struct Case {
    const char* MassDiff;
    int Weight;  // the carbon's 12 plus the difference, kept to 8 bits; -1: the read fails
  };
  const Case Cases[] = {
      {"-3", 9},          {"+2", 14},         {"007", 19},        {"-0", 12},  {"999999999", 11},
      {"-999999999", 13}, {"1000000000", 12}, {"2147483648", -1}, {"1e3", -1}, {"--1", -1},
      {"+-1", -1},        {"-", -1},          {"1-", -1},         {"0x1", -1}};
  for (const Case& C : Cases) {
    TextFile F =
        TextFile::FromString(std::string("x\n\n\n  1  0\n 0 0 0 C ") + C.MassDiff + " 0\n$$$$\n");
    try {
      ASSERT_TRUE(Read(F)) << C.MassDiff;
      EXPECT_EQ(Tab.GetAtWeight(1), C.Weight) << C.MassDiff;
    } catch (const EInOutError& E) {
      EXPECT_EQ(C.Weight, -1) << C.MassDiff;
      EXPECT_EQ(E.ErrorCode, ioInvalidNumericFormat);
    }
  }
  const std::pair<const char*, int> Valences[] = {
      {"15", 15}, {"0012", 12}, {"-0", 0}, {"+5", 0}, {"x", 0}, {"99999999999", 0}, {"7b", 0}};
  for (const auto& [Field, Valence] : Valences) {
    TextFile F = TextFile::FromString(std::string("x\n\n\n  1  0\n 0 0 0 N 0 0 0 0 0 ") + Field +
                                      "\n$$$$\n");
    ASSERT_TRUE(Read(F)) << Field;
    EXPECT_EQ(Tab.GetValence(1), Valence) << Field;
  }
}

TEST_F(SDReaderTest, EndOfFileInsideTheBondBlock) {
  TextFile F = TextFile::FromString("x\n\n\n  3  2\n" + Atom(0, 0, 0, "C") + Atom(4, 0, 0, "C") +
                                    Atom(8, 0, 0, "C") + Bond(1, 2, 1));
  // A cut record fails; its bonds are on both atoms, so they are written once.
  EXPECT_FALSE(Read(F));
  EXPECT_EQ(Tab.CheckConnect(1, 2), 1);
  EXPECT_EQ(Tab.CheckConnect(2, 1), 1);
  EXPECT_EQ(BondCount(Tab), 1);
  EXPECT_EQ(Tab.GetCoords(2, 1), 400.0f);
}

TEST_F(SDReaderTest, EndOfFileInsideTheAtomBlock) {
  TextFile F = TextFile::FromString("x\n\n\n  3  0\n" + Atom(0, 0, 0, "C") + Atom(4, 0, 0, "N"));
  EXPECT_FALSE(Read(F));
  EXPECT_EQ(Tab.NAtoms(), 2);
  EXPECT_EQ(Tab.GetAtNum(2), 7);
}

TEST_F(SDReaderTest, BondsNamingNoAtomOfTheRecordAreSkipped) {
  TextFile F = TextFile::FromString(Mol("", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")},
                                        {Bond(1, 40, 1), Bond(70, 1, 1), Bond(1, 2, 1)}) +
                                    "$$$$\n");
  ASSERT_TRUE(Read(F));
  EXPECT_EQ(Tab.GetNBonds(1), 1);
  EXPECT_EQ(Tab.GetConnTo(1, 1), 2);
}

TEST_F(SDReaderTest, RecordWithoutEndLineEndsAtTheEndOfTheFile) {
  TextFile F = TextFile::FromString(Ethanol() + "> <MELTP>\n5\n");
  ASSERT_TRUE(Read(F));
  EXPECT_EQ(Props[1].Par, 5.0);
  EXPECT_TRUE(F.Eof());
}

}  // namespace
}  // namespace orvchem

namespace orvchem {
namespace {

// An alias line whose text line is missing, right before the record end: the record still
// ends there, and the next record keeps its own CAS number and charge.
TEST_F(SDReaderTest, AliasLineBeforeTheRecordEndEndsTheRecord) {
  std::string First = Ethanol("first");
  First.replace(First.find("M  END\n"), 7, "A    1\n");
  std::string Second = Ethanol("second");
  Second.insert(Second.find("M  END"), "M  CHG  1   1   1\n");
  TextFile F = TextFile::FromString(First + "$$$$\n" + Second + "> <CAS_RN>\n64-17-5\n\n$$$$\n");
  Read(F);
  EXPECT_EQ(Tab.StrucName(), "first");
  EXPECT_EQ(Tab.BinCASNr(), 0);
  EXPECT_EQ(Tab.GetCharge(1), 0);
  Read(F);
  EXPECT_EQ(Tab.StrucName(), "second");
  EXPECT_EQ(Tab.GetCASNr(), "64-17-5");
  EXPECT_EQ(Tab.GetCharge(1), 1);
  EXPECT_TRUE(F.Eof());
}

}  // namespace
}  // namespace orvchem
