/*
 * Turns mouse key flags into a shift state; for example, MK_SHIFT | MK_LBUTTON (0x05) gives
 * {ssShift, ssLeft}.
 */
#include "framework/mouse.h"

namespace orvchem {

TShiftState KeysToShiftState(std::int32_t Keys) {
  TShiftState S;
  if (Keys & MK_SHIFT) S.Include(ssShift);
  if (Keys & MK_CONTROL) S.Include(ssCtrl);
  if (Keys & MK_LBUTTON) S.Include(ssLeft);
  if (Keys & MK_RBUTTON) S.Include(ssRight);
  if (Keys & MK_MBUTTON) S.Include(ssMiddle);
  return S;
}

}  // namespace orvchem
