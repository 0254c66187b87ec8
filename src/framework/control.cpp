/*
 * Implements controls: layout and alignment, font and ShowHint inheritance from the parent,
 * invalidation and painting, and mouse message dispatch. Changes to bounds, font and ShowHint flow
 * down the parent chain. Each child that follows its parent adopts the new value, and a change of
 * size re-aligns the control's children. Perform unpacks a raw message and Dispatch routes it to
 * ButtonDown, ButtonUp or WMMouseMove, which fire the events. Graphic controls keep a bitmap the
 * size of the control and refill uncovered or erased areas with the parent's background colour.
 */
#include "framework/control.h"

#include <algorithm>

namespace orvchem {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Every change to FFont, including one copied from the parent, comes through OwnFontChanged.
  FFont.OnChange = [this](TObject*) { OwnFontChanged(); };
}

TControl::~TControl() {
  SetParent(nullptr);
  // Children are not deleted here; they are only left without a parent.
  for (TControl* Child : FControls) Child->FParent = nullptr;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::clamp(AWidth, 0, MaxControlExtent);
  AHeight = std::clamp(AHeight, 0, MaxControlExtent);
  // A call that changes nothing after clamping returns without invalidating. For example, a width
  // of 5000 on a control already 4096 wide changes nothing.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  // A new size changes the area left for the aligned children, so they are placed again.
  AlignControls();
}

void TControl::SetParent(TControl* Value) {
  if (Value == FParent) return;
  // A control cannot lie inside itself or inside one of its own children.
  for (TControl* P = Value; P != nullptr; P = P->FParent)
    if (P == this) return;
  if (FParent != nullptr) {
    auto& Siblings = FParent->FControls;
    Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    // The remaining siblings are re-aligned into the space this control leaves.
    FParent->AlignControls();
  }
  FParent = Value;
  if (FParent == nullptr) return;
  FParent->FControls.push_back(this);
  if (FParentFont) AdoptParentFont();
  if (FParentShowHint) AdoptParentShowHint();
  FParent->AlignControls();
  Invalidate();
}

void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  if (Value) AdoptParentFont();
}

void TControl::OwnFontChanged() {
  const int Size = FFont.Size();
  const int Allowed = std::clamp(Size, -MaxControlFontSize, MaxControlFontSize);
  // The nested change notification does the rest.
  if (Allowed != Size) return FFont.SetSize(Allowed);
  // FAdoptingFont tells a copy from the parent apart from a direct change; only a direct change
  // ends ParentFont.
  if (!FAdoptingFont) FParentFont = false;
  FontChanged();
  for (TControl* Child : FControls)
    if (Child->FParentFont) Child->AdoptParentFont();
}

void TControl::AdoptParentFont() {
  if (FParent == nullptr) return;
  FAdoptingFont = true;
  FFont.Assign(&FParent->FFont);
  FAdoptingFont = false;
}

void TControl::SetShowHint(bool Value) {
  // A direct set ends following the parent even when the value is unchanged.
  FParentShowHint = false;
  if (Value == FShowHint) return;
  FShowHint = Value;
  for (TControl* Child : FControls)
    if (Child->FParentShowHint) Child->AdoptParentShowHint();
}

void TControl::SetParentShowHint(bool Value) {
  FParentShowHint = Value;
  if (Value) AdoptParentShowHint();
}

void TControl::AdoptParentShowHint() {
  if (FParent == nullptr) return;
  FShowHint = FParent->FShowHint;
  // Children that follow are updated even when the value did not change.
  for (TControl* Child : FControls)
    if (Child->FParentShowHint) Child->AdoptParentShowHint();
}

void TControl::SetAlign(TAlign Value) {
  // Values above alClient are ignored.
  if (Value > alClient || Value == FAlign) return;
  FAlign = Value;
  if (FParent != nullptr) FParent->AlignControls();
}

void TControl::AlignControls() {
  // L, T, R and B bound the area not yet taken. For example, in a 100x50 parent, an alTop child 10
  // high gets (0,0,100,10), then an alLeft child 20 wide gets (0,10,20,40), and an alClient child
  // gets (20,10,80,40).
  int L = 0, T = 0, R = FWidth, B = FHeight;
  for (TAlign Kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* C : FControls) {
      if (C->FAlign != Kind) continue;
      // Clamped so that sides that overlap give an empty size, not a negative one.
      const int W = std::max(0, R - L), H = std::max(0, B - T);
      switch (Kind) {
        case alTop:
          C->SetBounds(L, T, W, C->FHeight);
          T += C->FHeight;
          break;
        case alBottom:
          C->SetBounds(L, B - C->FHeight, W, C->FHeight);
          B -= C->FHeight;
          break;
        case alLeft:
          C->SetBounds(L, T, C->FWidth, H);
          L += C->FWidth;
          break;
        case alRight:
          C->SetBounds(R - C->FWidth, T, C->FWidth, H);
          R -= C->FWidth;
          break;
        default:
          C->SetBounds(L, T, W, H);
          break;
      }
    }
  }
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Invalidate();
}

