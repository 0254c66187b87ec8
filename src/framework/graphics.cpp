/*
 * Copies pen or brush settings from an object of the same class and hands any other source to
 * TPersistent::Assign; unlike TFont::Assign, neither one notifies a listener.
 */
#include "framework/graphics.h"

namespace orvchem {

void TPen::Assign(TPersistent* Source) {
  auto* P = dynamic_cast<TPen*>(Source);
  if (P == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = P->FColor;
  FMode = P->FMode;
  FStyle = P->FStyle;
  FWidth = P->FWidth;
}

void TBrush::Assign(TPersistent* Source) {
  auto* B = dynamic_cast<TBrush*>(Source);
  if (B == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = B->FColor;
  FStyle = B->FStyle;
}

}  // namespace orvchem
