#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "command.h"
#include "diagnostics.h"
#include "framework/bitmap.h"
#include "framework/errors.h"

namespace orvchem::cli {

std::string MakeTempBeside(const std::string& Path) {
  std::string Temp = Path + ".XXXXXX";
  const int Fd = ::mkstemp(Temp.data());
  if (Fd < 0) throw EInOutError(IOErrorCodeFromErrno(errno, true), Path);
  // mkstemp makes the file private; the output gets the permissions of any new file.
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  ::fchmod(Fd, 0666 & ~Mask);
  ::close(Fd);
  return Temp;
}

int WriteFileAtomically(const std::string& Path, const std::string& Bytes) {
  std::string Temp;
  try {
    Temp = MakeTempBeside(Path);
  } catch (const EInOutError& E) {
    return FailIO(Path, E.ErrorCode);
  }
  try {
    WriteBytesToFile(Temp, Bytes);
  } catch (const EInOutError& E) {
    std::remove(Temp.c_str());
    return FailIO(Path, E.ErrorCode);
  }
  if (std::rename(Temp.c_str(), Path.c_str()) != 0) {
    const int Err = errno;
    std::remove(Temp.c_str());
    return FailIO(Path, IOErrorCodeFromErrno(Err, true));
  }
  return kExitOk;
}

}  // namespace orvchem::cli
