#pragma once
// Controls: components with a size, visibility and a font that paint themselves.

#include "framework/component.h"
#include "framework/font.h"

namespace orvchem {

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);

  int Width() const { return FWidth; }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  TFont* Font() { return &FFont; }

  // Asks the host to repaint the control later; nothing is drawn now.
  virtual void Invalidate();

  // How often the control was invalidated or painted, so that a caller (or a test) can
  // tell which of the two a change asked for.
  int InvalidateCount() const { return FInvalidateCount; }
  int PaintCount() const { return FPaintCount; }

 protected:
  // Overrides call the inherited Paint first; it records that a paint happened.
  virtual void Paint() { ++FPaintCount; }
  virtual void FontChanged() { Invalidate(); }

 private:
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  TFont FFont;
  int FInvalidateCount = 0;
  int FPaintCount = 0;
};

// A windowless control that draws on its parent's surface.
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

}  // namespace orvchem
