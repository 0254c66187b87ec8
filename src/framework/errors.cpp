/*
 * Turns the runtime's numeric I/O error codes into message text and builds EInOutError from a code
 * and an optional file name. It also maps operating-system errno values onto those codes. Any
 * errno it does not list falls back to a disk read or write error, chosen by the direction of the
 * failed operation.
 */
#include "framework/errors.h"

#include <cerrno>

namespace orvchem {

namespace {

// For example, code 2 with "a.txt" gives "File not found: a.txt"; an empty name leaves the bare
// text.
std::string ComposeMessage(int Code, const std::string& FileName) {
  std::string Message = IOErrorText(Code);
  if (!FileName.empty()) Message += ": " + FileName;
  return Message;
}

}  // namespace

EInOutError::EInOutError(int Code, const std::string& FileName)
    : std::runtime_error(ComposeMessage(Code, FileName)), ErrorCode(Code) {}

const char* IOErrorText(int Code) {
  switch (Code) {
    case ioFileNotFound:
      return "File not found";
    case ioPathNotFound:
      return "Path not found";
    case ioTooManyOpenFiles:
      return "Too many open files";
    case ioAccessDenied:
      return "File access denied";
    case ioDiskReadError:
      return "Disk read error";
    case ioDiskWriteError:
      return "Disk write error";
    case ioFileNotAssigned:
      return "File not assigned";
    case ioFileNotOpen:
      return "File not open";
    case ioNotOpenForInput:
      return "File not open for input";
    case ioNotOpenForOutput:
      return "File not open for output";
    case ioInvalidNumericFormat:
      return "Invalid numeric format";
    // Any code without a case, including unknown numbers, gets this generic text and not its
    // number.
    default:
      return "I/O error";
  }
}

int IOErrorCodeFromErrno(int Err, bool Writing) {
  switch (Err) {
    case ENOENT:
      return ioFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return ioPathNotFound;
    case EMFILE:
    case ENFILE:
      return ioTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ioAccessDenied;
    // Unlisted errors such as EIO or ENOSPC become ioDiskWriteError (101) when Writing, otherwise
    // ioDiskReadError (100).
    default:
      return Writing ? ioDiskWriteError : ioDiskReadError;
  }
}

}  // namespace orvchem
