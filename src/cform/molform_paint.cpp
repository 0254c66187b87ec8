#include "cform/molform.h"

namespace orvchem {

// Drawing the formula is not implemented yet; the control only records the request.
void TMolForm::Paint() {
  TGraphicControl::Paint();
}

}  // namespace orvchem
