/*
 * Reads and writes lines on a TStream and appends lines to a text file through POSIX calls.
 * ReadLnStream reads in fixed chunks and seeks back over what lies past the line end. This leaves
 * the stream exactly behind the end, so repeated calls walk through the lines. AppendToTextFile
 * inspects the file's last byte to decide whether a line end must come before the new line.
 */
#include "support/textio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/errors.h"

namespace orvchem {

namespace {

constexpr std::int64_t ChunkSize = 256;

bool IsLineEnd(char C, int Mode) {
  // Only mode 0 treats CR as an end; in other modes a CR stays in the line text.
  return C == '\n' || (Mode == 0 && C == '\r');
}

// Reads one byte ahead and steps back; returns -1 at the end.
int PeekByte(TStream* Stream) {
  // Reading and stepping back relies on the stream supporting relative Seek.
  unsigned char C = 0;
  if (Stream->Read(&C, 1) != 1) return -1;
  Stream->Seek(-1, soCurrent);
  return C;
}

}  // namespace

std::string ReadLnStream(TStream* Stream, bool& AtEnd, int Mode) {
  std::string Line;
  AtEnd = true;
  if (Stream == nullptr) return Line;
  // Reads chunks and steps back over what follows the line end, so a line costs one
  // read and one seek on any stream.
  char Chunk[ChunkSize];
  for (;;) {
    const std::int64_t Got = Stream->Read(Chunk, ChunkSize);
    // A read giving nothing ends the line with AtEnd still true, also when Line already holds a
    // last line that had no line end.
    if (Got <= 0) return Line;
    std::int64_t Ix = 0;
    while (Ix < Got && !IsLineEnd(Chunk[Ix], Mode)) ++Ix;
    Line.append(Chunk, static_cast<std::size_t>(Ix));
    // No line end in this chunk: all of it belongs to the line, so another chunk is read.
    if (Ix == Got) continue;
    std::int64_t EndLength = 1;
    bool LfFollows = false;
    if (Chunk[Ix] == '\r') {
      if (Ix + 1 < Got) {
        LfFollows = Chunk[Ix + 1] == '\n';
      } else {
        // A CR at the chunk's last byte needs the next byte from the stream. When it is an LF, the
        // seek passes over it, so EndLength stays 1 and Rest becomes 0.
        LfFollows = PeekByte(Stream) == '\n';
        if (LfFollows) Stream->Seek(1, soCurrent);
      }
      // Example: chunk "ab\r\ncd" gives Ix 2 and EndLength 2, so Rest is 2 and the seek below
      // steps back to 'c'.
      if (LfFollows && Ix + 1 < Got) EndLength = 2;
    }
    const std::int64_t Rest = Got - Ix - EndLength;
    if (Rest > 0) {
      Stream->Seek(-Rest, soCurrent);
      AtEnd = false;
    } else {
      // The line end was the last byte read, so only a peek can tell whether more follows.
      AtEnd = PeekByte(Stream) < 0;
    }
    return Line;
  }
}

void WriteLnStream(TStream* Stream, const std::string& Line) {
  if (Stream == nullptr) return;
  Stream->WriteBuffer(Line.data(), static_cast<std::int64_t>(Line.size()));
  Stream->WriteBuffer("\n", 1);
}

void AppendToTextFile(const std::string& FileName, const std::string& Line) {
  // With O_APPEND each write lands at the current end; pread below still reads at an explicit
  // offset.
  const int Handle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (Handle < 0) throw EInOutError(IOErrorCodeFromErrno(errno, true), FileName);
  std::string Text;
  struct stat Info {};
  // Starting from '\n' means an empty file, or a failed fstat or pread, adds no extra line end.
  char Last = '\n';
  if (::fstat(Handle, &Info) == 0 && Info.st_size > 0 &&
      ::pread(Handle, &Last, 1, Info.st_size - 1) == 1 && Last != '\n' && Last != '\r') {
    Text += '\n';
  }
  Text += Line;
  Text += '\n';
  const char* P = Text.data();
  std::size_t Left = Text.size();
  while (Left > 0) {
    const ssize_t Done = ::write(Handle, P, Left);
    // A write interrupted by a signal is retried, and any partial write is continued from P.
    if (Done < 0 && errno == EINTR) continue;
    if (Done <= 0) {
      // errno is saved first because close may change it.
      const int Err = errno;
      ::close(Handle);
      throw EInOutError(IOErrorCodeFromErrno(Err, true), FileName);
    }
    P += Done;
    Left -= static_cast<std::size_t>(Done);
  }
  if (::close(Handle) != 0) throw EInOutError(ioDiskWriteError, FileName);
}

}  // namespace orvchem
