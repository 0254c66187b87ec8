#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cdata/elements.h"
#include "cform/molform.h"

namespace orvchem {
namespace {

struct Position {
  int AtNum, AtWgt, Low, High;
};

TFormulaRec Bound(const std::vector<Position>& Ps, bool Upper) {
  TFormulaRec R;
  R.FLeng = static_cast<int>(Ps.size());
  for (int i = 1; i <= R.FLeng; ++i) {
    const Position& P = Ps[static_cast<std::size_t>(i - 1)];
    R.AtNum[i] = static_cast<std::uint8_t>(P.AtNum);
    R.AtWgt[i] = static_cast<std::uint8_t>(P.AtWgt);
    R.AtCnt[i] = static_cast<std::uint8_t>(Upper ? P.High : P.Low);
  }
  return R;
}

void Init(TMolForm& F, double Mass, double Tol, const std::vector<Position>& Ps) {
  F.InitFindFormula(Mass, Tol, Bound(Ps, false), Bound(Ps, true));
}

std::string Counts(const TMolForm& F) {
  std::string S;
  for (int i = 1; i <= F.GetNumAtoms(); ++i)
    S += (S.empty() ? "" : " ") + CElemSymb(F.GetAtNum(i)) + std::to_string(F.GetAtCnt(i));
  return S;
}

// Every match of one run through the search, calling until a call returns false or the
// search wrapped around behind a match on its last combination.
std::vector<std::string> AllMatches(TMolForm& F, bool Nominal, bool Plausible) {
  std::vector<std::string> Found;
  while (Nominal ? F.FindFormulaNominalMass(Plausible) : F.FindFormulaExactMass(Plausible)) {
    Found.push_back(Counts(F));
    if (F.FindFormulaWrapped()) break;
  }
  return Found;
}

// The search as stated, computed plainly: an odometer counting down, last position fastest,
// every mass summed from scratch, one call at a time.
class PlainSearch {
 public:
  PlainSearch(const std::vector<Position>& Ps, double Mass, double Tol)
      : Ps_(Ps), Mass_(Mass), Tol_(Tol), C_(Ps.size()) {
    for (std::size_t i = 0; i < Ps.size(); ++i) C_[i] = Ps[i].High;
  }

  // One find call: true with the match's counts in Loaded; Wrapped when the call ran past
  // the last combination.
  bool Find(bool Nominal, bool Plausible, std::string& Loaded, bool& Wrapped) {
    const int N = static_cast<int>(Ps_.size());
    const double Target = std::nearbyint(Mass_);
    bool Found = false;
    Wrapped = false;
    while (!Found) {
      double Exact = 0.0;
      long Nom = 0;
      int H = 0, Cn = 0, Nn = 0, F = 0, Cl = 0, Br = 0, I = 0;  // at the last position of each
      for (int i = 0; i < N; ++i) {
        Exact += ExactAtWeight(Ps_[i].AtNum) * C_[i];
        Nom += Ps_[i].AtWgt * C_[i];
        int* Count = Ps_[i].AtNum == 1    ? &H
                     : Ps_[i].AtNum == 6  ? &Cn
                     : Ps_[i].AtNum == 7  ? &Nn
                     : Ps_[i].AtNum == 9  ? &F
                     : Ps_[i].AtNum == 17 ? &Cl
                     : Ps_[i].AtNum == 35 ? &Br
                     : Ps_[i].AtNum == 53 ? &I
                                          : nullptr;
        if (Count != nullptr) *Count = C_[i];
      }
      const int Hal = F + Cl + Br + I;
      const bool Fits = Nominal ? Nom == Target : std::fabs(Exact - Mass_) < Tol_;
      if (Fits && (!Plausible || H + Hal <= 2 * Cn + Nn + 2)) {
        Found = true;
        Loaded.clear();
        for (int i = 0; i < N; ++i)
          Loaded += (Loaded.empty() ? "" : " ") + CElemSymb(Ps_[i].AtNum) + std::to_string(C_[i]);
      }
      int k = N - 1;
      while (k >= 0 && --C_[k] < Ps_[k].Low) {
        C_[k] = Ps_[k].High;
        --k;
      }
      if (k < 0) {
        Wrapped = true;
        break;
      }
    }
    return Found;
  }

