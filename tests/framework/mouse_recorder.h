#pragma once
// Records the mouse events a control fires, one line each, so that a test can compare the
// order and the arguments with what the messages should give.

#include <string>
#include <vector>

#include "framework/control.h"

namespace orvchem {

inline std::string ShiftText(TShiftState S) {
  std::string T;
  const char* Names[] = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle", "Double"};
  for (int F = ssShift; F <= ssDouble; ++F)
    if (S.Contains(static_cast<TShiftStateFlag>(F))) T += std::string("+") + Names[F];
  return T;
}

inline std::string ButtonText(TMouseButton B) {
  return B == mbLeft ? "left" : B == mbRight ? "right" : "middle";
}

struct MouseRecorder {
  std::vector<std::string> Events;

  void Attach(TControl* C) {
    C->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
      Events.push_back("down " + ButtonText(B) + ShiftText(S) + " " + std::to_string(X) + "," +
                       std::to_string(Y));
    };
    C->OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
      Events.push_back("up " + ButtonText(B) + ShiftText(S) + " " + std::to_string(X) + "," +
                       std::to_string(Y));
    };
    C->OnClick = [this](TObject*) { Events.push_back("click"); };
    C->OnDblClick = [this](TObject*) { Events.push_back("dblclick"); };
  }
};

}  // namespace orvchem
