/*
 * Holds a dense matrix addressed by 1-based column and row, stored row by row, and computes
 * principal components of a rectangular block of it. CalcPrincComp copies the block into an Eigen
 * matrix with objects as rows and variables as columns. It centres each column and, in mode 2,
 * also scales it, then decomposes the covariance matrix. The result goes into a per-thread holder
 * that GetEigenResult and GetEigenValue read, so they give zeros until a successful CalcPrincComp
 * has run on the same thread.
 */
#include "support/matrix.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace orvchem {

namespace {

// Loadings has one row per component and Variances one entry per component, in the same order, so
// component K's loading vector and its variance share index K.
struct TPrincCompResult {
  Eigen::MatrixXd Loadings;  // row = component, column = variable
  Eigen::VectorXd Variances;
};

TPrincCompResult& LastResult() {
  // Being thread_local, each thread keeps its own last result; before any success both members are
  // empty, so every range check in the getters fails and they return 0.
  thread_local TPrincCompResult Result;
  return Result;
}

// Flips a vector so that its entry of largest magnitude is positive.
void FixSign(Eigen::Ref<Eigen::VectorXd> V) {
  // Example: (0.6, -0.8) has its largest magnitude at index 1, which is negative, so it becomes
  // (-0.6, 0.8).
  Eigen::Index Largest = 0;
  V.cwiseAbs().maxCoeff(&Largest);
  if (V(Largest) < 0) V = -V;
}

}  // namespace

void TMatrix::Resize(int NCols, int NRows) {
  FNCols = std::max(NCols, 0);
  FNRows = std::max(NRows, 0);
  // assign zeroes every value even when the size is unchanged.
  FData.assign(static_cast<std::size_t>(FNCols) * static_cast<std::size_t>(FNRows), 0.0);
}

double TMatrix::GetVal(int Col, int Row) const {
  if (!InRange(Col, Row)) return 0.0;
  // Row-major index; with 4 columns, (Col 2, Row 3) maps to 2 * 4 + 1 = 9.
  return FData[static_cast<std::size_t>(Row - 1) * FNCols + (Col - 1)];
}

void TMatrix::SetVal(int Col, int Row, double Value) {
  if (!InRange(Col, Row)) return;
  FData[static_cast<std::size_t>(Row - 1) * FNCols + (Col - 1)] = Value;
}

bool CalcPrincComp(TMatrix* Matrix, int FirstCol, int LastCol, int FirstRow, int LastRow,
                   int Mode) {
  if (Matrix == nullptr || (Mode != 1 && Mode != 2)) return false;
  if (FirstCol < 1 || LastCol < FirstCol || LastCol > Matrix->NrOfColumns()) return false;
  // At least two rows are needed because the covariance below divides by NObjs - 1.
  if (FirstRow < 1 || LastRow - FirstRow < 1 || LastRow > Matrix->NrOfRows()) return false;

  const int NVars = LastCol - FirstCol + 1;
  const int NObjs = LastRow - FirstRow + 1;
  Eigen::MatrixXd Data(NObjs, NVars);
  for (int R = 0; R < NObjs; ++R) {
    for (int C = 0; C < NVars; ++C) Data(R, C) = Matrix->GetVal(FirstCol + C, FirstRow + R);
  }
  // A NaN or infinity would spread through the means and the covariance, so such blocks are
  // refused before any result is touched.
  if (!Data.allFinite()) return false;

  Data.rowwise() -= Data.colwise().mean();
  if (Mode == 2) {
    for (int C = 0; C < NVars; ++C) {
      double Norm = Data.col(C).norm();
      // A centred column's norm is sqrt((n - 1) * variance), so this factor brings its variance to
      // 1 and turns Cov into the correlation matrix; a constant column has norm 0 and stays all
      // zeros.
      if (Norm > 0) Data.col(C) *= std::sqrt(NObjs - 1.0) / Norm;
    }
  }
  Eigen::MatrixXd Cov = (Data.transpose() * Data) / (NObjs - 1.0);
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> Solver(Cov);
  if (Solver.info() != Eigen::Success) return false;

  // The solver sorts eigenvalues ascending; components go by decreasing variance.
  TPrincCompResult Result;
  Result.Loadings.resize(NVars, NVars);
  Result.Variances.resize(NVars);
  for (int K = 0; K < NVars; ++K) {
    // Taking columns from the back gives descending eigenvalues. Example: with eigenvalues (0.2,
    // 1.5, 3.1), component 1 gets index 2.
    Eigen::VectorXd V = Solver.eigenvectors().col(NVars - 1 - K);
    FixSign(V);
    Result.Loadings.row(K) = V.transpose();
    Result.Variances(K) = Solver.eigenvalues()(NVars - 1 - K);
  }
  // The stored result is replaced only here, so every early false return leaves the previous
  // result readable.
  LastResult() = std::move(Result);
  return true;
}

double GetEigenResult(int Component, int Variable) {
  const auto& R = LastResult();
  if (Component < 1 || Component > R.Loadings.rows() || Variable < 1 ||
      Variable > R.Loadings.cols()) {
    return 0.0;
  }
  return R.Loadings(Component - 1, Variable - 1);
}

double GetEigenValue(int Component) {
  const auto& R = LastResult();
  if (Component < 1 || Component > R.Variances.size()) return 0.0;
  return R.Variances(Component - 1);
}

}  // namespace orvchem