 private:
  std::vector<Position> Ps_;
  double Mass_, Tol_;
  std::vector<int> C_;
};

// Every match of one run through the plain search.
std::vector<std::string> ReferenceMatches(const std::vector<Position>& Ps, double Mass, double Tol,
                                          bool Nominal, bool Plausible) {
  PlainSearch Plain(Ps, Mass, Tol);
  std::vector<std::string> Found;
  std::string Loaded;
  bool Wrapped = false;
  while (Plain.Find(Nominal, Plausible, Loaded, Wrapped)) {
    Found.push_back(Loaded);
    if (Wrapped) break;
  }
  return Found;
}

const std::vector<Position> CHO = {{6, 12, 0, 10}, {1, 1, 0, 22}, {8, 16, 0, 5}};

TEST(FindFormula, NominalOrderWithoutPlausibility) {
  TMolForm F(nullptr);
  Init(F, 46.0, 0.05, CHO);
  const std::vector<std::string> First = {"C3 H10 O0", "C2 H22 O0", "C2 H6 O1", "C1 H18 O1",
                                          "C1 H2 O2"};
  for (const std::string& Expected : First) {
    ASSERT_TRUE(F.FindFormulaNominalMass(false));
    EXPECT_EQ(Counts(F), Expected);
  }
}

TEST(FindFormula, NominalOrderWithPlausibilityRestartsAfterTheEnd) {
  TMolForm F(nullptr);
  Init(F, 46.0, 0.05, CHO);
  ASSERT_TRUE(F.FindFormulaNominalMass(true));
  EXPECT_EQ(Counts(F), "C2 H6 O1");
  ASSERT_TRUE(F.FindFormulaNominalMass(true));
  EXPECT_EQ(Counts(F), "C1 H2 O2");
  EXPECT_FALSE(F.FindFormulaNominalMass(true));
  EXPECT_EQ(Counts(F), "C1 H2 O2");  // a miss leaves the formula as it was
  ASSERT_TRUE(F.FindFormulaNominalMass(true));
  EXPECT_EQ(Counts(F), "C2 H6 O1");
}

TEST(FindFormula, NominalTargetRoundsHalvesToEven) {
  for (const auto& [Mass, First] : {std::pair{45.6, "C3 H10 O0"}, std::pair{46.4, "C3 H10 O0"},
                                    std::pair{46.5, "C3 H10 O0"}, std::pair{47.5, "C4 H0 O0"}}) {
    TMolForm F(nullptr);
    Init(F, Mass, 0.05, CHO);
    ASSERT_TRUE(F.FindFormulaNominalMass(false)) << Mass;
    EXPECT_EQ(Counts(F), First) << Mass;
  }
}

TEST(FindFormula, ExactMode) {
  TMolForm F(nullptr);
  Init(F, 46.041865, 0.05, CHO);
  ASSERT_TRUE(F.FindFormulaExactMass(false));
  EXPECT_EQ(Counts(F), "C3 H10 O0");
  EXPECT_NEAR(F.ExactMolWgt(), 46.07825, 1e-9);
  Init(F, 46.041865, 0.05, CHO);
  ASSERT_TRUE(F.FindFormulaExactMass(true));
  EXPECT_EQ(Counts(F), "C2 H6 O1");
}

// The search sums masses incrementally; it must give what sums from scratch give, also
// where a sum lies at the edge of the tolerance.
TEST(FindFormula, EveryRunMatchesThePlainEnumeration) {
  const std::vector<Position> CHNOS = {
      {6, 12, 0, 12}, {1, 1, 0, 25}, {7, 14, 0, 4}, {8, 16, 0, 6}, {16, 32, 0, 2}};
  const std::vector<Position> Mixed = {
      {6, 12, 2, 9}, {9, 19, 0, 3}, {17, 35, 4, 1}, {1, 1, 1, 14}, {7, 14, 0, 3}};
  struct Case {
    std::vector<Position> Ps;
    double Mass, Tol;
  };
  // 180.063388 is the exact mass of C6 H12 O6. A tolerance equal to the deviation of
  // C2 H6 O1 from 46, summed as the search sums it, must leave that one out.
  const double EdgeTol = std::fabs(12.0 * 2 + ExactAtWeight(1) * 6 + ExactAtWeight(7) * 0 +
                                   ExactAtWeight(8) * 1 + ExactAtWeight(16) * 0 - 46.0);
  for (const Case& C :
       {Case{CHNOS, 180.063388, 0.01}, Case{CHNOS, 180.063388, 0.5}, Case{CHNOS, 46.0, EdgeTol},
        Case{Mixed, 150.0, 0.3}, Case{Mixed, 150.0, 1.0}}) {
    for (bool Nominal : {false, true}) {
      for (bool Plausible : {false, true}) {
        TMolForm F(nullptr);
        Init(F, C.Mass, C.Tol, C.Ps);
        EXPECT_EQ(AllMatches(F, Nominal, Plausible),
                  ReferenceMatches(C.Ps, C.Mass, C.Tol, Nominal, Plausible))
            << C.Mass << " " << C.Tol << " nominal " << Nominal << " plausible " << Plausible;
      }
    }
  }
}

// The search passes over combinations that cannot match; on wide bounds, with lower bounds,
// a lower bound above the upper one, tight and loose tolerances and targets beyond reach it
// must still give the plain enumeration's matches in its order.
TEST(FindFormula, SkippingGivesThePlainEnumerationOnWideBounds) {
  const std::vector<Position> Wide = {{6, 12, 0, 14}, {1, 1, 0, 30},  {7, 14, 0, 3},
                                      {8, 16, 0, 7},  {16, 32, 0, 2}, {15, 31, 0, 1}};
  const std::vector<Position> Bounded = {
      {16, 32, 1, 3}, {6, 12, 4, 14}, {8, 16, 3, 2}, {1, 1, 2, 30}, {7, 14, 1, 5}};
  const std::vector<Position> OneElement = {{6, 12, 0, 30}};
  struct Case {
    const std::vector<Position>* Ps;
    double Mass, Tol;
  };
  for (const Case& C :
       {Case{&Wide, 180.063388, 0.001}, Case{&Wide, 180.063388, 0.3}, Case{&Wide, 301.1, 2.0},
        Case{&Wide, 12.0, 0.01}, Case{&Wide, 5000.0, 1.0}, Case{&Wide, -3.0, 0.5},
        Case{&Bounded, 250.0, 0.2}, Case{&Bounded, 140.0, 0.05}, Case{&OneElement, 120.0, 0.01}}) {
    for (bool Nominal : {false, true}) {
      for (bool Plausible : {false, true}) {
        TMolForm F(nullptr);
        Init(F, C.Mass, C.Tol, *C.Ps);
        EXPECT_EQ(AllMatches(F, Nominal, Plausible),
                  ReferenceMatches(*C.Ps, C.Mass, C.Tol, Nominal, Plausible))
            << C.Mass << " " << C.Tol << " nominal " << Nominal << " plausible " << Plausible;
      }
    }
  }
}

// A match on the very last combination (every count at its lower bound) is found, and the
// search says it wrapped, so that a caller collecting matches stops instead of finding the
// same ones for ever.
TEST(FindFormula, MatchOnTheLastCombinationSaysTheSearchWrapped) {
  struct Case {
    std::vector<Position> Ps;
    double Mass;
    bool Nominal;
  };
  for (const Case& C : {Case{{{6, 12, 6, 6}, {1, 1, 12, 12}, {8, 16, 6, 6}}, 180.063388, false},
                        Case{CHO, 0.0, true}, Case{CHO, 0.0, false}}) {
    TMolForm F(nullptr);
    Init(F, C.Mass, 0.001, C.Ps);
    ASSERT_TRUE(C.Nominal ? F.FindFormulaNominalMass(false) : F.FindFormulaExactMass(false));
    EXPECT_TRUE(F.FindFormulaWrapped()) << C.Mass;
    EXPECT_EQ(AllMatches(F, C.Nominal, false).size(), 1u) << C.Mass;
  }
  TMolForm F(nullptr);
  Init(F, 46.0, 0.05, CHO);
  ASSERT_TRUE(F.FindFormulaNominalMass(false));
  EXPECT_FALSE(F.FindFormulaWrapped());  // C3 H10 O0: more combinations follow
}

// Random searches, call by call against the plain search: the result, the formula loaded
// and whether the call wrapped, through a whole run and on into the next one, as a caller that
// stops at a number of matches and one that collects them all would see it. Bounds mix
// elements with and without hydrogen, lower bounds above upper ones, positions without mass,
// repeated elements, and searches too large for the table of the last positions; masses are
// those of combinations in the bounds, with tolerance 0, tolerances at the edge of a sum,
// and wide ones.
TEST(FindFormula, CallByCallAsThePlainSearchOnRandomBounds) {
  std::mt19937 Rng(20261212);
  const auto Uniform = [&](int Lo, int Hi) {
    return std::uniform_int_distribution<int>(Lo, Hi)(Rng);
  };
  const std::vector<std::pair<int, int>> WithH = {{6, 12},  {1, 1},   {7, 14}, {8, 16}, {16, 32},
                                                  {15, 31}, {17, 35}, {9, 19}, {35, 79}};
  const std::vector<std::pair<int, int>> WithoutH = {{6, 12},  {7, 14},   {8, 16}, {14, 28},
                                                     {16, 32}, {53, 127}, {0, 0},  {11, 23}};
  int Searches = 0, Matches = 0;
  for (int Case = 0; Case < 100; ++Case) {
    const auto& Pool = Case % 3 == 2 ? WithoutH : WithH;
    const bool Large = Case % 8 == 0;  // more combinations than the table holds
    std::vector<Position> Ps;
    long Combinations = 1;
    const int N = Large ? Uniform(4, 6) : Uniform(1, 5);
    for (int i = 0; i < N; ++i) {
      const auto& [AtNum, AtWgt] =
          Pool[static_cast<std::size_t>(Uniform(0, static_cast<int>(Pool.size()) - 1))];
      int High = Uniform(0, Large ? 9 : 8);
      int Low = Uniform(0, 4) == 0 ? Uniform(0, High) : 0;
      if (Uniform(0, 12) == 0) Low = High + Uniform(1, 3);  // held at the upper bound
      if (Combinations * (High - std::min(Low, High) + 1) > 30000) High = Low = 1;
      Combinations *= High - std::min(Low, High) + 1;
      Ps.push_back({AtNum, AtWgt, Low, High});
    }
    // The mass of a random combination, summed as the search sums it.
    const auto MassOfSome = [&](bool Nominal) {
      double Exact = 0.0;
      long Nom = 0;
      for (const Position& P : Ps) {
        const int C = Uniform(std::min(P.Low, P.High), P.High);
        Exact += ExactAtWeight(P.AtNum) * C;
        Nom += P.AtWgt * C;
      }
      return Nominal ? static_cast<double>(Nom) : Exact;
    };
    const double Some = MassOfSome(false);
    const double Other = MassOfSome(false);
    const double Edge = std::fabs(Other - Some);
    const double Tols[] = {0.0, 0.001, Edge, std::nextafter(Edge, 1e9), 0.5, 4.0};
    for (bool Nominal : {false, true}) {
      for (bool Plausible : {false, true}) {
        for (double Tol : Tols) {
          if (Nominal && Tol != 0.001) continue;  // the tolerance is not read
          const double Mass = Nominal ? MassOfSome(true) + 0.3 : Some;
          TMolForm F(nullptr);
          Init(F, Mass, Tol, Ps);
          PlainSearch Plain(Ps, Mass, Tol);
          ++Searches;
          const std::string Where = "case " + std::to_string(Case) + " mass " +
                                    std::to_string(Mass) + " tol " + std::to_string(Tol) +
                                    (Nominal ? " nominal" : "") + (Plausible ? " plausible" : "");
          // Through one run and three calls into the next, at most this many calls.
          int Left = 60, After = 3;
          while (Left-- > 0 && After > 0) {
            std::string Expected;
            bool ExpectedWrapped = false;
            const bool Hit = Plain.Find(Nominal, Plausible, Expected, ExpectedWrapped);
            const bool Got =
                Nominal ? F.FindFormulaNominalMass(Plausible) : F.FindFormulaExactMass(Plausible);
            ASSERT_EQ(Got, Hit) << Where;
            if (Hit) {
              ++Matches;
              ASSERT_EQ(Counts(F), Expected) << Where;
            }
            ASSERT_EQ(F.FindFormulaWrapped(), ExpectedWrapped) << Where;
            if (ExpectedWrapped || After < 3) --After;
          }
        }
      }
    }
  }
  EXPECT_GT(Matches, Searches);  // the cases find something
}

TEST(FindFormula, NominalAndExactCallsShareThePosition) {
  TMolForm F(nullptr);
  Init(F, 46.0, 0.001, CHO);
  ASSERT_TRUE(F.FindFormulaNominalMass(false));
  EXPECT_EQ(Counts(F), "C3 H10 O0");
  // exact C2 H6 O1 = 46.041865; C3 H10 (46.078) lies behind the position already
  F.InitFindFormula(46.041865, 0.001, Bound(CHO, false), Bound(CHO, true));
  ASSERT_TRUE(F.FindFormulaExactMass(false));
  EXPECT_EQ(Counts(F), "C2 H6 O1");
}

TEST(FindFormula, LowerBoundAboveUpperKeepsThePositionAtItsUpperBound) {
  TMolForm F(nullptr);
  Init(F, 28.0, 0.05, {{6, 12, 5, 2}, {1, 1, 0, 4}});
  EXPECT_EQ(AllMatches(F, true, false), std::vector<std::string>({"C2 H4"}));
}

TEST(FindFormula, PositionsWithoutAtomsBecomeEntriesWithoutAtoms) {
  TMolForm F(nullptr);
  Init(F, 12.0, 0.05, {{6, 12, 0, 1}, {1, 1, 0, 2}});
  ASSERT_TRUE(F.FindFormulaNominalMass(false));
  EXPECT_EQ(F.GetNumAtoms(), 2);
  EXPECT_EQ(F.GetAtCnt(2), 0);
  EXPECT_EQ(F.AsString(0), "C  ");
}

TEST(FindFormula, NoMatchKeepsTheFormula) {
  TMolForm F(nullptr);
  Init(F, 7.0, 0.05, {{6, 12, 0, 3}});
  EXPECT_FALSE(F.FindFormulaNominalMass(false));
  EXPECT_FALSE(F.FindFormulaExactMass(false));
  EXPECT_EQ(F.MolFormula(), "1H2 16O ");
  EXPECT_EQ(F.PaintCount(), 2);
}

TEST(FindFormula, TargetsNoSumCanReachFindNothing) {
  for (double Mass : {std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity(), -1e300, 1e300}) {
    TMolForm F(nullptr);
    Init(F, Mass, 0.05, CHO);
    EXPECT_FALSE(F.FindFormulaNominalMass(false)) << Mass;
    EXPECT_FALSE(F.FindFormulaExactMass(false)) << Mass;
  }
}

// A search without positions (a new component, or an empty upper bound) finds nothing,
// even for mass 0, and leaves the formula alone.
TEST(FindFormula, SearchWithoutPositionsFindsNothing) {
  TMolForm F(nullptr);
  EXPECT_FALSE(F.FindFormulaNominalMass(false));
  Init(F, 0.0, 0.05, {});
  EXPECT_FALSE(F.FindFormulaNominalMass(false));
  EXPECT_FALSE(F.FindFormulaExactMass(false));
  EXPECT_EQ(F.MolFormula(), "1H2 16O ");
  EXPECT_EQ(F.PaintCount(), 3);
}

TEST(FindFormula, BoundLengthsOutsideTheRecordStayWithinIt) {
  std::vector<Position> Carbons(20, Position{6, 12, 0, 1});
  TFormulaRec Low = Bound(Carbons, false), High = Bound(Carbons, true);
  Low.FLeng = 1000;
  High.FLeng = 21;
  TMolForm F(nullptr);
  F.InitFindFormula(240.0, 0.05, Low, High);
  ASSERT_TRUE(F.FindFormulaNominalMass(false));
  EXPECT_EQ(F.GetNumAtoms(), 20);
  EXPECT_EQ(F.NominalMolWgt(), 240);

  High.FLeng = -7;
  F.InitFindFormula(0.0, 0.05, Low, High);
  EXPECT_FALSE(F.FindFormulaNominalMass(false));
}

TEST(MolWeights, FollowTheElementsAndOnlyNominalTheMasses) {
  struct Case {
    std::string Text;
    double Chem, Exact;
    int Nominal;
  };
  for (const Case& C :
       {Case{"H2O", 18.01534, 18.010565, 18}, Case{"D2O", 18.01534, 18.010565, 20},
        Case{"13C1", 12.01115, 12.0, 13}, Case{"Tc", 0.0, 96.905, 97}, Case{"", 0.0, 0.0, 0}}) {
    TMolForm F(nullptr);
    F.SetMolFormula(C.Text);
    EXPECT_NEAR(F.ChemMolWgt(), C.Chem, 1e-9) << C.Text;
    EXPECT_NEAR(F.ExactMolWgt(), C.Exact, 1e-9) << C.Text;
    EXPECT_EQ(F.NominalMolWgt(), C.Nominal) << C.Text;
  }
}

}  // namespace
}  // namespace orvchem
