#pragma once
// Mouse messages as the host delivers them to controls, and the shift state that
// mouse events report.

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "framework/component.h"

namespace orvchem {

constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;

// Key flags of a mouse message.
constexpr std::int32_t MK_LBUTTON = 0x01;
constexpr std::int32_t MK_RBUTTON = 0x02;
constexpr std::int32_t MK_SHIFT = 0x04;
constexpr std::int32_t MK_CONTROL = 0x08;
constexpr std::int32_t MK_MBUTTON = 0x10;

enum TShiftStateFlag : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A set of shift-state flags.
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateFlag> Flags) {
    for (TShiftStateFlag F : Flags) Include(F);
  }
  constexpr bool Contains(TShiftStateFlag F) const { return (FBits >> F) & 1u; }
  constexpr void Include(TShiftStateFlag F) { FBits |= static_cast<std::uint8_t>(1u << F); }
  constexpr void Exclude(TShiftStateFlag F) { FBits &= static_cast<std::uint8_t>(~(1u << F)); }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

 private:
  std::uint8_t FBits = 0;
};

// The mouse message record: key flags and the client position as signed 16-bit values.
struct TWMMouse {
  std::uint32_t Msg;
  std::int32_t Keys;
  std::int16_t XPos;
  std::int16_t YPos;
  std::int32_t Result;
};

// The modifier keys and buttons named by a message's key flags. The Alt key and double
// clicks are not among the flags, so ssAlt and ssDouble never appear.
TShiftState KeysToShiftState(std::int32_t Keys);

// The message parameter that carries a position: X in the low word, Y in the high word.
constexpr std::int32_t MakeLParam(int X, int Y) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(Y & 0xFFFF) << 16) |
                                   static_cast<std::uint32_t>(X & 0xFFFF));
}

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

}  // namespace orvchem
