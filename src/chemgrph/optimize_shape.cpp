// Shape optimisation: random moves of single atoms, kept when the layout score does not
// get worse.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "chemgrph/chemgraph.h"
#include "framework/random.h"

namespace orvchem {

namespace {

constexpr int IterationsPerAtom = 100;
constexpr double BondWeight = 0.5;
// 2 sin 60 degrees: the distance of the outer atoms of a 120-degree angle of unit bonds.
constexpr double AngleFactor = 1.732;

// The layout score: non-bonded distances count for it, bonds that differ from IdealDist
// and neighbour pairs that differ from the 120-degree distance count against it.
class TShapeScorer {
 public:
  explicit TShapeScorer(std::int32_t IdealDist) : FIdeal(IdealDist) {}

  double Score(const TCTab& Tab) {
    const int N = Tab.NAtoms();
    for (int I = 1; I <= N; ++I) {
      for (int D = 0; D < 3; ++D) FCoords[I][D] = Tab.GetCoords(I, D + 1);
    }
    double S = 0.0;
    for (int I = 1; I <= N; ++I) {
      for (int J = I + 1; J <= N; ++J) {
        if (Tab.CheckConnect(I, J) == 0) {
          S += Dist(I, J);
          continue;
        }
        S -= Penalty(Dist(I, J), FIdeal);
        S -= NeighbourPenalty(Tab, I, J);
        S -= NeighbourPenalty(Tab, J, I);
      }
    }
    return S;
  }

 private:
  static double Penalty(double D, double Wanted) {
    return BondWeight * (D - Wanted) * (D - Wanted);
  }

  // The neighbours k of atom A other than B should lie at the 120-degree distance from B.
  double NeighbourPenalty(const TCTab& Tab, int A, int B) const {
    double S = 0.0;
    const int NBonds = Tab.GetNBonds(A);
    for (int C = 1; C <= NBonds; ++C) {
      const int K = Tab.GetConnTo(A, C);
      if (K != B) S += Penalty(Dist(B, K), AngleFactor * FIdeal);
    }
    return S;
  }

  // A partner index outside the table stands at the origin, as the table reads it.
  double Dist(int A, int B) const {
    const auto& PA = At(A);
    const auto& PB = At(B);
    const double Dx = PA[0] - PB[0], Dy = PA[1] - PB[1], Dz = PA[2] - PB[2];
    return std::sqrt(Dx * Dx + Dy * Dy + Dz * Dz);
  }
  const std::array<double, 3>& At(int AtIx) const {
    static constexpr std::array<double, 3> Origin{};
    return AtIx >= 1 && AtIx <= MaxAtoms ? FCoords[AtIx] : Origin;
  }

  double FIdeal;
  std::array<std::array<double, 3>, MaxAtoms + 1> FCoords{};
};

// One random step in -IdealDist..IdealDist-1, scaled by the move factor. The range is
// held to what the generator takes, so that a huge IdealDist cannot overflow.
double RandomStep(std::int32_t IdealDist, double Factor) {
  const std::int64_t Range =
      std::min<std::int64_t>(2 * std::int64_t{IdealDist}, std::numeric_limits<int>::max());
  return (Random(static_cast<int>(Range)) - static_cast<double>(IdealDist)) * Factor;
}

void MoveRandomAtom(TCTab& Tab, std::int32_t IdealDist, double Factor) {
  const int A = Random(Tab.NAtoms()) + 1;
  const double Dx = RandomStep(IdealDist, Factor);
  const double Dy = RandomStep(IdealDist, Factor);
  Tab.SetCoords(A, 1, static_cast<float>(Tab.GetCoords(A, 1) + Dx));
  Tab.SetCoords(A, 2, static_cast<float>(Tab.GetCoords(A, 2) + Dy));
}

}  // namespace

void TChemGraph::OptimizeMolShape(std::int32_t IdealDist) {
  // A bond length below 0 has no meaning, and the generator takes no negative range.
  if (IdealDist < 0) return;
  TCTab Accepted(nullptr);
  Accepted.CopyFrom(Structure);
  TShapeScorer Scorer(IdealDist);
  double Best = Scorer.Score(*Structure);
  const int Iterations = IterationsPerAtom * Structure->NAtoms();
  for (int I = 1; I <= Iterations; ++I) {
    // Not bounded below: the step shrinks to nothing at iteration 110 and then widens
    // again with the opposite sign, which the symmetric draws do not notice.
    const double Factor = (110 - I) / 100.0;
    MoveRandomAtom(*Structure, IdealDist, Factor);
    if (I % 2 == 0) MoveRandomAtom(*Structure, IdealDist, Factor);
    const double S = Scorer.Score(*Structure);
    if (S >= Best) {
      Best = S;
      Accepted.CopyFrom(Structure);
    } else {
      Structure->CopyFrom(&Accepted);
    }
  }
}

}  // namespace orvchem
