/*
 * Records where the menu was asked for, then lets OnPopup respond.
 */
#include "framework/menus.h"

namespace orvchem {

void TPopupMenu::Popup(int X, int Y) {
  FPopupPoint = {X, Y};
  if (OnPopup) OnPopup(this);
}

}  // namespace orvchem
