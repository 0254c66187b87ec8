#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "command.h"
#include "diagnostics.h"

namespace orvchem::cli {
namespace {

constexpr std::size_t BufferSize = 1 << 16;
constexpr int MaxLinkHops = 40;
constexpr const char* StandardOutputName = "standard output";

// The system's text for an error number, starting in lower case to follow a colon.
std::string ErrorText(int Err) {
  std::string Text = std::strerror(Err);
  if (!Text.empty() && Text[0] >= 'A' && Text[0] <= 'Z')
    Text[0] = static_cast<char>(Text[0] - 'A' + 'a');
  return Text;
}

// ---- temporary files removed on a signal that ends the run

constexpr int MaxTemps = 4;
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
char TempPaths[MaxTemps][PATH_MAX];
volatile sig_atomic_t TempUsed[MaxTemps];

extern "C" void RemoveTempsAndDie(int Signal) {
  for (int I = 0; I < MaxTemps; ++I) {
    if (TempUsed[I] != 0) ::unlink(TempPaths[I]);
  }
  ::signal(Signal, SIG_DFL);
  ::raise(Signal);
}

// Blocks the ending signals while the list of temporary files changes.
class SignalBlock {
 public:
  SignalBlock() {
    sigset_t Set;
    sigemptyset(&Set);
    for (const int S : EndingSignals) sigaddset(&Set, S);
    ::sigprocmask(SIG_BLOCK, &Set, &FOld);
  }
  ~SignalBlock() { ::sigprocmask(SIG_SETMASK, &FOld, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t FOld;
};

void InstallHandlersOnce() {
  static bool Installed = false;
  if (Installed) return;
  Installed = true;
  for (const int S : EndingSignals) {
    struct sigaction Old {};
    ::sigaction(S, nullptr, &Old);
    if (Old.sa_handler == SIG_IGN) continue;  // as under nohup: the run goes on
    struct sigaction New {};
    New.sa_handler = RemoveTempsAndDie;
    sigemptyset(&New.sa_mask);
    ::sigaction(S, &New, nullptr);
  }
}

void RememberTemp(const std::string& Path) {
  if (Path.size() >= PATH_MAX) return;
  InstallHandlersOnce();
  for (int I = 0; I < MaxTemps; ++I) {
    if (TempUsed[I] != 0) continue;
    std::memcpy(TempPaths[I], Path.c_str(), Path.size() + 1);
    TempUsed[I] = 1;
    return;
  }
}

void ForgetTemp(const std::string& Path) {
  for (int I = 0; I < MaxTemps; ++I) {
    if (TempUsed[I] != 0 && Path == TempPaths[I]) TempUsed[I] = 0;
  }
}

// ---- where a path leads

// Names that stand for a descriptor the process already holds.
bool IsDescriptorPath(const std::string& Path) {
  return Path.starts_with("/proc/") || Path.starts_with("/dev/fd/") || Path == "/dev/stdout" ||
         Path == "/dev/stderr";
}

std::string FolderOf(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

struct Destination {
  std::string Path;  // the file at the end of the links
  bool Exists = false;
  bool Regular = false;  // replaced through a temporary file
  bool Descriptor = false;
  mode_t Mode = 0;
  uid_t Owner = 0;
  gid_t Group = 0;
};

// Follows the symbolic links from Path; false with errno set when that fails.
bool Resolve(const std::string& Path, Destination& D) {
  std::string Current = Path;
  for (int Hop = 0; Hop < MaxLinkHops; ++Hop) {
    if (IsDescriptorPath(Current)) {
      D.Descriptor = true;
      D.Path = Path;
      return true;
    }
    struct stat Info {};
    if (::lstat(Current.c_str(), &Info) != 0) {
      if (errno != ENOENT) return false;
      D.Path = Current;  // a new file, or the missing target of a link
      return true;
    }
    if (!S_ISLNK(Info.st_mode)) {
      D.Path = Current;
      D.Exists = true;
      D.Regular = S_ISREG(Info.st_mode);
      D.Mode = Info.st_mode & 07777;
      D.Owner = Info.st_uid;
      D.Group = Info.st_gid;
      return true;
    }
    std::string Link(PATH_MAX, '\0');
    const ssize_t N = ::readlink(Current.c_str(), Link.data(), Link.size());
    if (N < 0) return false;
    Link.resize(static_cast<std::size_t>(N));
    Current = Link.starts_with('/') ? Link : FolderOf(Current) + "/" + Link;
  }
  errno = ELOOP;
  return false;
}

mode_t NewFileMode() {
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  return 0666 & ~Mask;
}

}  // namespace

OutputFile::~OutputFile() {
  Discard();
}

bool OutputFile::Open(const std::string& Path) {
  FName = Path == "-" ? StandardOutputName : Path;
  if (Path == "-") {
    // What went out through the streams comes first.
    std::cout.flush();
    std::fflush(stdout);
    FFd = STDOUT_FILENO;
    return true;
  }
  Destination D;
  if (!Resolve(Path, D)) return Failure("cannot write", errno);
  if (D.Descriptor || (D.Exists && !D.Regular)) {
    // Appending keeps what a descriptor's holder wrote before; devices and FIFOs ignore it.
    FFd = ::open(D.Path.c_str(), O_WRONLY | O_CLOEXEC | (D.Descriptor ? O_APPEND : 0));
    if (FFd < 0) return Failure("cannot write", errno);
    FOwnFd = true;
    return true;
  }
  const std::size_t Slash = D.Path.rfind('/');
  const std::string Base = Slash == std::string::npos ? D.Path : D.Path.substr(Slash + 1);
  std::string Temp =
      (Slash == std::string::npos ? "" : D.Path.substr(0, Slash + 1)) + "." + Base + ".XXXXXX";
  {
    const SignalBlock Block;
    FFd = ::mkostemp(Temp.data(), O_CLOEXEC);
    if (FFd < 0) return Failure("cannot write", errno);
    FOwnFd = true;
    FTemp = Temp;
    RememberTemp(FTemp);
  }
  FTarget = D.Path;
  if (D.Exists) {
    // Owner first: changing it may clear the set-id bits that the mode then restores.
    [[maybe_unused]] const int Ignored = ::fchown(FFd, D.Owner, D.Group);
    ::fchmod(FFd, D.Mode);
  } else {
    ::fchmod(FFd, NewFileMode());
  }
  return true;
}

bool OutputFile::Write(std::string_view Bytes) {
  if (FFailed || FFd < 0) return false;
  FBuffer.append(Bytes);
  return FBuffer.size() < BufferSize || Flush();
}

bool OutputFile::Flush() {
  if (FFailed) return false;
  std::size_t Done = 0;
  while (Done < FBuffer.size()) {
    const ssize_t N = ::write(FFd, FBuffer.data() + Done, FBuffer.size() - Done);
    if (N < 0) {
      if (errno == EINTR) continue;
      return Failure("write error", errno);
    }
    Done += static_cast<std::size_t>(N);
  }
  FBuffer.clear();
  return true;
}

bool OutputFile::Commit() {
  if (FFailed || FFd < 0) return false;
  if (!Flush()) return false;
  if (FOwnFd) {
    const int Fd = FFd;
    FFd = -1;
    FOwnFd = false;
    if (::close(Fd) != 0) return Failure("write error", errno);
  }
  FFd = -1;
  if (!FTemp.empty()) {
    if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) return Failure("cannot replace", errno);
    const SignalBlock Block;
    ForgetTemp(FTemp);
    FTemp.clear();
  }
  return true;
}

bool OutputFile::Failure(std::string_view What, int Err) {
  // Failed first: the message may flush standard output, which may be this very output.
  FFailed = true;
  Discard();
  Diagnose({FName}, std::string(What) + ": " + ErrorText(Err));
  return false;
}

void OutputFile::Discard() {
  if (FOwnFd && FFd >= 0) ::close(FFd);
  FFd = -1;
  FOwnFd = false;
  FBuffer.clear();
  if (!FTemp.empty()) {
    const SignalBlock Block;
    ::unlink(FTemp.c_str());
    ForgetTemp(FTemp);
    FTemp.clear();
  }
}

int WriteOutput(const std::string& Path, std::string_view Bytes) {
  OutputFile Out;
  return Out.Open(Path) && Out.Write(Bytes) && Out.Commit() ? kExitOk : kExitFailed;
}

class StandardOutput::Buffer : public std::streambuf {
 public:
  explicit Buffer(OutputFile& File) : FFile(File) {}

