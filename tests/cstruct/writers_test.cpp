// The write operations: what they write must come back through the readers, and the
// molfile must be one that other toolkits read.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "builder.h"
#include "cstruct/structfile.h"
#include "structfile_text.h"

namespace orvchem {
namespace {

using test::BuildCTab;

// Bits of CompareWith.
constexpr std::uint16_t NameBit = 2, CASBit = 8, AtFlagBit = 64, AttribBit = 128;
constexpr std::uint16_t CoordBits = 512 | 1024 | 2048, ConnBits = 4096 | 8192;

struct Case {
  const char* Name;
  const char* Atoms;
  const char* Bonds;
};

const Case Cases[] = {
    {"ethanol", "C C O", "1-2 2-3"},
    {"acetate 13C", "13C C O O-", "1-2 2=3 2-4"},
    {"ions", "N+ Fe+++ Cl- S-- O++ 2H", "1-2 2-3 3-4 4-5 5-6"},
    {"benzene", test::Benzene.Atoms, test::Benzene.Bonds},
    {"steroid", test::Steroid.Atoms, test::Steroid.Bonds},
    {"triple", "C C N", "1-2 2#3"},
    {"no bonds", "Na+ Cl-", ""},
};

void Build(TCTab& Tab, const Case& C) {
  std::vector<std::array<float, 3>> Coords;
  for (int I = 0; I < 63; ++I) {
    Coords.push_back({I * 1.25f + 0.1f, (I % 3) * 0.75f, (I % 2) * 0.5f});
  }
  ASSERT_TRUE(BuildCTab(Tab, C.Atoms, C.Bonds, Coords));
  Tab.SetStrucName(C.Name);
  Tab.SetBinCASNr(64175);
}

// Same bond between every pair, whatever the order of the connection places.
void ExpectSameBonds(TCTab& A, TCTab& B, const char* Name) {
  for (int I = 1; I <= A.NAtoms(); ++I) {
    EXPECT_EQ(A.GetNBonds(I), B.GetNBonds(I)) << Name << " atom " << I;
    for (int J = 1; J <= A.NAtoms(); ++J) {
      EXPECT_EQ(A.CheckConnect(I, J), B.CheckConnect(I, J)) << Name << " " << I << "-" << J;
    }
  }
}

TEST(WritersTest, MolfileRoundTripThroughFileAndStream) {
  for (const Case& C : Cases) {
    TCTab Orig(nullptr), Back(nullptr), FromStream(nullptr);
    Build(Orig, C);
    TextFile Out = TextFile::InMemory();
    EXPECT_TRUE(Orig.WriteToMDLMolFile(Out, "AB", "orvchem", 42, "a comment"));
    TextFile In = TextFile::FromString(Out.Text());
    ASSERT_TRUE(Back.ReadFromMDLMolFile(In)) << Out.Text();
    // Coordinates are rescaled, the CAS number is not carried, and the reader lists
    // connections in its own order.
    EXPECT_EQ(Orig.CompareWith(&Back) & ~(CoordBits | CASBit | ConnBits), 0) << C.Name;
    ExpectSameBonds(Orig, Back, C.Name);

    TStringStream S;
    Orig.WriteToMDLMolStream(&S, "AB", "orvchem", 42, "a comment");
    EXPECT_EQ(S.DataString(), Out.Text());
    S.SetPosition(0);
    ASSERT_TRUE(FromStream.ReadFromMDLMolStream(&S));
    EXPECT_EQ(Back.CompareWith(&FromStream), 0) << C.Name;
  }
}

TEST(WritersTest, ConnectionTableRoundTrip) {
  for (const Case& C : Cases) {
    TCTab Orig(nullptr), Back(nullptr);
    Build(Orig, C);
    TextFile Out = TextFile::InMemory();
    EXPECT_TRUE(Orig.WriteToMDLCTabFile(Out));
    TextFile In = TextFile::FromString(Out.Text());
    ASSERT_TRUE(Back.ReadFromMDLCTabFile(In));
    EXPECT_EQ(Orig.CompareWith(&Back) & ~(CoordBits | CASBit | ConnBits | NameBit), 0) << C.Name;
    ExpectSameBonds(Orig, Back, C.Name);

    TStringStream S;
    Orig.WriteToMDLCTabStream(&S);
    EXPECT_EQ(S.DataString(), Out.Text());
  }
}

TEST(WritersTest, ClearTextRoundTripIsExactButForCasAndFlags) {
  for (const Case& C : Cases) {
    TCTab Orig(nullptr), Back(nullptr);
    Build(Orig, C);
    Orig.SetAttrib(1, 5);
    Orig.SetCoords(2, 3, 1e-7f);
    Orig.SetStrucName(std::string(150, 'n') + C.Name);  // more than one name line
    TextFile Out = TextFile::InMemory();
    EXPECT_TRUE(Orig.WriteToClearTextFile(Out));
    TextFile In = TextFile::FromString("a line before\n" + Out.Text());
    ASSERT_TRUE(Back.ReadFromClearTextFile(In)) << Out.Text();
    EXPECT_EQ(Orig.CompareWith(&Back), CASBit) << C.Name << "\n" << Out.Text();
  }
}

TEST(WritersTest, ValuesTheMolfileCannotCarryAreReported) {
  TCTab Tab(nullptr);
  // Charges up to 15 and any mass number go into property lines; beyond that no line holds it.
  for (const std::int8_t Charge : {16, -20}) {
    ASSERT_TRUE(BuildCTab(Tab, "C", ""));
    Tab.SetCharge(1, Charge);
    TextFile Out = TextFile::InMemory();
    EXPECT_FALSE(Tab.WriteToMDLMolFile(Out, "", "", 0, "")) << int{Charge};
  }
  ASSERT_TRUE(BuildCTab(Tab, "C", ""));
  Tab.SetStrucName("two\nlines");
  TextFile Out = TextFile::InMemory();
  EXPECT_FALSE(Tab.WriteToMDLMolFile(Out, "", "", 0, ""));
  EXPECT_EQ(Out.Text().substr(0, 10), "two lines\n");
}

// An unknown atom's mass has no room in the atom block and goes into "M  ISO"; the
// heaviest elements' own weights, cut to their byte, are no isotope labels.
TEST(WritersTest, MassOfAnUnknownAtomIsWrittenAsAnIsotope) {
  TCTab Tab(nullptr);
  // An unknown atom of mass 248 and fermium, whose weight 257 the byte keeps as 1.
  TextFile Contab =
      TextFile::FromString("/CONTAB 5 2\n#x\n1 0 248 0 0 0 0 0 1 2 1\n2 100 1 0 0 1.5 0 0 1 1 1\n");
  ASSERT_TRUE(Tab.ReadFromClearTextFile(Contab));
  TextFile Out = TextFile::InMemory();
  ASSERT_TRUE(Tab.WriteToMDLMolFile(Out, "", "", 0, ""));
  EXPECT_NE(Out.Text().find("M  ISO  1   1 248\n"), std::string::npos) << Out.Text();
  TCTab Back(nullptr);
  TProps Props{};
  TextFile In = TextFile::FromString(Out.Text() + "$$$$\n");
  ASSERT_TRUE(Back.ReadFromMDLSDFile(In, Props));
  EXPECT_EQ(Back.GetAtWeight(1), 248);
  EXPECT_EQ(Back.GetAtWeight(2), Tab.GetAtWeight(2));
  EXPECT_EQ(Back.GetMassNumber(2), 0);
}

// A mass of 0 has no "M  ISO" entry: helium's fits the atom block's mass difference (-4),
// carbon's (-12) fits nowhere, and the writer says so.
TEST(WritersTest, MassZeroOnlyThroughTheMassDifference) {
  for (const auto& [AtNum, Faithful] : {std::pair{2, true}, std::pair{6, false}}) {
    TCTab Tab(nullptr);
    TextFile Contab =
        TextFile::FromString("/CONTAB 3 1\n#x\n1 " + std::to_string(AtNum) + " 0 0 0 0 0 0 0\n");
    ASSERT_TRUE(Tab.ReadFromClearTextFile(Contab));
    TextFile Out = TextFile::InMemory();
    EXPECT_EQ(Tab.WriteToMDLMolFile(Out, "", "", 0, ""), Faithful) << AtNum;
    EXPECT_EQ(Out.Text().find("M  ISO"), std::string::npos) << Out.Text();
    TCTab Back(nullptr);
    TextFile In = TextFile::FromString(Out.Text());
    ASSERT_TRUE(Back.ReadFromMDLMolFile(In)) << Out.Text();
    EXPECT_EQ(Back.GetAtWeight(1) == 0, Faithful) << AtNum;
  }
}

// No reader takes a CONTAB table without atoms back ("/CONTAB 0 0" fails the read), so
// the writer refuses it instead of writing it.
TEST(WritersTest, EmptyTableIsRefusedByTheContabWriter) {
  TCTab Tab(nullptr);
  TextFile Out = TextFile::InMemory();
  EXPECT_FALSE(Tab.WriteToClearTextFile(Out));
  EXPECT_EQ(Out.Text(), "");
}

// Neighbours that are no atoms of the table are named by no BOND line, so the ATOM lines
// leave them out too.
TEST(WritersTest, MolConnXNamesOnlyBondedNeighbours) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(BuildCTab(Tab, "C C", "1-2"));
  Tab.EnterConn(1, 40, 1);  // a dangling place
  TextFile Out = TextFile::InMemory();
  Tab.WriteToMolConnXFile(1, Out);
  EXPECT_NE(Out.Text().find("ATOM 1 C 12 0 2\n"), std::string::npos) << Out.Text();
  EXPECT_NE(Out.Text().find("BOND 1 2 1\n"), std::string::npos) << Out.Text();
}

TEST(WritersTest, MolConnXLayout) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(BuildCTab(Tab, "C C O-", "1-2 2=3"));
  Tab.SetStrucName("x");
  TextFile Out = TextFile::InMemory();
  EXPECT_TRUE(Tab.WriteToMolConnXFile(7, Out));
  EXPECT_EQ(Out.Text(),
            "MOLCONNX 7 3 2\nNAME x\nATOM 1 C 12 0 2\nATOM 2 C 12 0 3 1\nATOM 3 O 16 -1 2\n"
            "BOND 1 2 1\nBOND 2 3 2\nEND\n");
}

