// Fine isotope structure by repeated convolution, one atom at a time, then centroiding.

#include "cform/isotope_pattern.h"

#include <algorithm>
#include <cstdlib>

#include "cdata/elements.h"
#include "cform/formula_masses.h"
#include "cform/isotopes.h"

namespace orvchem {
namespace {

struct Peak {
  double Mass;
  double Probability;
};

// Fine peaks are pruned as the convolution grows, atom by atom, so that time and memory stay
// bounded whatever the formula (twenty tin atoms have millions of isotopologues): peaks much
// closer than the instrument's width are merged into their mass-weighted mean, and peaks far
// below the threshold are dropped. The centroids the pattern shows do not move beyond
// rounding. Without a width (resolution 0) the finest structure is kept up to a number of
// peaks, of which the tallest stay.
constexpr double MergeGap = 1e-9;
constexpr double WidthShare = 1.0 / 32.0;
constexpr double PruneBelow = 1e-12;
constexpr double ThresholdShare = 1e-4;
constexpr std::size_t MaxFinePeaks = std::size_t{1} << 16;

struct Pruning {
  double Resolution;
  double Below;  // share of the tallest fine peak

  double Gap(double Mass) const {
    return Resolution > 0.0 ? std::max(MergeGap, Mass / Resolution * WidthShare) : MergeGap;
  }
};

std::vector<Peak> AtomDistribution(std::int32_t AtNum, std::int32_t Mass) {
  std::vector<Peak> Atom;
  if (Mass == IntAtWeight(AtNum))
    for (const TIsotope& I : IsotopesOf(AtNum))
      if (I.Abundance > 0.0) Atom.push_back({I.Mass, I.Abundance});
  if (Atom.empty()) Atom.push_back({EntryExactMass(AtNum, Mass), 1.0});
  return Atom;
}

bool ByMass(const Peak& A, const Peak& B) {
  return A.Mass < B.Mass;
}

// Sorts by mass, merges peaks closer than the gap and drops the negligible ones.
void Tidy(std::vector<Peak>& Peaks, const Pruning& Prune) {
  std::sort(Peaks.begin(), Peaks.end(), ByMass);
  std::vector<Peak> Out;
  Out.reserve(Peaks.size());
  double Top = 0.0;
  for (const Peak& P : Peaks) {
    if (!Out.empty() && P.Mass - Out.back().Mass < Prune.Gap(P.Mass)) {
      Peak& Last = Out.back();
      const double Sum = Last.Probability + P.Probability;
      Last.Mass = (Last.Mass * Last.Probability + P.Mass * P.Probability) / Sum;
      Last.Probability = Sum;
    } else {
      Out.push_back(P);
    }
    Top = std::max(Top, Out.back().Probability);
  }
  std::erase_if(Out, [&](const Peak& P) { return P.Probability < Top * Prune.Below; });
  if (Out.size() > MaxFinePeaks) {
    std::nth_element(Out.begin(), Out.begin() + MaxFinePeaks, Out.end(),
                     [](const Peak& A, const Peak& B) { return A.Probability > B.Probability; });
    Out.resize(MaxFinePeaks);
    std::sort(Out.begin(), Out.end(), ByMass);
  }
  Peaks.swap(Out);
}

std::vector<Peak> Convolve(const std::vector<Peak>& A, const std::vector<Peak>& B,
                           const Pruning& Prune) {
  std::vector<Peak> Out;
  Out.reserve(A.size() * B.size());
  for (const Peak& X : A)
    for (const Peak& Y : B) Out.push_back({X.Mass + Y.Mass, X.Probability * Y.Probability});
  Tidy(Out, Prune);
  return Out;
}

}  // namespace

std::vector<TIsotopePeak> IsotopePattern(const TFormulaRec& F, std::int32_t Charge,
                                         double Resolution, double Threshold) {
  const Pruning Prune{Resolution, std::max(PruneBelow, Threshold * ThresholdShare)};
  std::vector<Peak> Fine{{0.0, 1.0}};
  for (int i = 1; i <= F.FLeng; ++i) {
    const std::vector<Peak> Atom = AtomDistribution(F.AtNum[i], F.AtWgt[i]);
    for (int n = 0; n < F.AtCnt[i]; ++n) Fine = Convolve(Fine, Atom, Prune);
  }

  // A fine peak closer than the peak width at its mass to the one before it joins that
  // one's centroid.
  std::vector<Peak> Centroids;
  double Previous = 0.0;
  for (const Peak& P : Fine) {
    const double Width = Resolution > 0.0 ? P.Mass / Resolution : 0.0;
    const bool Joins = !Centroids.empty() && P.Mass - Previous < Width;
    Previous = P.Mass;
    if (Joins) {
      Peak& Last = Centroids.back();
      const double Sum = Last.Probability + P.Probability;
      Last.Mass = (Last.Mass * Last.Probability + P.Mass * P.Probability) / Sum;
      Last.Probability = Sum;
    } else {
      Centroids.push_back(P);
    }
  }
  double Top = 0.0;
  for (const Peak& P : Centroids) Top = std::max(Top, P.Probability);
  std::vector<TIsotopePeak> Pattern;
  for (const Peak& P : Centroids)
    if (Top > 0.0 && P.Probability / Top >= Threshold)
      Pattern.push_back({IonMz(P.Mass, Charge), P.Probability / Top});
  return Pattern;
}

}  // namespace orvchem
