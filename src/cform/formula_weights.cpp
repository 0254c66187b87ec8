// Weights of the current formula, summed in entry order.

#include "cdata/elements.h"
#include "cform/molform.h"

namespace orvchem {

// Chemical and exact weights follow the element alone: an isotope's stored mass only
// enters the nominal weight.
double TMolForm::ChemMolWgt() const {
  double Sum = 0.0;
  for (int i = 1; i <= FBFLeng; ++i) Sum += ChemAtWeight(FAtNum[i]) * FAtCnt[i];
  return Sum;
}

double TMolForm::ExactMolWgt() const {
  double Sum = 0.0;
  for (int i = 1; i <= FBFLeng; ++i) Sum += ExactAtWeight(FAtNum[i]) * FAtCnt[i];
  return Sum;
}

int TMolForm::NominalMolWgt() const {
  int Sum = 0;
  for (int i = 1; i <= FBFLeng; ++i) Sum += FAtWgt[i] * FAtCnt[i];
  return Sum;
}

}  // namespace orvchem
