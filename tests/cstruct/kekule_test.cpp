// Kekule forms of aromatic (type 4) bonds: the hydrogens they place, the formulas that
// follow, and structures that have none.

#include "cstruct/kekule.h"

#include <gtest/gtest.h>

#include <string>

#include "builder.h"
#include "cdata/elements.h"
#include "cstruct/record_reader.h"
#include "structfile_text.h"

namespace orvchem {
namespace {

std::string FormulaOf(const TCTab& Tab) {
  TFormulaRec F{};
  if (!Tab.CalcMolecularFormula(F)) return "?";
  std::string Text;
  for (int I = 1; I <= F.FLeng; ++I) {
    Text += CElemSymb(F.AtNum[I]);
    if (F.AtCnt[I] > 1) Text += std::to_string(F.AtCnt[I]);
  }
  return Text;
}

struct Case {
  const char* Name;
  test::Molecule Mol;
  const char* Formula;  // after the form's hydrogens
  int DoubleBonds;
};

const Case Cases[] = {
    {"benzene", test::Benzene, "C6H6", 3},
    {"pyridine", {"N C C C C C", "1:2 2:3 3:4 4:5 5:6 6:1"}, "C5H5N", 3},
    {"pyrrole", {"N C C C C", "1:2 2:3 3:4 4:5 5:1"}, "C4H5N", 2},
    {"N-methylpyrrole", {"N C C C C C", "1:2 2:3 3:4 4:5 5:1 1-6"}, "C5H7N", 2},
    {"indole", {"C C C C N C C C C", "1:2 2:3 3:4 4:5 5:6 6:7 7:8 8:4 8:9 9:1"}, "C8H7N", 4},
    {"imidazole", {"N C N C C", "1:2 2:3 3:4 4:5 5:1"}, "C3H4N2", 2},
    {"pyrimidine", {"N C N C C C", "1:2 2:3 3:4 4:5 5:6 6:1"}, "C4H4N2", 3},
    {"purine", {"N C N C C C N C N", "1:2 2:3 3:4 4:5 5:6 6:1 5:7 7:8 8:9 9:4"}, "C5H4N4", 4},
    {"furan", {"O C C C C", "1:2 2:3 3:4 4:5 5:1"}, "C4H4O", 2},
    {"2-pyridone, exocyclic C=O", {"N C C C C C O", "1:2 2:3 3:4 4:5 5:6 6:1 2=7"}, "C5H5NO", 3},
    {"azulene",
     {"C C C C C C C C C C", "1:2 2:3 3:4 4:5 5:6 6:7 7:8 8:4 8:9 9:10 10:1"},
     "C10H8",
     5},
    {"Kekule bonds only", {"C C O", "1-2 2=3"}, "C2H4O", 1},
};

class Kekule : public ::testing::TestWithParam<Case> {};

TEST_P(Kekule, EveryAtomsValenceIsMet) {
  const Case& C = GetParam();
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, C.Mol));
  const TKekuleForm F = AssignKekule(Tab);
  ASSERT_TRUE(F.Ok);
  int Doubles = 0;
  for (int A = 1; A <= Tab.NAtoms(); ++A) {
    int AtomDoubles = 0;
    for (int K = 1; K <= MaxConns; ++K) {
      const int B = Tab.GetConnTo(A, K);
      if (B == 0) continue;
      EXPECT_NE(F.Orders[A][K], 4);
      AtomDoubles += F.Orders[A][K] == 2;
      // Both ends agree.
      for (int L = 1; L <= MaxConns; ++L) {
        if (Tab.GetConnTo(B, L) == A) {
          EXPECT_EQ(F.Orders[B][L], F.Orders[A][K]);
        }
      }
      if (B > A) Doubles += F.Orders[A][K] == 2;
    }
    EXPECT_LE(AtomDoubles, 1) << "atom " << A;
  }
  EXPECT_EQ(Doubles, C.DoubleBonds);
  int Failed = -1;
  ASSERT_TRUE(ApplyKekuleHydrogens(Tab, Failed));
  EXPECT_EQ(Failed, 0);
  EXPECT_EQ(FormulaOf(Tab), C.Formula);
  // The stored bonds are kept.
  TCTab Again(nullptr);
  ASSERT_TRUE(test::BuildCTab(Again, C.Mol));
  for (int A = 1; A <= Tab.NAtoms(); ++A)
    for (int K = 1; K <= MaxConns; ++K) EXPECT_EQ(Tab.GetTypConn(A, K), Again.GetTypConn(A, K));
}

INSTANTIATE_TEST_SUITE_P(Molecules, Kekule, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& I) {
                           return test::TestName(I.param.Name);
                         });

