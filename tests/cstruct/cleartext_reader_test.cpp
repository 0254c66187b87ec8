// The "CONTAB" and "CTABG" layouts: marker search, name lines, atoms by tokens.

#include <gtest/gtest.h>

#include <string>

#include "cstruct/structfile.h"

namespace orvchem {
namespace {

class ClearTextReaderTest : public ::testing::Test {
 protected:
  bool Contab(const std::string& Text) {
    TextFile F = TextFile::FromString(Text);
    return Tab.ReadFromClearTextFile(F);
  }
  bool Ctabg(const std::string& Text) {
    TextFile F = TextFile::FromString(Text);
    return Tab.ReadFromClearTextFileCTABG(F);
  }
  TCTab Tab{nullptr};
};

// Two carbons bonded by a double bond, each listing the other.
const std::string Ethene =
    "1 6 12 0 0 0 0 0\n1 2 2\n"
    "2 6 12 0 0 1.5 0 0\n1 1 2\n";

TEST_F(ClearTextReaderTest, MarkerOnTheSecondLineAndNameLines) {
  int Changes = 0;
  Tab.SetOnChange([&Changes](TObject*) { ++Changes; });
  ASSERT_TRUE(Contab("a comment line\n/CONTAB 6 2\n#eth\n#ene\n" + Ethene));
  EXPECT_EQ(Tab.StrucName(), "ethene");
  EXPECT_EQ(Tab.NAtoms(), 2);
  EXPECT_EQ(Tab.CheckConnect(1, 2), 2);
  EXPECT_EQ(Tab.CheckConnect(2, 1), 2);
  EXPECT_EQ(Tab.GetCoords(2, 1), 1.5f);
  EXPECT_EQ(Changes, 3);  // Clear, the body's Changed and the reader's own
}

TEST_F(ClearTextReaderTest, FieldsAsStoredWithoutScaling) {
  ASSERT_TRUE(Contab("/CONTAB 3 1\n xy\n 1 7 15 3 -1\n 0.25 -2 1.5 0\n"));
  EXPECT_EQ(Tab.StrucName(), "xy");
  EXPECT_EQ(Tab.GetAtNum(1), 7);
  EXPECT_EQ(Tab.GetAtWeight(1), 15);
  EXPECT_EQ(Tab.GetAttrib(1), 3);
  EXPECT_EQ(Tab.GetCharge(1), -1);
  EXPECT_EQ(Tab.GetCoords(1, 1), 0.25f);
  EXPECT_EQ(Tab.GetCoords(1, 2), -2.0f);
  EXPECT_EQ(Tab.GetCoords(1, 3), 1.5f);
}

TEST_F(ClearTextReaderTest, MarkerWithoutBlankTakesTheNextLineIntoTheWord) {
  // "CONTAB\n4" fills the word; the counts are then read from " 1 ...".
  // Six atoms promised, none given: a cut record.
  ASSERT_FALSE(Contab("/CONTAB\n4 1\n 1 6 12 0 0 0 0 0 0\n"));
  EXPECT_EQ(Tab.NAtoms(), 0);
}

// A bond is on both of its atoms or on neither: a one-sided listing is completed, and a
// type 0 (the empty-slot mark) is entered as a single bond and fails the read.
TEST_F(ClearTextReaderTest, BondsEndUpOnBothAtoms) {
  ASSERT_TRUE(Contab("/CONTAB 4 2\n1 6 12 0 0 0 0 0\n1 2 1\n2 6 12 0 0 1 0 0\n0\n"));
  EXPECT_EQ(Tab.CheckConnect(1, 2), 1);
  EXPECT_EQ(Tab.CheckConnect(2, 1), 1);
  EXPECT_FALSE(Contab("/CONTAB 4 2\n1 6 12 0 0 0 0 0\n1 2 0\n2 6 12 0 0 1 0 0\n1 1 1\n"));
  EXPECT_EQ(Tab.CheckConnect(1, 2), 1);
  EXPECT_EQ(Tab.CheckConnect(2, 1), 1);
  EXPECT_EQ(BondCount(Tab), 1);
  TextFile Out = TextFile::InMemory();
  ASSERT_TRUE(Tab.WriteToClearTextFile(Out));
  EXPECT_NE(Out.Text().find("\n1 2 1\n"), std::string::npos) << Out.Text();
}

TEST_F(ClearTextReaderTest, FailuresLeaveTheTableUnchanged) {
  ASSERT_TRUE(Contab("/CONTAB 2 1\n1 8 16 0 0 0 0 0 0\n"));
  for (const char* Text : {"no marker here\n", "/CONTAB ", "/CONTAB 0 1\n1 6 12 0 0 0 0 0 0\n",
                           "/CONTAB -3 1\n", ""}) {
    EXPECT_FALSE(Contab(Text)) << Text;
    EXPECT_EQ(Tab.NAtoms(), 1) << Text;
    EXPECT_EQ(Tab.GetAtNum(1), 8) << Text;
  }
}

TEST_F(ClearTextReaderTest, MoreThanSixtyThreeAtomsKeepsTheFirst) {
  std::string Text = "/CONTAB 130 65\n";
  for (int I = 1; I <= 65; ++I) Text += std::to_string(I) + " 6 12 0 0 0 0 0 0\n";
  EXPECT_FALSE(Contab(Text));
  EXPECT_EQ(Tab.NAtoms(), 63);
}

TEST_F(ClearTextReaderTest, SurplusConnectionsAndForeignNeighboursAreDropped) {
  // Atom 1 lists 12 connections: places 11 and 12 do not fit; 300 would be 44 once cut
  // to 8 bits, 64 and -2 name no slot.
  const std::string Text =
      "/CONTAB 4 2\n"
      "1 6 12 0 0 0 0 0 12 2 300 64 -2 2 2 2 2 2 2 2 2 1 1 1 1 1 1 1 1 1 1 3 3\n"
      "2 8 16 0 0 1 0 0 1 1 2\n";
  ASSERT_TRUE(Contab(Text));
  EXPECT_EQ(Tab.GetNBonds(1), 1);  // partner 2, entered once (later places update its type)
  EXPECT_EQ(Tab.GetConnTo(1, 1), 2);
  EXPECT_EQ(Tab.GetAtNum(2), 8);  // the next atom is read from the right place
  EXPECT_EQ(Tab.CheckConnect(2, 1), 2);
}

TEST_F(ClearTextReaderTest, CountsBeyondTheFileEnd) {
  // The line end behind the atom is not the end of the file yet: one more atom of zero
  // tokens follows, then the read stops.
  // Both records are cut short of what their counts promise, so both fail.
  EXPECT_FALSE(Contab("/CONTAB 2000000000 1000000000\n1 6 12 0 0 0 0 0 0\n"));
  EXPECT_EQ(Tab.GetAtNum(1), 6);
  EXPECT_EQ(Tab.NAtoms(), 2);
  EXPECT_FALSE(Contab("/CONTAB 2000000000 1\n x\n"));
  EXPECT_EQ(Tab.StrucName(), "x");
  EXPECT_TRUE(Contab("/CONTAB 2 1\n1 6 12 0 0 0 0 0 2000000000 2 2"));
  EXPECT_EQ(Tab.GetNBonds(1), 0);  // the types were never read
}

TEST_F(ClearTextReaderTest, CtabgLayout) {
  ASSERT_TRUE(
      Ctabg("text /CTABG 3 2\n#ab\n6 12 0 0 0.5 1 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
            "8 16 0 -1 1.5 1\n1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"));
  EXPECT_EQ(Tab.StrucName(), "ab");
  EXPECT_EQ(Tab.NAtoms(), 2);
  EXPECT_EQ(Tab.GetNBonds(1), 1);
  EXPECT_EQ(Tab.GetConnTo(1, 1), 2);
  EXPECT_EQ(Tab.GetCharge(2), -1);
  EXPECT_EQ(Tab.GetCoords(1, 1), 0.5f);
  EXPECT_EQ(Tab.GetCoords(1, 3), 0.0f);
}

// Kept on purpose: an empty name line reads as an empty name. Skipping its first character
// as for other name lines would take the line end, read the next line as the name and the
// body from the wrong place.
TEST_F(ClearTextReaderTest, EmptyNameLineReadsAsEmptyName) {
  ASSERT_TRUE(Contab("/CONTAB 5 2\n\n" + Ethene));
  EXPECT_EQ(Tab.StrucName(), "");
  EXPECT_EQ(Tab.NAtoms(), 2);
  EXPECT_EQ(Tab.CheckConnect(1, 2), 2);
  ASSERT_TRUE(
      Ctabg("/CTABG 3 2\n\n6 12 0 0 0.5 1 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
            "8 16 0 -1 1.5 1\n1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"));
  EXPECT_EQ(Tab.StrucName(), "");
  EXPECT_EQ(Tab.NAtoms(), 2);
  EXPECT_EQ(Tab.GetCharge(2), -1);
}

}  // namespace
}  // namespace orvchem
