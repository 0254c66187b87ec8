/*
 * Tests TMatrix, a one-based grid of doubles addressed as column then row, and CalcPrincComp,
 * which works on a block of such a grid. CalcPrincComp takes the matrix, the first and last
 * column, the first and last row and a mode, and it returns whether it succeeded. It leaves
 * loadings and eigenvalues in shared state, read through GetEigenResult(component, variable) and
 * GetEigenValue(component). Indices outside the result read as 0, and a failed call leaves the
 * earlier result in place.
 */
#include "support/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace orvchem {
namespace {

TEST(Matrix, OneBasedAccessAndOutOfRange) {
  // With nullptr the matrix has no owner, so the unique_ptr alone holds it.
  auto M = std::make_unique<TMatrix>(nullptr);
  M->Resize(3, 2);
  M->SetVal(3, 2, 7.5);
  M->SetVal(1, 1, 1.0);
  // Each pair lies just outside the 3 x 2 grid on one side: column 0 or 4, or row 0 or 3.
  for (auto [Col, Row] : {std::pair{0, 1}, std::pair{4, 1}, std::pair{1, 0}, std::pair{1, 3}}) {
    M->SetVal(Col, Row, 99.0);  // ignored
    EXPECT_EQ(M->GetVal(Col, Row), 0.0);
  }
  EXPECT_EQ(M->GetVal(3, 2), 7.5);
  EXPECT_EQ(M->GetVal(1, 1), 1.0);
  EXPECT_EQ(M->GetVal(2, 1), 0.0);
  // A negative size leaves an empty matrix with zero columns instead of failing.
  M->Resize(-1, 5);
  EXPECT_EQ(M->NrOfColumns(), 0);
  EXPECT_EQ(M->GetVal(1, 1), 0.0);
}

TEST(Matrix, OwnerFreesTheMatrix) {
  TComponent Owner(nullptr);
  // The pointer from new is not kept; Owner is expected to hold the matrix, as its component count
  // shows.
  new TMatrix(&Owner);
  EXPECT_EQ(Owner.ComponentCount(), 1);
}

// Points spread mostly along (2, 1), a little along (-1, 2), none in z; offset far
// from the origin.
std::unique_ptr<TMatrix> Elongated() {
  // Columns are x, y and z, and rows are points. x = 100 + 2a - c and y = 50 + a + 2c put the
  // along-values a on direction (2, 1) and the across-values c on (-1, 2), while z stays at 4.
  auto M = std::make_unique<TMatrix>();
  const double Along[] = {-3, -1, 1, 3, 0, 0};
  const double Across[] = {0, 0, 0, 0, 0.5, -0.5};
  M->Resize(3, 6);
  for (int I = 0; I < 6; ++I) {
    M->SetVal(1, I + 1, 100 + 2 * Along[I] - Across[I]);
    M->SetVal(2, I + 1, 50 + Along[I] + 2 * Across[I]);
    M->SetVal(3, I + 1, 4.0);
  }
  return M;
}

TEST(PrincComp, LargestSpreadComesFirst) {
  auto M = Elongated();
  ASSERT_TRUE(CalcPrincComp(M.get(), 1, 3, 1, 6, 1));
  const double S5 = std::sqrt(5.0);
  // Loadings are unit vectors; the sign is checked through the absolute dot product.
  const double First[] = {2 / S5, 1 / S5, 0};
  const double Second[] = {-1 / S5, 2 / S5, 0};
  const double* Expected[] = {First, Second};
  // The along-values have a sum of squares of 20 against 0.5 for the across-values. Component 1
  // must therefore point along (2, 1)/sqrt 5, and component 2 along (-1, 2)/sqrt 5.
  for (int K = 1; K <= 2; ++K) {
    double Dot = 0;
    for (int J = 1; J <= 3; ++J) Dot += GetEigenResult(K, J) * Expected[K - 1][J - 1];
    EXPECT_NEAR(std::fabs(Dot), 1.0, 1e-9) << K;
  }
  // With no spread in z, the third loading is the z axis and its eigenvalue is zero.
  EXPECT_NEAR(std::fabs(GetEigenResult(3, 3)), 1.0, 1e-9);
  EXPECT_GT(GetEigenValue(1), GetEigenValue(2));
  EXPECT_GT(GetEigenValue(2), GetEigenValue(3));
  EXPECT_NEAR(GetEigenValue(3), 0.0, 1e-12);
  // Component 0, variable 4 and eigenvalue 4 all lie outside a three-variable result and read as
  // 0.
  EXPECT_EQ(GetEigenResult(0, 1), 0.0);
  EXPECT_EQ(GetEigenResult(1, 4), 0.0);
  EXPECT_EQ(GetEigenValue(4), 0.0);
}

TEST(PrincComp, SubBlockUsesOnlyItsColumnsAndRows) {
  auto M = Elongated();
  // Columns 2..3 and rows 2..6 are used, with mode 2.
  ASSERT_TRUE(CalcPrincComp(M.get(), 2, 3, 2, 6, 2));
  EXPECT_EQ(GetEigenResult(1, 3), 0.0);  // only two variables
  EXPECT_NEAR(std::hypot(GetEigenResult(1, 1), GetEigenResult(1, 2)), 1.0, 1e-12);
}

TEST(PrincComp, FailuresKeepThePreviousResult) {
  auto M = Elongated();
  ASSERT_TRUE(CalcPrincComp(M.get(), 1, 3, 1, 6, 1));
  const double Kept = GetEigenResult(1, 1);
  auto WithNaN = Elongated();
  // A single NaN, at column 2, row 3, must make the whole calculation fail.
  WithNaN->SetVal(2, 3, std::numeric_limits<double>::quiet_NaN());
  struct Case {
    TMatrix* Matrix;
    int FirstCol, LastCol, FirstRow, LastRow, Mode;
  };
  for (const Case& C : {Case{M.get(), 1, 3, 1, 1, 1},  // one row
                        Case{M.get(), 1, 4, 1, 6, 1},  // a column outside
                        Case{M.get(), 0, 3, 1, 6, 1},  // column 0
                        Case{M.get(), 1, 3, 1, 7, 1},  // a row outside
                        Case{M.get(), 3, 1, 1, 6, 1},  // empty column range
                        Case{M.get(), 1, 3, 1, 6, 0},  // unknown mode
                        Case{nullptr, 1, 3, 1, 6, 1},  // no matrix
                        Case{WithNaN.get(), 1, 3, 1, 6, 1}}) {
    EXPECT_FALSE(CalcPrincComp(C.Matrix, C.FirstCol, C.LastCol, C.FirstRow, C.LastRow, C.Mode));
    // Every failing case leaves the earlier result readable and unchanged.
    EXPECT_EQ(GetEigenResult(1, 1), Kept);
  }
}

TEST(PrincComp, SignDoesNotDependOnTheSolver) {
  // The entry of largest magnitude of every loading vector is positive.
  auto M = Elongated();
  ASSERT_TRUE(CalcPrincComp(M.get(), 1, 3, 1, 6, 1));
  // For each loading, the entry of largest magnitude is found with its sign and must be positive,
  // which fixes the otherwise arbitrary sign of an eigenvector.
  for (int K = 1; K <= 3; ++K) {
    double Largest = 0;
    for (int J = 1; J <= 3; ++J) {
      if (std::fabs(GetEigenResult(K, J)) > std::fabs(Largest)) Largest = GetEigenResult(K, J);
    }
    EXPECT_GT(Largest, 0.0) << K;
  }
}

}  // namespace
}  // namespace orvchem