TEST(Kekule, IndolesNitrogenCarriesTheHydrogen) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C N C C C C", "1:2 2:3 3:4 4:5 5:6 6:7 7:8 8:4 8:9 9:1"));
  EXPECT_EQ(Tab.NrHAtoms(5), 0);  // the classic count
  int Failed = 0;
  ASSERT_TRUE(ApplyKekuleHydrogens(Tab, Failed));
  EXPECT_EQ(Tab.GetKekuleH(5), 1);
  EXPECT_EQ(Tab.NrHAtoms(5), 1);
  EXPECT_EQ(Tab.CalcMissingH(), 7);
}

// Five neutral carbons in a ring of aromatic bonds: an odd number of atoms that all need a
// double bond.
TEST(Kekule, NoFormForAnUnchargedFiveCarbonRing) {
  TCTab Tab(nullptr);
  ASSERT_TRUE(test::BuildCTab(Tab, "C C C C C", "1:2 2:3 3:4 4:5 5:1"));
  const TKekuleForm F = AssignKekule(Tab);
  EXPECT_FALSE(F.Ok);
  EXPECT_GE(F.FailedAtom, 1);
  EXPECT_LE(F.FailedAtom, 5);
  int Failed = 0;
  EXPECT_FALSE(ApplyKekuleHydrogens(Tab, Failed));
  EXPECT_EQ(Failed, F.FailedAtom);
  // With the charge the anion has one.
  Tab.SetCharge(1, -1);
  ASSERT_TRUE(ApplyKekuleHydrogens(Tab, Failed));
  EXPECT_EQ(FormulaOf(Tab), "C5H5");
}

// A carbon with three single bonds and an aromatic one has no room for a double bond, so
// its aromatic partner, which needs one, finds none.
TEST(Kekule, AromaticBondToASaturatedCarbonHasNoForm) {
  TCTab Crowded(nullptr);
  ASSERT_TRUE(test::BuildCTab(Crowded, "C C C C C C", "1:2 1-3 1-4 1-5 2-6"));
  const TKekuleForm F = AssignKekule(Crowded);
  EXPECT_FALSE(F.Ok);
  EXPECT_EQ(F.FailedAtom, 2);
}

// Read from a file: the record's formula has the NH; without a form the record fails,
// naming the atom's line.
TEST(Kekule, RecordReaderAppliesTheFormOrFailsTheRecord) {
  using test::Atom;
  using test::Bond;
  const std::string Indole =
      test::Mol("indole",
                {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C"), Atom(2, 0, 0, "C"), Atom(3, 0, 0, "C"),
                 Atom(4, 0, 0, "N"), Atom(5, 0, 0, "C"), Atom(6, 0, 0, "C"), Atom(7, 0, 0, "C"),
                 Atom(8, 0, 0, "C")},
                {Bond(1, 2, 4), Bond(2, 3, 4), Bond(3, 4, 4), Bond(4, 5, 4), Bond(5, 6, 4),
                 Bond(6, 7, 4), Bond(7, 8, 4), Bond(8, 4, 4), Bond(8, 9, 4), Bond(9, 1, 4)}) +
      "$$$$\n";
  const std::string Bad =
      test::Mol("c5",
                {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C"), Atom(2, 0, 0, "C"), Atom(3, 0, 0, "C"),
                 Atom(4, 0, 0, "C")},
                {Bond(1, 2, 4), Bond(2, 3, 4), Bond(3, 4, 4), Bond(4, 5, 4), Bond(5, 1, 4)}) +
      "$$$$\n";
  TRecordText T;
  T.Layout = rlSDFile;
  T.Number = 1;
  T.FirstLine = 1;
  T.Text = Indole;
  TCTab Tab(nullptr);
  TRecordInfo R;
  TRecordReader::ParseRecord(T, Tab, R);
  ASSERT_TRUE(R.Ok) << R.Error;
  EXPECT_EQ(FormulaOf(Tab), "C8H7N");
  EXPECT_EQ(Tab.GetTypConn(5, 1), 4);

  T.Text = Bad;
  T.Number = 2;
  T.FirstLine = 20;
  TRecordReader::ParseRecord(T, Tab, R);
  EXPECT_FALSE(R.Ok);
  EXPECT_FALSE(R.Loaded);
  EXPECT_NE(R.Error.find("Kekule"), std::string::npos) << R.Error;
  // Line 20 + 3 header and counts lines + the atom's number.
  EXPECT_GE(R.ErrorLine, 24);
  EXPECT_LE(R.ErrorLine, 28);
}

}  // namespace
}  // namespace orvchem
