#pragma once
// Controls: components with a size, visibility and a font that paint themselves, take
// mouse messages, and (graphic controls) draw on their area of the parent window.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/bitmap.h"
#include "framework/component.h"
#include "framework/font.h"
#include "framework/menus.h"
#include "framework/mouse.h"

namespace orvchem {

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// Where a control places itself in its parent: nowhere in particular, along one side
// (taking the parent's width or height), or over what the other aligned controls leave.
enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The largest width or height a control takes, and the largest font size (points, either
// sign) it draws with: larger values are cut to these. A repaint of a control then draws
// on bitmaps of a bounded size, whatever a host or a property text asks for.
constexpr int MaxControlExtent = 4096;
constexpr int MaxControlFontSize = 512;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  int Width() const { return FWidth; }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  int Left() const { return FLeft; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  int Top() const { return FTop; }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  // Widths and heights are cut to 0..MaxControlExtent.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  // The control's font; sizes are cut to -MaxControlFontSize..MaxControlFontSize.
  TFont* Font() { return &FFont; }

  // The control whose area holds this one (none by default). A parent hands its font and
  // its ShowHint to the children that follow it, and lays out the aligned ones.
  TControl* Parent() const { return FParent; }
  void SetParent(TControl* Value);
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(static_cast<std::size_t>(Index)); }

  // Following the parent's font; setting the font directly ends it.
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  // Hints: the text a host shows beside the pointer while it rests on the control, when
  // ShowHint is on. With ParentShowHint (the default) ShowHint follows the parent's;
  // setting ShowHint ends that.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);

  // The menu a right click pops up; the control does not own it, and whoever frees the
  // menu first sets this back to none.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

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

  // Mouse events, in the order the messages fire them: OnMouseDown, OnMouseUp, then
  // OnClick when the left button went down and came up on the control. A double click
  // arrives in place of the second button-down: OnMouseDown (with ssDouble), then
  // OnDblClick, and its button-up fires no OnClick.
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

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
  // Fire OnMouseDown, OnMouseUp, OnClick and OnDblClick.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Click();
  virtual void DblClick();

 private:
  void ButtonDown(const TWMMouse& Message, TMouseButton Button, bool Double);
  void ButtonUp(const TWMMouse& Message, TMouseButton Button);
  void OwnFontChanged();
  void AdoptParentFont();
  void AdoptParentShowHint();
  // Places the aligned children: sides first in the order they were added, then the
  // client-aligned ones over what is left.
  void AlignControls();

  TControl* FParent = nullptr;
  std::vector<TControl*> FControls;
  bool FParentFont = true;
  bool FAdoptingFont = false;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TAlign FAlign = alNone;
  TPopupMenu* FPopupMenu = nullptr;
  bool FClicked = false;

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
