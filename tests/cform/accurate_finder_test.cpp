/*
 * Tests the accurate-mass formula finder TMassDecomposer, whose Find takes a measured mass, a
 * tolerance, an ion mode and filters and returns candidate formulas within per-element count
 * bounds. The bounds are two TFormulaRec records with identical entries and differing counts.
 * Results are compared with a brute-force check of every combination, with ion m/z arithmetic that
 * includes the electron mass, and with the filter rules. Candidates come back ordered by absolute
 * error, and invalid or unreachable inputs give an empty list.
 */
#include "cform/accurate_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cform/conventional_formula.h"
#include "cform/formula_masses.h"
#include "cform/isotopes.h"

namespace orvchem {
namespace {

struct Bound {
  int AtNum, Mass, Low, High;
};

struct Bounds {
  TFormulaRec Low, High;
};

// Record entries are 1-based, so list item i - 1 fills entry i; both records carry the same atomic
// number and mass number and differ only in counts.
Bounds Make(const std::vector<Bound>& Bs) {
  Bounds R;
  R.Low.FLeng = R.High.FLeng = static_cast<int>(Bs.size());
  for (int i = 1; i <= R.High.FLeng; ++i) {
    const Bound& B = Bs[static_cast<std::size_t>(i - 1)];
    R.Low.AtNum[i] = R.High.AtNum[i] = static_cast<std::uint8_t>(B.AtNum);
    R.Low.AtWgt[i] = R.High.AtWgt[i] = static_cast<std::uint8_t>(B.Mass);
    R.Low.AtCnt[i] = static_cast<std::uint8_t>(B.Low);
    R.High.AtCnt[i] = static_cast<std::uint8_t>(B.High);
  }
  return R;
}

TFormulaRec Formula(const char* Text) {
  // Keeps only the formula, dropping any charge or parse error.
  return ReadConventionalFormula(Text).Formula;
}

std::vector<std::string> Names(const std::vector<TFormulaCandidate>& Found) {
  std::vector<std::string> Out;
  for (const TFormulaCandidate& C : Found) Out.push_back(WriteConventionalFormula(C.Formula));
  return Out;
}

const std::vector<Bound> CHNOS = {
    {6, 12, 0, 20}, {1, 1, 0, 40}, {7, 14, 0, 5}, {8, 16, 0, 10}, {16, 32, 0, 2}};

TEST(AccurateFinder, FindsAspirinFirstAtItsMass) {
  const Bounds B = Make(CHNOS);
  const TMassDecomposer D(B.Low, B.High);
  const double Mass = MonoisotopicMass(Formula("C9H8O4"));
  // The tolerance is 5 ppm of the mass, passed as an absolute mass difference.
  const auto Found = D.Find(Mass, 5e-6 * Mass, TIonMode::Neutral, {});
  ASSERT_FALSE(Found.empty());
  EXPECT_EQ(WriteConventionalFormula(Found.front().Formula), "C9H8O4");
  EXPECT_NEAR(Found.front().Error, 0.0, 1e-9);
  // RDBE = C - H/2 + N/2 + 1, here 9 - 8/2 + 1 = 6.
  EXPECT_DOUBLE_EQ(Found.front().Rdbe, 6.0);
  for (std::size_t i = 1; i < Found.size(); ++i)
    EXPECT_LE(std::fabs(Found[i - 1].Error), std::fabs(Found[i].Error));
}

// Every combination within the bounds, checked one by one: the decomposition must find
// exactly those within the tolerance.
TEST(AccurateFinder, FindsWhatTryingEveryCombinationFinds) {
  // 12 × 25 × 4 × 7 × 2 × 3 = 50400 combinations; carbon starts at 1, and the entries for element
  // 32 with mass 74 and chlorine with mass 35 bring in masses outside CHNOS.
  const std::vector<Bound> Bs = {{6, 12, 1, 12}, {1, 1, 0, 24},  {7, 14, 0, 3},
                                 {8, 16, 0, 6},  {32, 74, 0, 1}, {17, 35, 0, 2}};
  const Bounds B = Make(Bs);
  const TMassDecomposer D(B.Low, B.High);
  std::vector<std::pair<double, std::string>> Every;
  // Copying the upper record sets FLeng, atomic numbers and masses once; the loops rewrite only
  // the counts.
  TFormulaRec F = B.High;
  int C[6] = {};
  for (C[0] = 1; C[0] <= 12; ++C[0])
    for (C[1] = 0; C[1] <= 24; ++C[1])
      for (C[2] = 0; C[2] <= 3; ++C[2])
        for (C[3] = 0; C[3] <= 6; ++C[3])
          for (C[4] = 0; C[4] <= 1; ++C[4])
            for (C[5] = 0; C[5] <= 2; ++C[5]) {
              for (int i = 0; i < 6; ++i) F.AtCnt[i + 1] = static_cast<std::uint8_t>(C[i]);
              Every.emplace_back(MonoisotopicMass(F), WriteConventionalFormula(F));
            }
  // The targets run from exact hits through a round 250 to small masses, and the three tolerances
  // range from few matches to many. Both lists are sorted before comparing because Find orders by
  // error, not by name.
  for (const double Mass : {151.063329, 180.042259, 250.0, 74.0, 12.0}) {
    for (const double Tol : {0.0005, 0.01, 0.2}) {
      std::vector<std::string> Expected;
      for (const auto& [M, Name] : Every)
        if (std::fabs(M - Mass) <= Tol) Expected.push_back(Name);
      std::vector<std::string> Got = Names(D.Find(Mass, Tol, TIonMode::Neutral, {}));
      std::sort(Expected.begin(), Expected.end());
      std::sort(Got.begin(), Got.end());
      EXPECT_EQ(Got, Expected) << Mass << " " << Tol;
    }
  }
}

TEST(AccurateFinder, IonsIncludeTheElectronMass) {
  const double M = MonoisotopicMass(Formula("C9H8O4"));
  const double H = EntryExactMass(1, 1), Na = EntryExactMass(11, 23);
  struct Case {
    const char* Text;
    double Mz;
  };
  const Bounds B = Make(CHNOS);
  const TMassDecomposer D(B.Low, B.High);
  for (const Case& C :
       {Case{"M", M}, Case{"[M+H]+", M + H - ElectronMass}, Case{"[M+Na]+", M + Na - ElectronMass},
        Case{"[M-H]-", M - H + ElectronMass}, Case{"[M]+", M - ElectronMass}}) {
    const auto Mode = IonModeFromText(C.Text);
    ASSERT_TRUE(Mode.has_value()) << C.Text;
    EXPECT_EQ(IonModeText(*Mode), C.Text);
    EXPECT_NEAR(IonMzOf(M, *Mode), C.Mz, 1e-12) << C.Text;
    EXPECT_NEAR(NeutralMassOf(C.Mz, *Mode), M, 1e-12) << C.Text;
    // Found.front().Mz is the candidate's computed m/z in the given mode, so it must equal the
    // target to within 1e-9 when the right formula comes first.
    const auto Found = D.Find(C.Mz, 3e-6 * C.Mz, *Mode, {});
    ASSERT_FALSE(Found.empty()) << C.Text;
    EXPECT_EQ(WriteConventionalFormula(Found.front().Formula), "C9H8O4") << C.Text;
    EXPECT_NEAR(Found.front().Mz, C.Mz, 1e-9) << C.Text;
  }
  EXPECT_FALSE(IonModeFromText("[M+K]+").has_value());
}

TEST(AccurateFinder, FiltersAsMassSpectrometristsUseThem) {
  struct Case {
    const char* Formula;
    bool EvenElectron, NitrogenRule, Golden;
  };
  // C9H9O4 has RDBE 9 - 9/2 + 1 = 5.5 and so fails the even-electron filter; C5H6N has nominal
  // mass 60 + 6 + 14 = 80, even with one nitrogen, which the nitrogen rule rejects.
  for (const Case& C : {
           Case{"C9H8O4", true, true, true},     // aspirin
           Case{"C9H9O4", false, false, false},  // a radical: half-integral RDBE
           Case{"C5H5N", true, true, true},      // pyridine: odd mass, one N
           Case{"C5H6N", false, false, false},   // even mass, one N
           Case{"CH4O20", true, true, false},    // O/C far beyond known compounds
           Case{"C2H30", false, true, false},    // more H than valences allow
           Case{"H2O", true, true, false},       // the ratio rules need carbon
       }) {
    const TFormulaRec F = Formula(C.Formula);
    TAccurateFilters Even, Nitrogen, Golden;
    Even.EvenElectron = true;
    Nitrogen.NitrogenRule = true;
    Golden.GoldenRules = true;
    EXPECT_EQ(PassesFilters(F, Even), C.EvenElectron) << C.Formula;
    EXPECT_EQ(PassesFilters(F, Nitrogen), C.NitrogenRule) << C.Formula;
    EXPECT_EQ(PassesFilters(F, Golden), C.Golden) << C.Formula;
    // Default filters apply no rule, so every formula passes.
    EXPECT_TRUE(PassesFilters(F, {})) << C.Formula;
  }
  TAccurateFilters Rdbe;
  Rdbe.RdbeMin = 0.0;
  Rdbe.RdbeMax = 5.0;
  // C6H6 has RDBE 6 - 3 + 1 = 4, inside 0 to 5, while aspirin's 6 lies above it.
  EXPECT_TRUE(PassesFilters(Formula("C6H6"), Rdbe));
  EXPECT_FALSE(PassesFilters(Formula("C9H8O4"), Rdbe));
  EXPECT_FALSE(PassesFilters(Formula("C2H8"), Rdbe));  // RDBE -1
}

TEST(AccurateFinder, OddInputsFindNothing) {
  const Bounds B = Make(CHNOS);
  const TMassDecomposer D(B.Low, B.High);
  // A NaN mass, a negative tolerance, a mass far beyond what the bounds allow, and default records
  // with no entries each give an empty list.
  EXPECT_TRUE(D.Find(std::nan(""), 0.01, TIonMode::Neutral, {}).empty());
  EXPECT_TRUE(D.Find(180.0, -1.0, TIonMode::Neutral, {}).empty());
  EXPECT_TRUE(D.Find(1e9, 1.0, TIonMode::Neutral, {}).empty());
  const TMassDecomposer Empty(TFormulaRec{}, TFormulaRec{});
  EXPECT_TRUE(Empty.Find(12.0, 1.0, TIonMode::Neutral, {}).empty());
}

}  // namespace
}  // namespace orvchem
