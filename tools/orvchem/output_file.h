#pragma once
// Output files of the tool are written beside their target and renamed into place, so
// that a failed run never leaves half a file.

#include <string>

namespace orvchem::cli {

// Creates an empty temporary file beside Path, with the permissions of any new file, and
// returns its name; raises EInOutError when it cannot.
std::string MakeTempBeside(const std::string& Path);

// Writes Bytes to Path through a temporary file. On failure prints one line naming the
// file and returns the failure exit status; otherwise returns the success status.
int WriteFileAtomically(const std::string& Path, const std::string& Bytes);

}  // namespace orvchem::cli