void TControl::Invalidate() {
  // The count grows on every call, even when an invalidation is already waiting.
  ++FInvalidateCount;
  FInvalidated = true;
}

void TControl::Update() {
  if (!FInvalidated) return;
  FInvalidated = false;
  // The background is erased even for a hidden control; only painting depends on visibility.
  EraseBackground();
  if (FVisible || Designing()) Paint();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

std::int32_t TControl::Perform(std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam) {
  // WParam becomes the key flags. The low and high halves of LParam become X and Y as signed
  // 16-bit values, so 0xFFFF0005 gives X 5 and Y -1. The result starts at 0.
  TWMMouse Message{Msg, WParam, static_cast<std::int16_t>(LParam & 0xFFFF),
                   static_cast<std::int16_t>((LParam >> 16) & 0xFFFF), 0};
  Dispatch(Message);
  return Message.Result;
}

void TControl::Dispatch(TWMMouse& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      WMMouseMove(Message);
      break;
    case WM_LBUTTONDOWN:
      ButtonDown(Message, mbLeft, false);
      break;
    case WM_RBUTTONDOWN:
      ButtonDown(Message, mbRight, false);
      break;
    case WM_MBUTTONDOWN:
      ButtonDown(Message, mbMiddle, false);
      break;
    case WM_LBUTTONDBLCLK:
      ButtonDown(Message, mbLeft, true);
      break;
    case WM_RBUTTONDBLCLK:
      ButtonDown(Message, mbRight, true);
      break;
    case WM_MBUTTONDBLCLK:
      ButtonDown(Message, mbMiddle, true);
      break;
    case WM_LBUTTONUP:
      ButtonUp(Message, mbLeft);
      break;
    case WM_RBUTTONUP:
      ButtonUp(Message, mbRight);
      break;
    case WM_MBUTTONUP:
      ButtonUp(Message, mbMiddle);
      break;
    default:
      break;
  }
}

void TControl::ButtonDown(const TWMMouse& Message, TMouseButton Button, bool Double) {
  TShiftState Shift = KeysToShiftState(Message.Keys);
  if (Double) Shift.Include(ssDouble);
  // Only a single left press starts a click; the press of a double click does not.
  if (Button == mbLeft) FClicked = !Double;
  MouseDown(Button, Shift, Message.XPos, Message.YPos);
  // OnDblClick fires after OnMouseDown for the same message.
  if (Double && Button == mbLeft) DblClick();
}

void TControl::ButtonUp(const TWMMouse& Message, TMouseButton Button) {
  const int X = Message.XPos, Y = Message.YPos;
  MouseUp(Button, KeysToShiftState(Message.Keys), X, Y);
  // A pending click is cleared on any left release, but Click fires only when X is in 0..Width-1
  // and Y is in 0..Height-1.
  if (Button == mbLeft && FClicked) {
    FClicked = false;
    if (X >= 0 && X < FWidth && Y >= 0 && Y < FHeight) Click();
  }
  if (Button == mbRight && FPopupMenu != nullptr && FPopupMenu->AutoPopup()) {
    // The control is recorded as the popup component before the menu opens at the release point.
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(X, Y);
  }
}

void TControl::WMMouseMove(TWMMouse& Message) {
  MouseMove(KeysToShiftState(Message.Keys), Message.XPos, Message.YPos);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

void TGraphicControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  const int OldW = FImage.Width(), OldH = FImage.Height();
  // Width() and Height() have already been clamped by the base SetBounds.
  if (OldW == Width() && OldH == Height()) return;
  FImage.SetSize(Width(), Height());
  // Newly uncovered parts show the parent until the control paints them.
  FImage.Fill(Rect(OldW, 0, FImage.Width(), FImage.Height()), FParentBackgroundColor);
  // When growing from 10x10 to 20x15, the first fill covers (10,0,20,15) and this one covers
  // (0,10,10,15), so together they cover the new area.
  FImage.Fill(Rect(0, OldH, OldW, FImage.Height()), FParentBackgroundColor);
}

void TGraphicControl::SetParentBackgroundColor(TColor Value) {
  if (Value == FParentBackgroundColor) return;
  FParentBackgroundColor = Value;
  Invalidate();
}

void TGraphicControl::EraseBackground() {
  FImage.Fill(Rect(0, 0, FImage.Width(), FImage.Height()), FParentBackgroundColor);
}

}  // namespace orvchem
