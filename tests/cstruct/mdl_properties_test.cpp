// What MDL files carry beyond the classic atom record: property lines, bond stereo and the
// coordinates as read, through the readers and back out of the writers.

#include <gtest/gtest.h>

#include <string>

#include "builder.h"
#include "cstruct/structfile.h"
#include "structfile_text.h"

namespace orvchem {
namespace {

using test::Atom;
using test::Bond;
using test::CTab;

std::string StereoBond(int First, int Second, int Typ, int Code) {
  char Line[32];
  std::snprintf(Line, sizeof Line, "%3d%3d%3d%3d\n", First, Second, Typ, Code);
  return Line;
}

// Nitromethane radical cation with the atom block's charges left at 0 and a stray code
// that "M  CHG" must override, a 13C, an R-group atom and a radical.
const std::string Record =
    "nitro\n  test\n\n" +
    CTab({Atom(0, 0, 0, "C", 0, 3), Atom(1.2, 0, 0, "N"), Atom(1.8, 1.0, 0, "O"),
          Atom(1.8, -1.0, 0, "O"), Atom(-1.2, 0.3, 0.5, "R#")},
         {Bond(1, 2, 1), Bond(2, 3, 2), Bond(2, 4, 1), Bond(1, 5, 1)}) +
    "M  CHG  2   2   1   4  -1\n"
    "M  ISO  1   1  13\n"
    "M  RAD  1   1   2\n"
    "M  RGP  1   5   7\n"
    "M  END\n";

class MDLPropertiesTest : public ::testing::Test {
 protected:
  bool ReadSD(const std::string& Text) {
    TextFile F = TextFile::FromString(Text + "$$$$\n");
    return Tab.ReadFromMDLSDFile(F, Props);
  }
  std::string WriteMol(const TCTab& T) {
    TextFile Out = TextFile::InMemory();
    EXPECT_TRUE(T.WriteToMDLMolFile(Out, "", "", 0, ""));
    return Out.Text();
  }
  TCTab Tab{nullptr};
  TProps Props{};
};

void ExpectNitroProperties(const TCTab& T) {
  EXPECT_EQ(T.GetCharge(1), 0);  // the atom block's code 3 (+1) is replaced
  EXPECT_EQ(T.GetCharge(2), 1);
  EXPECT_EQ(T.GetCharge(4), -1);
  EXPECT_EQ(T.GetMassNumber(1), 13);
  EXPECT_EQ(T.GetAtWeight(1), 13);
  EXPECT_EQ(T.GetRadical(1), 2);
  EXPECT_EQ(T.GetRGroup(5), 7);
  EXPECT_EQ(T.GetAtNum(5), 0);
}

TEST_F(MDLPropertiesTest, SDReaderAppliesPropertyLines) {
  ASSERT_TRUE(ReadSD(Record));
  ExpectNitroProperties(Tab);
  // The doublet radical takes one of the carbon's two hydrogens: R-CH(*)-NO2.
  EXPECT_EQ(Tab.NrHAtoms(1), 1);
}

TEST_F(MDLPropertiesTest, MolfileReaderStopsBeforePropertiesUntilAskedForThem) {
  TextFile F = TextFile::FromString(Record);
  ASSERT_TRUE(Tab.ReadFromMDLMolFile(F));
  EXPECT_EQ(Tab.GetCharge(1), 1);  // the atom block's code, as documented
  EXPECT_EQ(Tab.GetCharge(2), 0);
  EXPECT_TRUE(Tab.ReadFromMDLPropertyBlock(F));
  ExpectNitroProperties(Tab);
}

TEST_F(MDLPropertiesTest, PropertyBlockWithoutEndOrWithBadEntriesReportsFalse) {
  const std::string Body = CTab({Atom(0, 0, 0, "C")}, {});
  for (const char* Tail : {"M  CHG  1   1   1\n", "M  CHG  2   1   1\nM  END\n",
                           "M  CHG  1   9   1\nM  END\n", "M  ISO  1   1  xx\nM  END\n"}) {
    TextFile F = TextFile::FromString("x\n\n\n" + Body + Tail);
    ASSERT_TRUE(Tab.ReadFromMDLMolFile(F));
    EXPECT_FALSE(Tab.ReadFromMDLPropertyBlock(F)) << Tail;
  }
}

TEST_F(MDLPropertiesTest, RecordsWithoutRadicalsCountHydrogensAsBefore) {
  TCTab Plain(nullptr);
  ASSERT_TRUE(test::BuildCTab(Plain, "C O-", "1-2"));
  EXPECT_EQ(Plain.NrHAtoms(1), 3);
  Plain.SetRadical(1, 1);  // singlet carbene
  EXPECT_EQ(Plain.NrHAtoms(1), 1);
  Plain.SetRadical(1, 9);  // no such kind: unchanged
  EXPECT_EQ(Plain.GetRadical(1), 1);
}

TEST_F(MDLPropertiesTest, WritersCarryEveryPropertyBack) {
  ASSERT_TRUE(ReadSD(Record));
  Tab.SetCharge(3, 5);  // beyond the atom block's -3..+3
  const std::string Text = WriteMol(Tab);
  EXPECT_NE(Text.find("M  CHG  3   2   1   3   5   4  -1\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("M  ISO  1   1  13\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("M  RAD  1   1   2\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("M  RGP  1   5   7\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find(" R#  0  0"), std::string::npos) << Text;
  TCTab Back(nullptr);
  TextFile F = TextFile::FromString(Text + "$$$$\n");
  ASSERT_TRUE(Back.ReadFromMDLSDFile(F, Props));
  EXPECT_EQ(Back.GetCharge(3), 5);
  Back.SetCharge(3, 0);
  ExpectNitroProperties(Back);
}

// The valence field (columns 49-51), as other programs write it on a nitrogen whose
// hydrogen count they fix, is kept by both readers and written back in its place.
TEST_F(MDLPropertiesTest, ValenceFieldIsKeptAndWrittenBack) {
  const std::string Text =
      "nitro\n  test\n\n"
      "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 N   0  0  0  0  0  4  0  0  0  0  0  0\n"
      "    1.2000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "   -1.2000    0.0000    0.0000 O   0  0  0  0  0 15  0  0  0  0  0  0\n"
      "  1  2  2  0\n  1  3  1  0\nM  END\n";
  TextFile F = TextFile::FromString(Text);
  ASSERT_TRUE(Tab.ReadFromMDLMolFile(F));
  EXPECT_EQ(Tab.GetValence(1), 4);
  EXPECT_EQ(Tab.GetValence(3), 15);  // valence 0
  ASSERT_TRUE(ReadSD(Text));
  EXPECT_EQ(Tab.GetValence(1), 4);
  EXPECT_EQ(Tab.GetValence(2), 0);
  EXPECT_EQ(Tab.GetValence(3), 15);
  const std::string Out = WriteMol(Tab);
  EXPECT_NE(Out.find(" N   0  0  0  0  0  4  0  0  0  0  0  0\n"), std::string::npos) << Out;
  EXPECT_NE(Out.find(" O   0  0  0  0  0 15  0  0  0  0  0  0\n"), std::string::npos) << Out;
  Tab.SetValence(1, 16);  // beyond the field: unchanged
  EXPECT_EQ(Tab.GetValence(1), 4);
}

TEST_F(MDLPropertiesTest, OriginalCoordinatesComeBackToFourPlaces) {
  const std::string Atoms = Atom(-1.2345, 0.0001, 7.5, "C") + Atom(0.5432, -2.2222, 7.5, "O");
  const std::string Text = "m\n\n\n" + test::Counts(2, 1) + Atoms + Bond(1, 2, 1) + "M  END\n";
  ASSERT_TRUE(ReadSD(Text));
  EXPECT_TRUE(Tab.HasOrigCoords(1));
  EXPECT_EQ(Tab.GetOrigCoords(1, 1), -1.2345);
  EXPECT_NE(WriteMol(Tab).find(Atoms.substr(0, 30)), std::string::npos);
  // A copy keeps them; a moved atom loses its own and is mapped back through the scaling.
  TCTab Copy(nullptr);
  Copy.CopyFrom(&Tab);
  EXPECT_EQ(Copy.GetOrigCoords(2, 2), -2.2222);
  const float X = Copy.GetCoords(2, 1);
  Copy.SetCoords(2, 1, X);
  EXPECT_FALSE(Copy.HasOrigCoords(2));
  EXPECT_TRUE(Copy.HasOrigCoords(1));
  EXPECT_NEAR(Copy.GetOrigCoords(2, 1), 0.5432, 1.0 / Copy.OrigScale());
  // A host that changes the record directly is caught as well.
  CTElem AE = Copy.GetAtomEntries(1);
  AE.Coords[1] += 10.0f;
  Copy.SetAtomEntries(1, AE);
  EXPECT_FALSE(Copy.HasOrigCoords(1));
  EXPECT_NEAR(Copy.GetOrigCoords(1, 1), -1.2345 + 10.0 / Copy.OrigScale(), 1e-9);
}

// Atoms copied record by record carry their originals only into a table of the same
// scaling: a written file has one frame, never originals beside whole-number coordinates.
TEST_F(MDLPropertiesTest, CopiedAtomsKeepOriginalsOnlyWithTheirFrame) {
  const std::string Text = "m\n\n\n" + test::Counts(3, 2) + Atom(-1.299, -0.25, 0, "C") +
                           Atom(0, 0.5, 0, "C") + Atom(1.299, -0.25, 0, "O") + Bond(1, 2, 1) +
                           Bond(2, 3, 1) + "M  END\n";
  ASSERT_TRUE(ReadSD(Text));
  ASSERT_EQ(Tab.GetCoords(1, 1), 0.0f);  // the corner atom: whole-number (0, 0, 0)
  TCTab Fresh(nullptr);
  Fresh.SetNAtoms(3);
  for (int I = 1; I <= 3; ++I) Fresh.SetAtomEntries(I, Tab.GetAtomEntries(I));
  for (int I = 1; I <= 3; ++I) EXPECT_FALSE(Fresh.HasOrigCoords(I)) << I;
  const std::string Out = WriteMol(Fresh);
  EXPECT_EQ(Out.find("-1.2990"), std::string::npos) << Out;
  EXPECT_NE(Out.find("    0.0000    0.0000    0.0000 C"), std::string::npos) << Out;
  // Into a table of the same scaling the originals come along.
  TCTab Same(nullptr);
  Same.CopyFrom(&Tab);
  Same.SetAtomEntries(1, Tab.GetAtomEntries(1));
  EXPECT_TRUE(Same.HasOrigCoords(1));
  EXPECT_EQ(WriteMol(Same), WriteMol(Tab));
}

TEST_F(MDLPropertiesTest, TableBuiltInCodeIsWrittenAsItStands) {
  ASSERT_TRUE(test::BuildCTab(Tab, "C O", "1-2", {{0, 0, 0}, {133, 10000, 0}}));
  EXPECT_FALSE(Tab.HasOrigCoords(1));
  const std::string Text = WriteMol(Tab);
  EXPECT_NE(Text.find("  133.0000 10000.000    0.0000 O"), std::string::npos) << Text;
}

TEST_F(MDLPropertiesTest, ZOnlyStructureKeepsItsAxis) {
  const std::string Text = "z\n\n\n" + test::Counts(3, 2) + Atom(0, 0, -1.5, "C") +
                           Atom(0, 0, 0, "C") + Atom(0, 0, 1.5, "O") + Bond(1, 2, 1) +
                           Bond(2, 3, 1) + "M  END\n";
  ASSERT_TRUE(ReadSD(Text));
  TCTab Back(nullptr);
  TextFile F = TextFile::FromString(WriteMol(Tab) + "$$$$\n");
  ASSERT_TRUE(Back.ReadFromMDLSDFile(F, Props));
  EXPECT_EQ(Back.GetOrigCoords(1, 3), -1.5);
  EXPECT_EQ(Back.GetOrigCoords(3, 3), 1.5);
  EXPECT_EQ(WriteMol(Back), WriteMol(Tab));
}

TEST_F(MDLPropertiesTest, BondStereoAtBothEndsAndBackOut) {
  // 2R-butan-2-ol drawn with a hash from C2 to O listed from O's side the wrong way round,
  // and an "either" double bond.
  const std::string Text = "butanol\n\n\n" + test::Counts(6, 5) + Atom(0, 0, 0, "C") +
                           Atom(1, 0.5, 0, "C") + Atom(2, 0, 0, "C") + Atom(3, 0.5, 0, "C") +
                           Atom(1, 1.5, 0, "O") + Atom(4, 0, 0, "C") + StereoBond(1, 2, 1, 0) +
                           StereoBond(2, 3, 1, 0) + StereoBond(2, 5, 1, 6) +
                           StereoBond(3, 4, 1, 4) + StereoBond(4, 6, 2, 3) + "M  END\n";
  ASSERT_TRUE(ReadSD(Text));
  bool Starts = false;
  auto StereoTo = [this, &Starts](int At, int Partner) {
    for (int K = 1; K <= MaxConns; ++K) {
      if (Tab.GetConnTo(At, K) == Partner) return Tab.GetBondStereo(At, K, &Starts);
    }
    return bsNone;
  };
  EXPECT_EQ(StereoTo(2, 5), bsHash);
  EXPECT_TRUE(Starts);
  EXPECT_EQ(StereoTo(5, 2), bsHash);
  EXPECT_FALSE(Starts);
  EXPECT_EQ(StereoTo(4, 3), bsEither);
  EXPECT_FALSE(Starts);
  EXPECT_EQ(StereoTo(6, 4), bsEitherDouble);
  EXPECT_EQ(StereoTo(1, 2), bsNone);
  const std::string Out = WriteMol(Tab);
  for (const char* Line : {"  2  5  1  6\n", "  3  4  1  4\n", "  4  6  2  3\n", "  1  2  1  0\n"})
    EXPECT_NE(Out.find(Line), std::string::npos) << Line << Out;

  // Copies, appended fragments and the deletion of another atom keep it; a changed type
  // drops it.
  TCTab Copy(nullptr);
  Copy.CopyFrom(&Tab);
  Copy.DeleteAtom(1);  // atom 6 takes index 1
  Tab.CopyFrom(&Copy);
  EXPECT_EQ(StereoTo(2, 5), bsHash);
  EXPECT_EQ(StereoTo(1, 4), bsEitherDouble);
  TCTab Joined(nullptr);
  Joined.JoinFragment(&Tab);
  Tab.CopyFrom(&Joined);
  EXPECT_EQ(StereoTo(5, 2), bsHash);
  EXPECT_FALSE(Starts);
  Tab.MakeConnection(2, 5, 2);
  EXPECT_EQ(StereoTo(2, 5), bsNone);
  EXPECT_FALSE(Tab.SetBondStereo(1, 5, bsWedge));  // no such bond
  EXPECT_TRUE(Tab.SetBondStereo(5, 2, bsWedge));
  EXPECT_EQ(StereoTo(2, 5), bsWedge);
  EXPECT_FALSE(Starts);
}

// Whatever the writers put in a coordinate field, a reader taking fields as tokens finds it.
TEST_F(MDLPropertiesTest, CoordinateFieldsNeverTouch) {
  for (const float Y : {10000.0f, -1000.0f, 32767.0f, 123456.0f, -3.0e12f}) {
    ASSERT_TRUE(test::BuildCTab(Tab, "C C C C", "1-2 2-3 3-4",
                                {{0, 0, 0}, {0, Y / 3, 0}, {0, 2 * Y / 3, 0}, {0, Y, 0}}));
    const std::string Text = WriteMol(Tab);
    TCTab Back(nullptr);
    TextFile F = TextFile::FromString(Text + "$$$$\n");
    ASSERT_TRUE(Back.ReadFromMDLSDFile(F, Props)) << Text;
    EXPECT_EQ(Back.NAtoms(), 4);
    EXPECT_NEAR(Back.GetOrigCoords(4, 2), Y, std::abs(Y) * 1e-3) << Text;
  }
}

}  // namespace
}  // namespace orvchem
