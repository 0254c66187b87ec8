/*
 * Tests how mouse messages become control events. Key flags in wParam become a TShiftState, and
 * the position in lParam is read as signed 16-bit coordinates. A subclass can override a message
 * handler and chain to the inherited one. Button messages fire down, up, click, double-click and
 * popup events in a set order. Messages go in through Perform, which returns the message result,
 * or through Dispatch with a TWMMouse record.
 */
#include "framework/mouse.h"

#include <gtest/gtest.h>

#include "framework/control.h"
#include "framework/mouse_recorder.h"

namespace orvchem {
namespace {

TEST(KeysToShiftState, MapsEachKeyFlag) {
  struct Case {
    std::int32_t Keys;
    TShiftState Expected;
  };
  // Each MK flag maps to one state; 0x1F sets all five flags listed above and yields all five
  // states.
  for (const Case& C :
       {Case{0, {}}, Case{MK_LBUTTON, {ssLeft}}, Case{MK_RBUTTON, {ssRight}},
        Case{MK_SHIFT, {ssShift}}, Case{MK_CONTROL, {ssCtrl}}, Case{MK_MBUTTON, {ssMiddle}},
        Case{MK_LBUTTON | MK_SHIFT | MK_CONTROL, {ssLeft, ssShift, ssCtrl}},
        Case{0x1F, {ssLeft, ssRight, ssShift, ssCtrl, ssMiddle}},
        Case{0x60, {}}}) {  // the X buttons name no state
    EXPECT_EQ(KeysToShiftState(C.Keys), C.Expected) << C.Keys;
  }
}

TEST(ShiftState, IsASet) {
  TShiftState S{ssAlt, ssDouble};
  EXPECT_TRUE(S.Contains(ssAlt));
  EXPECT_FALSE(S.Contains(ssShift));
  // Exclude removes one flag at a time, and the set is empty once both are gone.
  S.Exclude(ssAlt);
  S.Exclude(ssDouble);
  EXPECT_TRUE(S.Empty());
}

// One recorded OnMouseMove call.
struct Move {
  TObject* Sender;
  TShiftState Shift;
  int X, Y;
};

TEST(MouseMove, MessageFiresOnMouseMoveWithSignedPositions) {
  TGraphicControl C(nullptr);
  std::vector<Move> Moves;
  C.OnMouseMove = [&Moves](TObject* Sender, TShiftState Shift, int X, int Y) {
    Moves.push_back({Sender, Shift, X, Y});
  };
  C.Perform(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MakeLParam(120, 45));
  C.Perform(WM_MOUSEMOVE, 0, MakeLParam(-3, -70000));  // y wraps to 16 bits: -4464
  C.Perform(0x0201, 0, 0);                             // not a mouse move: ignored
  ASSERT_EQ(Moves.size(), 2u);
  EXPECT_EQ(Moves[0].Sender, &C);
  EXPECT_EQ(Moves[0].Shift, (TShiftState{ssLeft, ssShift}));
  EXPECT_EQ(Moves[0].X, 120);
  EXPECT_EQ(Moves[0].Y, 45);
  EXPECT_EQ(Moves[1].X, -3);
  // The expected Y is derived the same way: the low 16 bits reinterpreted as signed.
  EXPECT_EQ(Moves[1].Y, static_cast<std::int16_t>(-70000 & 0xFFFF));
}

// A control that handles the message itself and then lets the inherited handler run.
class Tracker : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  std::vector<std::string> Calls;

