#pragma once
// The framework's input/output error: raised by text files, file streams and the
// support library's file routines, carrying the runtime's numeric error code.

#include <stdexcept>
#include <string>

namespace orvchem {

// Error codes as the runtime numbers them.
constexpr int ioFileNotFound = 2;
constexpr int ioPathNotFound = 3;
constexpr int ioTooManyOpenFiles = 4;
constexpr int ioAccessDenied = 5;
constexpr int ioDiskReadError = 100;
constexpr int ioDiskWriteError = 101;
constexpr int ioFileNotAssigned = 102;
constexpr int ioFileNotOpen = 103;
constexpr int ioNotOpenForInput = 104;
constexpr int ioNotOpenForOutput = 105;
constexpr int ioInvalidNumericFormat = 106;

class EInOutError : public std::runtime_error {
 public:
  // The message is the code's text, followed by the file name when one is given.
  explicit EInOutError(int Code, const std::string& FileName = {});

  int ErrorCode;
};

// The text of an error code ("File not found", "Invalid numeric format", ...).
const char* IOErrorText(int Code);

// Maps an operating-system error number (errno) to the runtime's code.
int IOErrorCodeFromErrno(int Err, bool Writing);

}  // namespace orvchem
