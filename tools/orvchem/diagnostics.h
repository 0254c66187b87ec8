#pragma once
// The one way the subcommands report a failure: a single line on standard error,
//   orvchem: <file>: record <n>, line <l>: <message>
// naming as much of the place as is known, and the exit status that goes with it.

#include <string>
#include <string_view>

namespace orvchem::cli {

// Where a failure happened; a part left empty or 0 is not named.
struct Place {
  std::string File;
  int Record = 0;
  int Line = 0;
};

// "<file>: record <n>, line <l>: <message>" without the tool's name.
std::string DiagnosticText(const Place& At, std::string_view Message);

// Prints the line and carries on: for a record that is skipped, say.
void Diagnose(const Place& At, std::string_view Message);

// Prints the line and gives the failure exit status.
int Fail(const Place& At, std::string_view Message);
int Fail(std::string_view Message);

// An input/output error of Path (a framework error code) with the failure exit status.
int FailIO(const std::string& Path, int ErrorCode);

// Prints the line and gives the bad-argument exit status.
int ReportBadArgument(std::string_view Message);

}  // namespace orvchem::cli
