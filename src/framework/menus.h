#pragma once
// The pop-up menu a control shows on a right click. The framework stand-in holds no items:
// the host draws the menu in OnPopup, where PopupComponent names the control clicked and
// PopupPoint the click in that control's client coordinates.

#include "framework/component.h"
#include "framework/graphics.h"

namespace orvchem {

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

  // Whether a right click on a control pops the menu up by itself (the default).
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }

  // Records the point and fires OnPopup.
  void Popup(int X, int Y);
  TPoint PopupPoint() const { return FPopupPoint; }
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

  TNotifyEvent OnPopup;

 private:
  bool FAutoPopup = true;
  TPoint FPopupPoint{0, 0};
  TComponent* FPopupComponent = nullptr;
};

}  // namespace orvchem
