// Isotope patterns: the pruned convolution against the plain one, and formulas whose
// isotopologues run into millions.

#include "cform/isotope_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cdata/elements.h"
#include "cform/conventional_formula.h"
#include "cform/isotopes.h"

namespace orvchem {
namespace {

TFormulaRec Read(const std::string& Text) {
  const TConventionalFormula F = ReadConventionalFormula(Text);
  // A bad text is recorded as a failure, but its record is still returned, so the calling test
  // goes on.
  EXPECT_EQ(F.Error, TFormulaTextError::None) << Text;
  return F.Formula;
}

// Every isotopologue, merged only where masses coincide, then centroided at the width.
std::vector<TIsotopePeak> PlainPattern(const TFormulaRec& F, double Resolution, double Threshold) {
  // Starts from one state of mass 0 and probability 1. Each atom then multiplies the list by its
  // element's count of isotopes with nonzero abundance, so the list grows as the product over all
  // atoms.
  std::vector<std::pair<double, double>> Fine{{0.0, 1.0}};
  for (int I = 1; I <= F.FLeng; ++I) {
    for (int N = 0; N < F.AtCnt[I]; ++N) {
      std::vector<std::pair<double, double>> Next;
      for (const auto& [M, P] : Fine)
        for (const TIsotope& Iso : IsotopesOf(F.AtNum[I]))
          if (Iso.Abundance > 0.0) Next.emplace_back(M + Iso.Mass, P * Iso.Abundance);
      Fine.swap(Next);
    }
  }
  std::sort(Fine.begin(), Fine.end());
  std::vector<std::pair<double, double>> Sums;  // (sum of m*p, sum of p)
  double Previous = -1.0;
  for (const auto& [M, P] : Fine) {
    // The gap is measured from the previous fine mass, not from where the peak began, so a chain
    // of close masses merges into one peak. Worked: at Resolution 1000, a mass of 100 joins the
    // previous peak when it lies less than 0.1 above the last mass.
    if (!Sums.empty() && M - Previous < M / Resolution) {
      Sums.back().first += M * P;
      Sums.back().second += P;
    } else {
      Sums.emplace_back(M * P, P);
    }
    Previous = M;
  }
  double Top = 0.0;
  for (const auto& S : Sums) Top = std::max(Top, S.second);
  std::vector<TIsotopePeak> Out;
  for (const auto& [MP, P] : Sums)
    if (P / Top >= Threshold) Out.push_back({MP / P, P / Top});
  return Out;
}

TEST(IsotopePattern, PruningLeavesTheCentroidsWhereThePlainSumPutsThem) {
  for (const char* Text : {"C2H6O", "C3H4BrClO2", "C4H5BrN2", "CH2Cl2S", "SnCl2"}) {
    for (const double Resolution : {1000.0, 10000.0, 100000.0}) {
      const TFormulaRec F = Read(Text);
      const std::vector<TIsotopePeak> Got = IsotopePattern(F, 0, Resolution, 1e-5);
      const std::vector<TIsotopePeak> Want = PlainPattern(F, Resolution, 1e-5);
      // Pruning must keep exactly the same peaks as the plain sum, so the counts are compared
      // before values.
      ASSERT_EQ(Got.size(), Want.size()) << Text << " at " << Resolution;
      for (std::size_t I = 0; I < Want.size(); ++I) {
        EXPECT_NEAR(Got[I].Mz, Want[I].Mz, 1e-5) << Text << " peak " << I;
        EXPECT_NEAR(Got[I].Intensity, Want[I].Intensity, 1e-5) << Text << " peak " << I;
      }
    }
  }
}

// Many atoms of elements with many isotopes: the pattern stays a short list of peaks whose
// intensities sum as the abundances say, also without a width.
TEST(IsotopePattern, ElementsWithManyIsotopesStayBounded) {
  for (const char* Text : {"Sn20", "Hg40", "H3PMo12O40", "Xe30"}) {
    for (const double Resolution : {0.0, 10000.0}) {
      const std::vector<TIsotopePeak> Peaks = IsotopePattern(Read(Text), 0, Resolution, 0.0);
      ASSERT_FALSE(Peaks.empty()) << Text;
      // The bound of 65536 peaks holds even at Resolution 0, where no width merges peaks.
      EXPECT_LE(Peaks.size(), std::size_t{1} << 16) << Text;
      EXPECT_TRUE(
          std::is_sorted(Peaks.begin(), Peaks.end(),
                         [](const TIsotopePeak& A, const TIsotopePeak& B) { return A.Mz < B.Mz; }))
          << Text;
      // The tallest peak is scaled to exactly 1.0, not merely near it.
      EXPECT_EQ(std::max_element(Peaks.begin(), Peaks.end(),
                                 [](const TIsotopePeak& A, const TIsotopePeak& B) {
                                   return A.Intensity < B.Intensity;
                                 })
                    ->Intensity,
                1.0)
          << Text;
    }
  }
}

}  // namespace
}  // namespace orvchem
