// MDL connection table and molfile reading, from text files and from streams alike.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cstruct/structfile.h"
#include "cstruct/structfile_parse.h"
#include "structfile_text.h"
#include "support/textio.h"

namespace orvchem {
namespace {

using test::Atom;
using test::Bond;
using test::CTab;
using test::Mol;

// Selects how Read hands the text to the table: as a TextFile or as a TStringStream. The
// instantiation below runs every TEST_P once with each, so both paths must give the same results.
enum class Source { File, Stream };

// One Tab serves every Read of a test, so a later read starts from whatever the earlier one left;
// the refused-count test depends on that.
class MDLReaderTest : public ::testing::TestWithParam<Source> {
 protected:
  // Reads a molfile (or, with Header false, a bare connection table) from Text and
  // returns the result; Rest receives the next line left in the source.
  bool Read(const std::string& Text, bool Header = true, std::string* Rest = nullptr) {
    if (GetParam() == Source::File) {
      TextFile F = TextFile::FromString(Text);
      const bool R = Header ? Tab.ReadFromMDLMolFile(F) : Tab.ReadFromMDLCTabFile(F);
      // Read after the reader returns, so Rest shows the first line the reader did not consume.
      if (Rest) *Rest = F.ReadLine();
      return R;
    }
    TStringStream S(Text);
    const bool R = Header ? Tab.ReadFromMDLMolStream(&S) : Tab.ReadFromMDLCTabStream(&S);
    bool AtEnd = false;
    if (Rest) *Rest = ReadLnStream(&S, AtEnd, 0);
    return R;
  }

