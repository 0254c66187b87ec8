#pragma once
// Controls: components with a size, visibility and a font that paint themselves, take
// mouse messages, and (graphic controls) draw on their area of the parent window.

#include <cstdint>

#include "framework/bitmap.h"
#include "framework/component.h"
#include "framework/font.h"
#include "framework/mouse.h"

namespace orvchem {

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);

  int Width() const { return FWidth; }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  int Left() const { return FLeft; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  int Top() const { return FTop; }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  TFont* Font() { return &FFont; }

  // Asks the host to repaint the control later; nothing is drawn now.
  virtual void Invalidate();
  // Whether an invalidation waits for the host to process it.
  bool Invalidated() const { return FInvalidated; }
  // Processes a waiting invalidation as the host does: the parent redraws the control's
  // area, then the control paints (when visible or being designed).
  void Update();
  // Invalidates and processes the invalidation at once.
  void Repaint();

  // How often the control was invalidated or painted, so that a caller (or a test) can
  // tell which of the two a change asked for.
  int InvalidateCount() const { return FInvalidateCount; }
  int PaintCount() const { return FPaintCount; }

  // Delivers a message to the control as the host's window procedure does; returns the
  // message's result. Mouse messages carry the key flags in WParam and the position in
  // LParam (see MakeLParam); other messages are ignored.
  std::int32_t Perform(std::uint32_t Msg, std::int32_t WParam, std::int32_t LParam);
  void Dispatch(TWMMouse& Message);

  TMouseMoveEvent OnMouseMove;

 protected:
  // Overrides call the inherited Paint first; it records that a paint happened.
  virtual void Paint() { ++FPaintCount; }
  virtual void FontChanged() { Invalidate(); }
  // Redraws what lies behind the control before an invalidated control paints.
  virtual void EraseBackground() {}

  // The mouse-move message; the inherited form reports it through MouseMove.
  virtual void WMMouseMove(TWMMouse& Message);
  // Fires OnMouseMove.
  virtual void MouseMove(TShiftState Shift, int X, int Y);

 private:
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  bool FInvalidated = false;
  TFont FFont;
  int FInvalidateCount = 0;
  int FPaintCount = 0;
};

// A windowless control that draws on its parent's surface. Its canvas draws on a
// pixel image that stands for the control's area of the parent window; the host reads
// that image to show it (or a test to check it).
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TCanvas* Canvas() { return FImage.Canvas(); }
  // The control's area of the parent window as last drawn.
  TBitmap* Image() { return &FImage; }

  // The colour of the parent window behind the control, which shows wherever the
  // control draws nothing (a transparent control); the button face colour by default.
  TColor ParentBackgroundColor() const { return FParentBackgroundColor; }
  void SetParentBackgroundColor(TColor Value);

 protected:
  void EraseBackground() override;

 private:
  TColor FParentBackgroundColor = clBtnFace;
  TBitmap FImage;
};

}  // namespace orvchem
