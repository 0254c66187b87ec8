#include "framework/font.h"

namespace orvchem {

void TFont::Assign(TPersistent* Source) {
  auto* F = dynamic_cast<TFont*>(Source);
  if (F == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  FName = F->FName;
  FSize = F->FSize;
  FStyle = F->FStyle;
  FColor = F->FColor;
  if (OnChange) OnChange(this);
}

}  // namespace orvchem
