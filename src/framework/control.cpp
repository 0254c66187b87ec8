#include "framework/control.h"

namespace orvchem {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this](TObject*) { FontChanged(); };
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Invalidate();
}

void TControl::Invalidate() {
  ++FInvalidateCount;
  FInvalidated = true;
}

void TControl::Update() {
  if (!FInvalidated) return;
  FInvalidated = false;
  EraseBackground();
  if (FVisible || Designing()) Paint();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

std::int32_t TControl::Perform(std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam) {
  TWMMouse Message{Msg, WParam, static_cast<std::int16_t>(LParam & 0xFFFF),
                   static_cast<std::int16_t>((LParam >> 16) & 0xFFFF), 0};
  Dispatch(Message);
  return Message.Result;
}

void TControl::Dispatch(TWMMouse& Message) {
  if (Message.Msg == WM_MOUSEMOVE) WMMouseMove(Message);
}

void TControl::WMMouseMove(TWMMouse& Message) {
  MouseMove(KeysToShiftState(Message.Keys), Message.XPos, Message.YPos);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

void TGraphicControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  const int OldW = FImage.Width(), OldH = FImage.Height();
  if (OldW == Width() && OldH == Height()) return;
  FImage.SetSize(Width(), Height());
  // Newly uncovered parts show the parent until the control paints them.
  FImage.Fill(Rect(OldW, 0, FImage.Width(), FImage.Height()), FParentBackgroundColor);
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