// ---- other toolkits read our molfiles

std::string RunCommand(const std::string& Command) {
  std::string Output;
  FILE* Pipe = popen(Command.c_str(), "r");
  if (Pipe == nullptr) return Output;
  char Buf[256];
  while (std::fgets(Buf, sizeof Buf, Pipe) != nullptr) Output += Buf;
  pclose(Pipe);
  return Output;
}

// The canonical SMILES that Open Babel gives for its input (first word of its output).
std::string ObabelCanonical(const std::string& Args) {
  const std::string Out = RunCommand("obabel " + Args + " -ocan 2>/dev/null");
  return Out.substr(0, Out.find_first_of(" \t\n"));
}

TEST(WritersTest, OpenBabelReadsTheMolfile) {
  if (std::system("command -v obabel >/dev/null 2>&1") != 0) GTEST_SKIP() << "obabel absent";
  const struct {
    const char* Atoms;
    const char* Bonds;
    const char* Smiles;
  } Checks[] = {
      {"13C C O O-", "1-2 2=3 2-4", "[13CH3]C(=O)[O-]"},
      {"C C C C C C N+ O O-", "1:2 2:3 3:4 4:5 5:6 6:1 1-7 7=8 7-9", "c1ccccc1[N+](=O)[O-]"},
      {"C C N", "1-2 2#3", "CC#N"},
  };
  const std::string Path = ::testing::TempDir() + "orvchem_writers_obabel.mol";
  for (const auto& C : Checks) {
    TCTab Tab(nullptr);
    ASSERT_TRUE(BuildCTab(Tab, C.Atoms, C.Bonds, test::ZigZag(10)));
    TextFile Out = TextFile::Create(Path);
    Tab.WriteToMDLMolFile(Out, "", "orvchem", 0, "");
    Out.Close();
    EXPECT_EQ(ObabelCanonical("-imol " + Path),
              ObabelCanonical("-:\"" + std::string(C.Smiles) + "\""))
        << C.Atoms;
  }
  std::remove(Path.c_str());
}

}  // namespace
}  // namespace orvchem
