/*
 * Implements byte streams over a growable vector and over a POSIX file. TStream builds Size, exact
 * reads and copying on the three virtual primitives. TFileStream keeps one 64 KiB window of the
 * file in memory: reads are served from it, and small consecutive writes gather in it until Flush.
 * The window goes back with pwrite at its own offset, so the descriptor's offset is never used.
 */
#include "framework/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/errors.h"

namespace orvchem {

namespace {

constexpr std::int64_t FileBufferSize = 1 << 16;

// Positions clamp at 0 but not at the end: Offset -10 from soCurrent at 4 gives 0, while a
// position beyond Size is kept for later writes.
std::int64_t Target(std::int64_t Offset, TSeekOrigin Origin, std::int64_t Current,
                    std::int64_t Size) {
  std::int64_t Base = Origin == soBeginning ? 0 : Origin == soCurrent ? Current : Size;
  return std::max<std::int64_t>(0, Base + Offset);
}

}  // namespace

// ---- TStream

std::int64_t TStream::Size() {
  // Finds the size by seeking to the end and back, so the position is left as it was.
  const std::int64_t Here = Position();
  const std::int64_t End = Seek(0, soEnd);
  Seek(Here, soBeginning);
  return End;
}

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  if (Count > 0 && Read(Buffer, Count) != Count) throw EInOutError(ioDiskReadError);
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
  // A zero count means the whole source from its start, not nothing.
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  char Chunk[8192];
  std::int64_t Done = 0;
  while (Done < Count) {
    // Copies in 8 KiB chunks; a short source raises through ReadBuffer rather than giving a
    // partial count.
    const std::int64_t N = std::min<std::int64_t>(Count - Done, sizeof Chunk);
    Source->ReadBuffer(Chunk, N);
    WriteBuffer(Chunk, N);
    Done += N;
  }
  return Done;
}

// ---- TMemoryStream

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  // When the position is past the end, Avail is negative and nothing is read.
  const std::int64_t Avail = Size() - FPosition;
  const std::int64_t N = std::clamp<std::int64_t>(Count, 0, std::max<std::int64_t>(Avail, 0));
  if (N > 0) std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(N));
  FPosition += N;
  return N;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  // Writing past the end zero-fills the gap: with size 4 and position 10, writing two bytes gives
  // size 12 with bytes 4 to 9 zero.
  if (FPosition + Count > Size()) FData.resize(static_cast<std::size_t>(FPosition + Count));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition += Count;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  FPosition = Target(Offset, Origin, FPosition, Size());
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  FData.resize(static_cast<std::size_t>(std::max<std::int64_t>(NewSize, 0)));
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Source) {
  Source->SetPosition(0);
  SetSize(Source->Size());
  if (!FData.empty()) Source->ReadBuffer(FData.data(), Size());
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream File(FileName, fmOpenRead);
  LoadFromStream(&File);
}

void TMemoryStream::SaveToStream(TStream* Dest) const {
  Dest->WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
  TFileStream File(FileName, fmCreate);
  SaveToStream(&File);
  // Flushing here lets a write failure raise, where the destructor would swallow it.
  File.Flush();
}

TStringStream::TStringStream(const std::string& AString) {
  Write(AString.data(), static_cast<std::int64_t>(AString.size()));
  // Write leaves the position at the end; rewinding makes the text readable at once.
  SetPosition(0);
}

// ---- TFileStream

