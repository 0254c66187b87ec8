#pragma once
// Where the tool writes. One class for every command that writes a file or "-":
// - "-" is standard output, written directly;
// - a regular file, or a path that does not exist yet, is written into a temporary file in
//   the same folder and renamed over it when complete, with the old file's permissions; a
//   failed or interrupted run (SIGINT, SIGTERM, SIGHUP) leaves the old file as it was and
//   no temporary file behind;
// - a symbolic link is followed and its target replaced that way; the link stays;
// - a FIFO, a device or anything else that is not a regular file, and a path that names
//   an open descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N), is written directly and
//   never replaced.
// Every failure is reported once, naming the path ("write error: no space left on device"),
// and the command ends with the failure exit status.
//
//   OutputFile Out;
//   if (!Out.Open(Path) || !Out.Write(Bytes) || !Out.Commit()) return kExitFailed;

#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace orvchem::cli {

class OutputFile {
 public:
  OutputFile() = default;
  // Removes the temporary file of an output that was not committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False, with the message printed, when Path cannot be written.
  bool Open(const std::string& Path);
  // False, with the message printed, when the bytes could not be written; later calls
  // then do nothing and return false.
  bool Write(std::string_view Bytes);
  // Writes what is buffered; false, with the message printed, when that failed.
  bool Flush();
  // Writes what is buffered and puts the file in place; false, with the message printed,
  // when that failed (the old file then stays as it was).
  bool Commit();

  // The name messages give the output: the path, or "standard output" for "-".
  const std::string& Name() const { return FName; }

 private:
  bool Failure(std::string_view What, int Err);
  void Discard();

  std::string FName;
  std::string FTarget;  // the file a temporary file replaces; empty when written directly
  std::string FTemp;
  std::string FBuffer;
  int FFd = -1;
  bool FOwnFd = false;  // standard output is not closed
  bool FFailed = false;
};

// Writes Bytes to Path through an OutputFile: the success or the failure exit status.
int WriteOutput(const std::string& Path, std::string_view Bytes);

// Sends what std::cout gets through an OutputFile on "-" while the object lives, so that a
// failed write to standard output is reported like that of any other output.
class StandardOutput {
 public:
  StandardOutput();
  ~StandardOutput();  // std::cout writes where it wrote before
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Writes out what is buffered; false, with the message printed, when any write failed.
  bool Finish();

 private:
  class Buffer;
  OutputFile FFile;
  std::unique_ptr<Buffer> FBuffer;
  std::streambuf* FOld = nullptr;
};

}  // namespace orvchem::cli