 protected:
  int_type overflow(int_type C) override {
    if (traits_type::eq_int_type(C, traits_type::eof())) return traits_type::not_eof(C);
    const char Ch = traits_type::to_char_type(C);
    return FFile.Write(std::string_view(&Ch, 1)) ? C : traits_type::eof();
  }
  std::streamsize xsputn(const char* S, std::streamsize N) override {
    return FFile.Write(std::string_view(S, static_cast<std::size_t>(N))) ? N : 0;
  }
  int sync() override { return FFile.Flush() ? 0 : -1; }

 private:
  OutputFile& FFile;
};

StandardOutput::StandardOutput() {
  FFile.Open("-");
  FBuffer = std::make_unique<Buffer>(FFile);
  FOld = std::cout.rdbuf(FBuffer.get());
}

StandardOutput::~StandardOutput() {
  if (FOld != nullptr) std::cout.rdbuf(FOld);
}

bool StandardOutput::Finish() {
  const bool Written = FFile.Commit();
  std::cout.rdbuf(FOld);
  FOld = nullptr;
  // Anything written past the streams goes through the C library's buffer.
  if (std::fflush(stdout) != 0 && Written) {
    Diagnose({StandardOutputName}, "write error: " + ErrorText(errno));
    return false;
  }
  return Written;
}

}  // namespace orvchem::cli