TFileStream::TFileStream(const std::string& FileName, std::uint16_t Mode)
    : FFileName(FileName), FBuffer(FileBufferSize) {
  int Flags = O_CLOEXEC;
  // fmCreate is tested first because its low two bits are 0, so the mask tests below would take it
  // for fmOpenRead.
  if (Mode == fmCreate) {
    Flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else if ((Mode & 3) == fmOpenWrite) {
    Flags |= O_WRONLY;
  } else if ((Mode & 3) == fmOpenReadWrite) {
    Flags |= O_RDWR;
  } else {
    Flags |= O_RDONLY;
  }
  FWritable = (Flags & (O_WRONLY | O_RDWR)) != 0;
  FHandle = ::open(FileName.c_str(), Flags, 0666);
  if (FHandle < 0) throw EInOutError(IOErrorCodeFromErrno(errno, FWritable), FileName);
}

TFileStream::~TFileStream() {
  try {
    Flush();
  } catch (const EInOutError&) {
    // A destructor cannot report; callers who care call Flush first.
  }
  ::close(FHandle);
}

void TFileStream::DropWindow() {
  // Empties the window and anchors it at the current position, where the next buffered write
  // starts.
  FBufStart = FPosition;
  FBufLen = 0;
}

void TFileStream::Flush() {
  if (!FDirty) return;
  std::int64_t Done = 0;
  while (Done < FBufLen) {
    // Loops over partial writes and retries on EINTR; a zero-byte write counts as an error.
    const ssize_t N = ::pwrite(FHandle, FBuffer.data() + Done,
                               static_cast<std::size_t>(FBufLen - Done), FBufStart + Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) throw EInOutError(IOErrorCodeFromErrno(errno, true), FFileName);
    Done += N;
  }
  // The window stays as a clean copy of those file bytes, so later reads can still use it.
  FDirty = false;
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  // Pending writes go out first so that pread sees them.
  Flush();
  auto* Out = static_cast<char*>(Buffer);
  std::int64_t Done = 0;
  while (Done < Count) {
    const std::int64_t InWindow = FBufStart + FBufLen - FPosition;
    if (FPosition >= FBufStart && InWindow > 0) {
      const std::int64_t N = std::min(InWindow, Count - Done);
      std::memcpy(Out + Done, FBuffer.data() + (FPosition - FBufStart),
                  static_cast<std::size_t>(N));
      Done += N;
      FPosition += N;
      continue;
    }
    // A remainder of at least a whole buffer is read straight into the caller's memory and
    // bypasses the window. Smaller needs refill the window at FPosition, and the loop then copies
    // from it.
    const bool Direct = Count - Done >= FileBufferSize;
    char* Into = Direct ? Out + Done : FBuffer.data();
    const std::int64_t Want = Direct ? Count - Done : FileBufferSize;
    const ssize_t N = ::pread(FHandle, Into, static_cast<std::size_t>(Want), FPosition);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EInOutError(IOErrorCodeFromErrno(errno, false), FFileName);
    // At end of file the count read so far is returned, possibly short.
    if (N == 0) break;
    if (Direct) {
      Done += N;
      FPosition += N;
    } else {
      FBufStart = FPosition;
      FBufLen = N;
    }
  }
  return Done;
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (!FWritable) throw EInOutError(ioNotOpenForOutput, FFileName);
  if (Count <= 0) return 0;
  const auto* In = static_cast<const char*>(Buffer);
  // Bytes gather only while they continue the dirty window exactly. A window holding read data, a
  // write elsewhere or an overflow flushes the window and restarts it at FPosition.
  const bool Appends = FDirty && FPosition == FBufStart + FBufLen;
  if (!(Appends && FBufLen + Count <= FileBufferSize)) {
    Flush();
    DropWindow();
  }
  // A write of a buffer's size or more goes straight to the file with pwrite.
  if (Count >= FileBufferSize) {
    std::int64_t Done = 0;
    while (Done < Count) {
      const ssize_t N =
          ::pwrite(FHandle, In + Done, static_cast<std::size_t>(Count - Done), FPosition + Done);
      if (N < 0 && errno == EINTR) continue;
      if (N <= 0) throw EInOutError(IOErrorCodeFromErrno(errno, true), FFileName);
      Done += N;
    }
  } else {
    std::memcpy(FBuffer.data() + FBufLen, In, static_cast<std::size_t>(Count));
    FBufLen += Count;
    FDirty = true;
  }
  FPosition += Count;
  return Count;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // Only soEnd needs the size, which costs an fstat.
  const std::int64_t End = Origin == soEnd ? Size() : 0;
  FPosition = Target(Offset, Origin, FPosition, End);
  return FPosition;
}

std::int64_t TFileStream::Size() {
  struct stat Info {};
  if (::fstat(FHandle, &Info) != 0) throw EInOutError(ioDiskReadError, FFileName);
  // Buffered bytes may reach beyond what fstat reports: a dirty window at 100 of length 20 on a
  // 110-byte file gives 120.
  const std::int64_t Pending = FDirty ? FBufStart + FBufLen : 0;
  return std::max<std::int64_t>(Info.st_size, Pending);
}

}  // namespace orvchem
