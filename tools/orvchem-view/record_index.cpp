/*
 * Indexes the records of a molfile or SD file on a background thread that the constructor starts.
 * For each record it notes the byte span and first line, as a name cut to 200 characters. The
 * thread gathers spans and names in FNewSpans and FNewNames without the lock, then Publish moves
 * them under FLock into FSpans and FPendingNames after each 1 MiB block. The caller polls
 * Progress, Count and TakeNewNames and reads records with RecordText. A gzip file is unpacked into
 * an unnamed scratch file while it is scanned, so spans always count bytes of unpacked text and
 * RecordText reads from FDataFd either way.
 */
#include "record_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace orvchem::view {

namespace {

// Compared with whole lines after a trailing CR is stripped, so "$$$$ " with a trailing space does
// not end a record.
constexpr std::string_view RecordEnd = "$$$$";
constexpr std::int64_t BlockSize = 1 << 20;
// A record longer than this is refused on reading rather than held in memory.
constexpr std::int64_t MaxRecord = 16 << 20;
// Names longer than this are cut; a first line that long is no name anyway.
constexpr std::size_t MaxName = 200;

// An empty line counts as blank.
bool IsBlank(std::string_view Line) {
  return Line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string SystemError(const std::string& What) {
  // Reads errno at call time, so it must be called right after the failing call.
  return What + ": " + std::strerror(errno);
}

// An unnamed file in the temporary folder that disappears when closed.
int OpenScratchFile() {
  const char* Dir = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  const std::string Folder = Dir != nullptr && *Dir != '\0' ? Dir : "/tmp";
  // O_TMPFILE gives a file with no name. Where it fails, a named file is made and unlinked at
  // once, keeping only the descriptor. The result is -1 if both fail.
  const int Fd = ::open(Folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (Fd >= 0) return Fd;
  std::string Name = Folder + "/orvchem-view-XXXXXX";
  const int Named = ::mkstemp(Name.data());
  if (Named >= 0) ::unlink(Name.c_str());
  return Named;
}

bool WriteAll(int Fd, const char* Data, std::int64_t Size) {
  // Retries partial writes and EINTR; a write of 0 bytes is treated as failure.
  while (Size > 0) {
    const ssize_t Put = ::write(Fd, Data, static_cast<std::size_t>(Size));
    if (Put < 0 && errno == EINTR) continue;
    if (Put <= 0) return false;
    Data += Put;
    Size -= Put;
  }
  return true;
}

}  // namespace

RecordIndex::RecordIndex(std::string Path) : FPath(std::move(Path)) {
  FThread = std::thread([this] { Run(); });
}

RecordIndex::~RecordIndex() {
  // The stop flag and join come before any close, because the thread uses these descriptors. For a
  // plain file FDataFd equals FFileFd and is closed once.
  FStop = true;
  if (FThread.joinable()) FThread.join();
  if (FGzip != nullptr) gzclose(static_cast<gzFile>(FGzip));
  if (FDataFd >= 0 && FDataFd != FFileFd) ::close(FDataFd);
  if (FFileFd >= 0) ::close(FFileFd);
}

RecordIndex::ProgressInfo RecordIndex::Progress() const {
  std::lock_guard<std::mutex> Guard(FLock);
  return FProgress;
}

int RecordIndex::Count() const {
  std::lock_guard<std::mutex> Guard(FLock);
  return static_cast<int>(FSpans.size());
}

// Moves out and clears, so each name is handed over once and appended to Names in record order.
void RecordIndex::TakeNewNames(std::vector<std::string>& Names) {
  std::lock_guard<std::mutex> Guard(FLock);
  for (std::string& Name : FPendingNames) Names.push_back(std::move(Name));
  FPendingNames.clear();
}

// The span is copied under the lock and read without it. pread leaves the descriptor's offset
// alone, so it does not disturb the scanning thread's read or write on the same file.
bool RecordIndex::RecordText(int Number, std::string& Text, std::string& Error) const {
  Span S{};
  {
    std::lock_guard<std::mutex> Guard(FLock);
    if (Number < 1 || Number > static_cast<int>(FSpans.size())) {
      Error = "record " + std::to_string(Number) + " is not in the index";
      return false;
    }
    S = FSpans[static_cast<std::size_t>(Number - 1)];
  }
  const std::int64_t Size = S.End - S.Start;
  if (Size > MaxRecord) {
    Error = "record " + std::to_string(Number) + " is longer than 16 MiB";
    return false;
  }
  Text.assign(static_cast<std::size_t>(Size), '\0');
  std::int64_t Got = 0;
  // Loops over short reads; 0 bytes means the file shrank after it was indexed.
  while (Got < Size) {
    const ssize_t N =
        ::pread(FDataFd, Text.data() + Got, static_cast<std::size_t>(Size - Got), S.Start + Got);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      Error = N < 0 ? SystemError(FPath) : FPath + ": the file became shorter";
      return false;
    }
    Got += N;
  }
  // Line ends become '\n', so that the readers see plain lines.
  std::string Plain;
  Plain.reserve(Text.size() + 1);
  // CRLF loses its CR, and a lone CR becomes LF: "a\r\nb\rc" gives "a\nb\nc".
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\r') {
      Plain += Text[I];
    } else if (I + 1 >= Text.size() || Text[I + 1] != '\n') {
      Plain += '\n';
    }
  }
  // A record without a final line end gets one, as when the file's last line has none.
  if (!Plain.empty() && Plain.back() != '\n') Plain += '\n';
  Text = std::move(Plain);
  return true;
}