  TCTab Tab{nullptr};
};

INSTANTIATE_TEST_SUITE_P(FileAndStream, MDLReaderTest,
                         ::testing::Values(Source::File, Source::Stream));

TEST_P(MDLReaderTest, ReadsAtomsBondsAndName) {
  int Changes = 0;
  // The handler counts every change notification fired during the read, so the check below pins
  // how many a successful read fires.
  Tab.SetOnChange([&Changes](TObject*) { ++Changes; });
  ASSERT_TRUE(Read(Mol("ethanol", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C"), Atom(2, 0, 0, "O")},
                       {Bond(1, 2, 1), Bond(2, 3, 1)})));
  EXPECT_EQ(Tab.NAtoms(), 3);
  EXPECT_EQ(Tab.StrucName(), "ethanol");
  EXPECT_EQ(Tab.GetAtNum(3), 8);
  EXPECT_EQ(Tab.GetAtWeight(3), 16);
  EXPECT_EQ(Tab.CheckConnect(2, 1), 1);  // completed on the second atom
  EXPECT_EQ(Tab.CheckConnect(3, 2), 1);
  EXPECT_EQ(Changes, 1);  // only the Clear announces the change
}

TEST_P(MDLReaderTest, ChargeCodes) {
  // Molfile charge codes 1 to 7 map to 4 minus the code (code 5 gives -1). Code 0 gives 0, and
  // codes outside 0..7, here 8 and -1, are stored unchanged.
  const struct {
    int Code, Charge;
  } Cases[] = {{1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, -1}, {6, -2}, {7, -3}, {0, 0}, {8, 8}, {-1, -1}};
  for (const auto& C : Cases) {
    ASSERT_TRUE(Read(Mol("", {Atom(0, 0, 0, "N", 0, C.Code)}, {}))) << C.Code;
    EXPECT_EQ(Tab.GetCharge(1), C.Charge) << "code " << C.Code;
  }
}

TEST_P(MDLReaderTest, MassDifferenceAndSymbols) {
  // The fifth Atom argument is the mass difference: C with 1 weighs 12+1=13. The unknown symbol Xx
  // gets atomic number 0 and keeps only its difference, 3; a blank symbol also gives 0.
  ASSERT_TRUE(Read(Mol(
      "", {Atom(0, 0, 0, "C", 1), Atom(0, 0, 0, "Cl"), Atom(0, 0, 0, "Xx", 3), Atom(0, 0, 0, "")},
      {})));
  EXPECT_EQ(Tab.GetAtWeight(1), 13);
  EXPECT_EQ(Tab.GetAtNum(2), 17);
  EXPECT_EQ(Tab.GetAtNum(3), 0);  // no element: the mass difference alone
  EXPECT_EQ(Tab.GetAtWeight(3), 3);
  EXPECT_EQ(Tab.GetAtNum(4), 0);
}

TEST_P(MDLReaderTest, RefusedCountLeavesTableButMolfileStillRenames) {
  ASSERT_TRUE(Read(Mol("old", {Atom(0, 0, 0, "C")}, {})));
  // Counts of 0 and 64 atoms, an oversized count and an empty counts line are all refused. The
  // read fails and the atom from the first read stays, yet the molfile header has already replaced
  // the name.
  for (const std::string& CountsLine : {std::string("  0  0\n"), std::string(" 64  0\n"),
                                        std::string("999999\n"), std::string("\n")}) {
    EXPECT_FALSE(Read("new\n\n\n" + CountsLine + Atom(0, 0, 0, "O")));
    EXPECT_EQ(Tab.NAtoms(), 1);
    EXPECT_EQ(Tab.GetAtNum(1), 6);
    EXPECT_EQ(Tab.StrucName(), "new");
  }
  // The bare connection-table reader refuses a zero count the same way and leaves the table
  // untouched.
  EXPECT_FALSE(Read("  0  0\n", false));
  EXPECT_EQ(Tab.GetAtNum(1), 6);
}

TEST_P(MDLReaderTest, SixtyThreeAtomsAccepted) {
  // 63 atoms is the largest count accepted; 64 is refused in the test above.
  std::string Text = "big\n\n\n" + test::Counts(63, 0);
  for (int I = 0; I < 63; ++I) Text += Atom(I, 0, 0, "C");
  ASSERT_TRUE(Read(Text));
  EXPECT_EQ(Tab.NAtoms(), 63);
}

TEST_P(MDLReaderTest, BondTypeAboveFourBecomesSingleAndFailsTheRead) {
  // Type 5 is stored as a single bond and marks the read as failed, but the read goes on: the
  // later double bond and the name are still set.
  EXPECT_FALSE(Read(Mol("x", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C"), Atom(2, 0, 0, "C")},
                        {Bond(1, 2, 5), Bond(2, 3, 2)})));
  EXPECT_EQ(Tab.CheckConnect(1, 2), 1);
  EXPECT_EQ(Tab.CheckConnect(3, 2), 2);
  EXPECT_EQ(Tab.StrucName(), "x");
}

// No bond carries the empty-slot type 0 or a wrapped byte: types below 1 are read as the
// types above 4 are.
TEST_P(MDLReaderTest, BondTypeBelowOneBecomesSingleAndFailsTheRead) {
  for (const int Typ : {0, -1, -99}) {
    EXPECT_FALSE(Read(Mol("x", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")}, {Bond(1, 2, Typ)})))
        << Typ;
    EXPECT_EQ(Tab.CheckConnect(1, 2), 1) << Typ;
    EXPECT_EQ(Tab.CheckConnect(2, 1), 1) << Typ;
    EXPECT_EQ(BondCount(Tab), 1) << Typ;
  }
}

TEST_P(MDLReaderTest, BondsNamingNoAtomOfTheRecordAreSkipped) {
  // Bonds to atom 3, 64, 999 or -1 of a two-atom record and the self-bond 2-2 are skipped without
  // failing the read. Only the final 1-2 double bond is stored, once on each atom.
  ASSERT_TRUE(Read(Mol("", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")},
                       {Bond(1, 3, 1), Bond(1, 64, 1), Bond(999, 1, 1), Bond(-1, 2, 1),
                        Bond(2, 2, 1), Bond(1, 2, 2)})));
  EXPECT_EQ(Tab.GetNBonds(1), 1);
  EXPECT_EQ(Tab.GetNBonds(2), 1);
  EXPECT_EQ(Tab.CheckConnect(1, 2), 2);
  EXPECT_EQ(Tab.GetNBonds(3), 0);
}

TEST_P(MDLReaderTest, FieldsAreReadOnlyWithinTheirColumns) {
  // x and y fill their ten columns without a blank between them.
  const std::string Line = "-1234.5678-2345.6789    0.0000 C   0  0\n";
  ASSERT_TRUE(Read("\n\n\n" + test::Counts(2, 0) + Line + Atom(0, 0, 0, "C")));
  // Scaled: x range 1234.5678, y range 2345.6789, factor max(800/1234.57, 600/2345.68).
  EXPECT_EQ(Tab.GetCoords(1, 1), 0.0f);
  EXPECT_EQ(Tab.GetCoords(2, 1), 800.0f);
  EXPECT_EQ(Tab.GetCoords(1, 2), 0.0f);
  EXPECT_EQ(Tab.GetCoords(2, 2), 1520.0f);
}

TEST_P(MDLReaderTest, MalformedNumericFieldsReadAsZeroAndTheReadGoesOn) {
  const std::string Line = "      abcd    1.0000       nan C  xx  y\n";
  // Unreadable x, charge and mass fields count as 0 and the record still loads. With x values 0
  // and 2 and no y range, the factor is 800/2=400, putting atom 2 at 800.
  ASSERT_TRUE(Read("\n\n\n" + test::Counts(2, 0) + Line + Atom(2, 1, 0, "O")));
  EXPECT_EQ(Tab.GetAtNum(1), 6);
  EXPECT_EQ(Tab.GetAtWeight(1), 12);
  EXPECT_EQ(Tab.GetCharge(1), 0);
  EXPECT_EQ(Tab.GetCoords(2, 1), 800.0f);
}

struct ScalingCase {
  const char* Name;
  double X1, Y1, X2, Y2;
  float SX1, SY1, SX2, SY2;
};

TEST_P(MDLReaderTest, CoordinateScaling) {
  // The cases show the rule. After shifting, coordinates are multiplied by the larger of 800 over
  // the x range and 600 over the y range, leaving out a zero range. The factor is then lowered so
  // no value exceeds 32767. In case two, max(8, 6000) would push x to 600000, so the factor drops
  // to 327.67 and y 0.1 becomes 32.767, rounded to 33.
  const ScalingCase Cases[] = {
      {"x 10, y 1: factor 600", 5, 2, 15, 3, 0, 0, 6000, 600},
      {"x 100, y 0.1: capped at 32767", 0, 0, 100, 0.1, 0, 0, 32767, 33},
      {"vertical chain: vertical factor", 3, 0, 3, 2, 0, 0, 0, 600},
      {"factor 1, halves to even", 0, 0, 800, 0, 0, 0, 800, 0},
  };
  for (const ScalingCase& C : Cases) {
    ASSERT_TRUE(Read(Mol("", {Atom(C.X1, C.Y1, 0, "C"), Atom(C.X2, C.Y2, 0, "C")}, {})));
    EXPECT_EQ(Tab.GetCoords(1, 1), C.SX1) << C.Name;
    EXPECT_EQ(Tab.GetCoords(1, 2), C.SY1) << C.Name;
    EXPECT_EQ(Tab.GetCoords(2, 1), C.SX2) << C.Name;
    EXPECT_EQ(Tab.GetCoords(2, 2), C.SY2) << C.Name;
  }
  // Factor 1 (x range 800, no y range): 2.5 and 3.5 round to the even 2 and 4.
  ASSERT_TRUE(Read(Mol(
      "", {Atom(0, 0, 0, "C"), Atom(2.5, 0, 0, "C"), Atom(3.5, 0, 0.5, "C"), Atom(800, 0, 0, "C")},
      {})));
  EXPECT_EQ(Tab.GetCoords(2, 1), 2.0f);
  EXPECT_EQ(Tab.GetCoords(3, 1), 4.0f);
  EXPECT_EQ(Tab.GetCoords(3, 3), 0.0f);  // 0.5 -> 0
}

TEST_P(MDLReaderTest, OneAtomLandsAtTheOrigin) {
  // With one atom every range is zero, so all three coordinates land at 0.
  ASSERT_TRUE(Read(Mol("", {Atom(7, -3, 2, "C")}, {})));
  for (int D = 1; D <= 3; ++D) EXPECT_EQ(Tab.GetCoords(1, D), 0.0f);
}

TEST_P(MDLReaderTest, ExtremeCoordinatesStayFinite) {
  // The x values span about 2e308, more than a double holds; both results need only stay within
  // 0..32767.
  ASSERT_TRUE(Read("\n\n\n" + test::Counts(2, 0) + "-9.999e307    0.0000    0.0000 C   0  0\n" +
                   " 9.999e307    0.0000    0.0000 C   0  0\n"));
  for (int I = 1; I <= 2; ++I) {
    EXPECT_GE(Tab.GetCoords(I, 1), 0.0f);
    EXPECT_LE(Tab.GetCoords(I, 1), 32767.0f);
  }
}

TEST_P(MDLReaderTest, LeavesTheSourceAtTheFirstPropertyLine) {
  std::string Rest;
  ASSERT_TRUE(
      Read(Mol("", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")}, {Bond(1, 2, 1)}), true, &Rest));
  EXPECT_EQ(Rest, "M  END");
}

// A record cut inside its bond block fails; the bonds it gave are on both of their atoms
// (one-sided bonds were written twice) and the atoms are placed.
TEST_P(MDLReaderTest, InputEndingInTheBondBlockFailsWithSymmetricBonds) {
  const std::string Text = "\n\n\n" + test::Counts(3, 3) + Atom(0, 0, 0, "C") + Atom(5, 0, 0, "C") +
                           Atom(9, 0, 0, "C") + Bond(1, 2, 1) + Bond(2, 3, 1);
  EXPECT_FALSE(Read(Text));
  EXPECT_EQ(Tab.CheckConnect(1, 2), 1);
  EXPECT_EQ(Tab.CheckConnect(2, 1), 1);
  EXPECT_EQ(BondCount(Tab), 2);
  EXPECT_EQ(Tab.GetCoords(2, 1), 444.0f);
  EXPECT_EQ(Tab.GetCoords(3, 1), 800.0f);
}

// A record cut inside its atom block fails and holds only the atoms it gave, never
// element-less atoms at the origin.
TEST_P(MDLReaderTest, InputEndingInTheAtomBlockFailsWithTheAtomsGiven) {
  EXPECT_FALSE(Read("\n\n\n" + test::Counts(3, 0) + Atom(0, 0, 0, "O")));
  EXPECT_EQ(Tab.NAtoms(), 1);
  EXPECT_EQ(Tab.GetAtNum(1), 8);
}

TEST_P(MDLReaderTest, LastLineWithoutLineEndIsRead) {
  std::string Text = Mol("", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")}, {Bond(1, 2, 2)});
  // find lands on the M of M  END; one less also drops the line end before it.
  Text.resize(Text.find("M  END") - 1);  // ends with the bond line, no line end
  ASSERT_TRUE(Read(Text));
  EXPECT_EQ(Tab.CheckConnect(2, 1), 2);
  EXPECT_EQ(Tab.GetCoords(2, 1), 800.0f);
}

TEST(ReadDoubleTest, GivesTheValueFromCharsGives) {
  // A fixed seed, so every run checks the same texts.
  std::mt19937_64 Random(7);
  std::vector<std::string> Texts = {"0",        "-0.0",    ".5",  "5.",     "123456789012345",
                                    "0.1",      "-1.2345", "1e5", "1.5E-3", "1234567890123456",
                                    "9.999e307"};
  for (int I = 0; I < 20000; ++I) {
    // Up to 15 digits, with a point at any place including either end (forms such as .5 and 5.),
    // and an optional minus sign.
    std::string T = std::to_string(Random() % 1000000000000000ULL);
    T.insert(Random() % (T.size() + 1), ".");
    if (Random() % 2) T.insert(0, "-");
    Texts.push_back(T);
  }
  for (const std::string& T : Texts) {
    // The outputs start unequal, so the last check passes only when both parsers have written a
    // value.
    double Mine = 1, Theirs = 2;
    const auto A = structfile::ReadDouble(T.data(), T.data() + T.size(), Mine);
    const auto B = std::from_chars(T.data(), T.data() + T.size(), Theirs);
    ASSERT_EQ(A.ptr, B.ptr) << T;
    ASSERT_EQ(A.ec, B.ec) << T;
    ASSERT_EQ(std::signbit(Mine), std::signbit(Theirs)) << T;
    ASSERT_EQ(Mine, Theirs) << T;
  }
}

}  // namespace
}  // namespace orvchem