 protected:
  // Runs before the inherited handler, which calls MouseMove, which fires OnMouseMove; the Result
  // set after the chain is what the caller sees.
  void WMMouseMove(TWMMouse& Message) override {
    Calls.push_back("handler");
    TGraphicControl::WMMouseMove(Message);
    Message.Result = 7;
  }
  void MouseMove(TShiftState Shift, int X, int Y) override {
    Calls.push_back("MouseMove");
    TGraphicControl::MouseMove(Shift, X, Y);
  }
};

TEST(MouseMove, OverriddenHandlerRunsAndCanCallTheInheritedOne) {
  Tracker T(nullptr);
  int Fired = 0;
  T.OnMouseMove = [&Fired](TObject*, TShiftState, int, int) { ++Fired; };
  TWMMouse Message{WM_MOUSEMOVE, MK_RBUTTON, 4, 5, 0};
  T.Dispatch(Message);
  EXPECT_EQ(Message.Result, 7);
  EXPECT_EQ(T.Calls, (std::vector<std::string>{"handler", "MouseMove"}));
  EXPECT_EQ(Fired, 1);
  // Perform builds its own message and returns the handler's Result of 7.
  EXPECT_EQ(T.Perform(WM_MOUSEMOVE, 0, 0), 7);
}

TEST(MouseButtons, MessagesFireDownUpClickInTheHostsOrder) {
  TGraphicControl C(nullptr);
  C.SetBounds(0, 0, 50, 40);
  MouseRecorder R;
  R.Attach(&C);
  // A double click: press, release, the double-click message in place of the second
  // press, release.
  C.Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakeLParam(10, 12));
  // The shift state reflects the keys at each message, so this release no longer has Left; click
  // follows the up event.
  C.Perform(WM_LBUTTONUP, MK_SHIFT, MakeLParam(11, 12));
  // A double-click message is reported as a down with Double followed by dblclick, and the release
  // after it gives no click.
  C.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(11, 13));
  C.Perform(WM_LBUTTONUP, 0, MakeLParam(11, 13));
  EXPECT_EQ(R.Events,
            (std::vector<std::string>{"down left+Shift+Left 10,12", "up left+Shift 11,12", "click",
                                      "down left+Left+Double 11,13", "dblclick", "up left 11,13"}));
}

TEST(MouseButtons, ClickNeedsTheLeftButtonToGoDownAndUpOnTheControl) {
  TGraphicControl C(nullptr);
  C.SetBounds(0, 0, 50, 40);
  MouseRecorder R;
  R.Attach(&C);
  C.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
  // X = 50 is outside a control 50 wide, whose columns run from 0 to 49.
  C.Perform(WM_LBUTTONUP, 0, MakeLParam(50, 5));  // released outside: no click
  C.Perform(WM_LBUTTONUP, 0, MakeLParam(5, 5));   // no press before it: no click
  // A negative X reaches the handler unchanged.
  C.Perform(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MakeLParam(-1, 3));
  C.Perform(WM_RBUTTONUP, MK_CONTROL, MakeLParam(-1, 3));
  // This gives a down with Middle and Double but no dblclick event.
  C.Perform(WM_MBUTTONDBLCLK, MK_MBUTTON, MakeLParam(2, 2));  // only the left one double-clicks
  EXPECT_EQ(R.Events, (std::vector<std::string>{"down left+Left 5,5", "up left 50,5", "up left 5,5",
                                                "down right+Ctrl+Right -1,3", "up right+Ctrl -1,3",
                                                "down middle+Middle+Double 2,2"}));
}

TEST(MouseButtons, RightButtonUpPopsUpTheMenu) {
  TGraphicControl C(nullptr);
  C.SetBounds(0, 0, 50, 40);
  TPopupMenu Menu(nullptr);
  std::vector<std::string> Order;
  C.OnMouseUp = [&Order](TObject*, TMouseButton, TShiftState, int, int) { Order.push_back("up"); };
  Menu.OnPopup = [&Order](TObject*) { Order.push_back("popup"); };
  C.SetPopupMenu(&Menu);
  C.Perform(WM_LBUTTONUP, 0, MakeLParam(3, 4));
  // A left release only fires OnMouseUp; a right release fires OnMouseUp, then pops the menu with
  // the control and the point.
  C.Perform(WM_RBUTTONUP, 0, MakeLParam(7, 8));
  EXPECT_EQ(Order, (std::vector<std::string>{"up", "up", "popup"}));
  EXPECT_EQ(Menu.PopupComponent(), &C);
  EXPECT_EQ(Menu.PopupPoint(), (TPoint{7, 8}));
  Menu.SetAutoPopup(false);
  // With AutoPopup off only the up event is added, giving four entries.
  C.Perform(WM_RBUTTONUP, 0, MakeLParam(7, 8));
  EXPECT_EQ(Order.size(), 4u);
}

}  // namespace
}  // namespace orvchem
