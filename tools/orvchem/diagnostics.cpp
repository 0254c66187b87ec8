#include "diagnostics.h"

#include <iostream>

#include "command.h"
#include "framework/errors.h"
#include "visible_text.h"

namespace orvchem::cli {

std::string DiagnosticText(const Place& At, std::string_view Message) {
  std::string Text = At.File;
  std::string Position;
  if (At.Record > 0) Position = "record " + std::to_string(At.Record);
  if (At.Line > 0) Position += (Position.empty() ? "line " : ", line ") + std::to_string(At.Line);
  if (!Position.empty()) Text += (Text.empty() ? "" : ": ") + Position;
  if (!Text.empty()) Text += ": ";
  Text.append(Message);
  return Text;
}

void Diagnose(const Place& At, std::string_view Message) {
  // One write, so that lines of parallel runs sharing a terminal do not interleave.
  // File names and the record content quoted in a message reach the terminal as visible
  // escapes.
  std::cerr << "orvchem: " + VisibleText(DiagnosticText(At, Message)) + "\n" << std::flush;
}

int Fail(const Place& At, std::string_view Message) {
  Diagnose(At, Message);
  return kExitFailed;
}

int Fail(std::string_view Message) {
  return Fail(Place{}, Message);
}

int FailIO(const std::string& Path, int ErrorCode) {
  return Fail(Place{Path}, IOErrorText(ErrorCode));
}

int ReportBadArgument(std::string_view Message) {
  Diagnose(Place{}, Message);
  return kExitBadArgument;
}

}  // namespace orvchem::cli