bool RecordIndex::OpenSource(std::string& Error) {
  FFileFd = ::open(FPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (FFileFd < 0) {
    Error = SystemError(FPath);
    return false;
  }
  struct stat Info {};
  // If fstat fails, Total is simply left unset.
  if (::fstat(FFileFd, &Info) == 0) {
    // Opening a folder read-only succeeds, so it is caught here.
    if (S_ISDIR(Info.st_mode)) {
      Error = FPath + ": is a folder";
      return false;
    }
    std::lock_guard<std::mutex> Guard(FLock);
    FProgress.Total = Info.st_size;
  }
  unsigned char Magic[2] = {0, 0};
  // Checks for the gzip signature with pread, which leaves the offset at 0 for the later reads.
  const bool Gzip = ::pread(FFileFd, Magic, 2, 0) == 2 && Magic[0] == 0x1F && Magic[1] == 0x8B;
  if (!Gzip) {
    FDataFd = FFileFd;
    return true;
  }
  FDataFd = OpenScratchFile();
  if (FDataFd < 0) {
    Error = SystemError("temporary file for unpacking " + FPath);
    return false;
  }
  // A duplicate descriptor lets gzclose close its own copy while FFileFd stays open for the
  // destructor.
  const int GzFd = ::dup(FFileFd);
  gzFile Gz = GzFd >= 0 ? gzdopen(GzFd, "rb") : nullptr;
  if (Gz == nullptr) {
    if (GzFd >= 0) ::close(GzFd);
    Error = FPath + ": cannot unpack";
    return false;
  }
  gzbuffer(Gz, 256 * 1024);
  FGzip = Gz;
  return true;
}

// Returns the byte count, 0 at the end, or a negative value with Error set. For gzip, the unpacked
// bytes are also appended to the scratch file and FBytesRead follows the packed offset, so Done is
// always measured against the file's size on disk.
std::int64_t RecordIndex::ReadBlock(char* Buffer, std::int64_t Size, std::string& Error) {
  if (FGzip == nullptr) {
    for (;;) {
      const ssize_t N = ::read(FFileFd, Buffer, static_cast<std::size_t>(Size));
      if (N < 0 && errno == EINTR) continue;
      if (N < 0) Error = SystemError(FPath);
      if (N > 0) FBytesRead += N;
      return N;
    }
  }
  gzFile Gz = static_cast<gzFile>(FGzip);
  const int N = gzread(Gz, Buffer, static_cast<unsigned>(Size));
  if (N < 0) {
    int Code = 0;
    Error = FPath + ": " + gzerror(Gz, &Code);
    return -1;
  }
  if (N > 0 && !WriteAll(FDataFd, Buffer, N)) {
    Error = SystemError("temporary file for unpacking " + FPath);
    return -1;
  }
  FBytesRead = gzoffset(Gz);
  return N;
}

void RecordIndex::Run() {
  std::string Error;
  // An open failure still publishes Finished, with the reason, so pollers stop waiting.
  if (!OpenSource(Error)) {
    Publish(true, Error);
    return;
  }
  std::vector<char> Buffer(static_cast<std::size_t>(BlockSize));
  std::int64_t Offset = 0;
  while (!FStop) {
    const std::int64_t N = ReadBlock(Buffer.data(), BlockSize, Error);
    // Ends at end of file or on error; any error set here is published at the end.
    if (N <= 0) break;
    ScanBlock(Buffer.data(), N, Offset);
    Offset += N;
    // Publishing after each block lets names appear while the scan goes on.
    Publish(false, {});
  }
  // A stopped scan exits without a final Publish.
  if (FStop) return;
  // A last line without its line end, and a last record without "$$$$".
  // (the line end added here is not in the file, so the line ends at Offset).
  if (!FLine.empty()) ScanBlock("\n", 1, Offset - 1);
  // Only a record with non-blank text counts, so blank lines after the last "$$$$" and an empty
  // file add no record.
  if (FRecordHasText) EndRecord(Offset);
  Publish(true, Error);
}

// Walks the lines of one block; a line that runs on into the next block waits in FLine.
void RecordIndex::ScanBlock(const char* Data, std::int64_t Size, std::int64_t BlockStart) {
  const char* P = Data;
  const char* End = Data + Size;
  while (P < End) {
    const char* Nl =
        static_cast<const char*>(std::memchr(P, '\n', static_cast<std::size_t>(End - P)));
    if (Nl == nullptr) {
      FLine.append(P, End);
      return;
    }
    std::string_view Line(P, static_cast<std::size_t>(Nl - P));
    // A line begun in the previous block is completed here from FLine.
    if (!FLine.empty()) {
      FLine.append(Line);
      Line = FLine;
    }
    // Stripping the CR lets "$$$$\r\n" end a record too.
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    // A record's first line, blank or not, becomes its name.
    if (!FHaveFirstLine) {
      FFirstLine.assign(Line.substr(0, MaxName));
      FHaveFirstLine = true;
    }
    FRecordHasText = FRecordHasText || !IsBlank(Line);
    const bool Last = Line == RecordEnd;
    // Line may view FLine's buffer, so FLine is cleared only after the last use of Line.
    FLine.clear();
    P = Nl + 1;
    // The span ends just past the "$$$$" line's LF, so the next record starts on the following
    // line.
    if (Last) EndRecord(BlockStart + (P - Data));
  }
}

void RecordIndex::EndRecord(std::int64_t End) {
  // The span runs from FRecordStart up to, but not including, End; the next record starts there.
  FNewSpans.push_back({FRecordStart, End});
  FNewNames.push_back(std::move(FFirstLine));
  FFirstLine.clear();
  FRecordStart = End;
  FHaveFirstLine = false;
  FRecordHasText = false;
}

void RecordIndex::Publish(bool Finished, const std::string& Error) {
  std::lock_guard<std::mutex> Guard(FLock);
  FSpans.insert(FSpans.end(), FNewSpans.begin(), FNewSpans.end());
  for (std::string& Name : FNewNames) FPendingNames.push_back(std::move(Name));
  FNewSpans.clear();
  FNewNames.clear();
  // Error is overwritten at every call, so a mid-scan Publish passes an empty one.
  FProgress.Done = FBytesRead;
  FProgress.Finished = Finished;
  FProgress.Error = Error;
}

}  // namespace orvchem::view
