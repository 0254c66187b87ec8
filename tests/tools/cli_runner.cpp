/*
 * Runs a shell command line as a child process over three pipes. It feeds the child a chosen
 * standard input, collects its standard output and error, and reports the exit status. RunShell
 * forks and executes /bin/sh -c, then hands the parent's pipe ends to Exchange, which polls until
 * the child has closed both outputs; only then is the child reaped. RunCli puts the tool's built
 * path in front of the arguments, and FontFilesOpened runs the same command under strace and
 * filters the log for font paths. ShellQuote and ShellWords build arguments that the shell reads
 * back as single words.
 */
#include "tools/cli_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace orvchem::test {

namespace {

// Takes the descriptor by reference and sets it to -1, so a closed end is skipped by later checks
// and is never closed twice.
void CloseFd(int& Fd) {
  if (Fd >= 0) ::close(Fd);
  Fd = -1;
}

// Feeds In to the child's standard input and gathers both outputs until all are closed.
void Exchange(int InFd, int OutFd, int ErrFd, const std::string& In, CliRun& R) {
  // Offset into In already written: a partial write, say 65536 of 100000 bytes, leaves the rest
  // for later rounds.
  std::size_t Sent = 0;
  // With no input the write end is closed at once, so the tool reads end-of-file instead of
  // waiting.
  if (In.empty()) CloseFd(InFd);
  char Buffer[65536];
  // Both outputs are drained in the same loop that writes the input, because a tool blocked on one
  // full pipe would never get to read or write the others.
  while (InFd >= 0 || OutFd >= 0 || ErrFd >= 0) {
    // poll ignores entries with a negative descriptor, so closed ends stay in the array with
    // revents left at zero.
    pollfd Fds[3] = {{InFd, POLLOUT, 0}, {OutFd, POLLIN, 0}, {ErrFd, POLLIN, 0}};
    if (::poll(Fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (InFd >= 0 && Fds[0].revents != 0) {
      const ssize_t N = ::write(InFd, In.data() + Sent, In.size() - Sent);
      if (N > 0) Sent += static_cast<std::size_t>(N);
      if (N < 0 || Sent == In.size()) CloseFd(InFd);  // a tool that stops reading is fine
    }
    int* Readers[2] = {&OutFd, &ErrFd};
    std::string* Sinks[2] = {&R.Out, &R.Err};
    for (int I = 0; I < 2; ++I) {
      // Any revents, including POLLHUP once the tool closes its end, leads to a read, and a read
      // of 0 closes that side.
      if (*Readers[I] < 0 || Fds[I + 1].revents == 0) continue;
      const ssize_t N = ::read(*Readers[I], Buffer, sizeof Buffer);
      if (N > 0)
        Sinks[I]->append(Buffer, static_cast<std::size_t>(N));
      else if (N == 0 || errno != EINTR)
        CloseFd(*Readers[I]);
    }
  }
  CloseFd(InFd);
}

// Runs Command through /bin/sh.
CliRun RunShell(const std::string& Command, const CliSetup& Setup) {
  CliRun R;
  int In[2], Out[2], Err[2];
  // O_CLOEXEC keeps the pipe descriptors out of the executed shell, and dup2 clears the flag on
  // the standard descriptors, so the tool holds only those three.
  if (::pipe2(In, O_CLOEXEC) != 0 || ::pipe2(Out, O_CLOEXEC) != 0 || ::pipe2(Err, O_CLOEXEC) != 0)
    return R;
  const pid_t Child = ::fork();
  // In the child, 127 is the exit status when chdir or exec fails, the same status the shell gives
  // for a command it cannot find.
  if (Child == 0) {
    ::dup2(In[0], STDIN_FILENO);
    ::dup2(Out[1], STDOUT_FILENO);
    ::dup2(Err[1], STDERR_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    if (!Setup.Dir.empty() && ::chdir(Setup.Dir.c_str()) != 0) ::_exit(127);
    ::execl("/bin/sh", "sh", "-c", Command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(In[0]);
  ::close(Out[1]);
  ::close(Err[1]);
  // The parent closed the child's ends just above even after a failed fork; a write end held open
  // here would keep the output pipes from ever reaching end-of-file.
  if (Child < 0) {
    ::close(In[1]);
    ::close(Out[0]);
    ::close(Err[0]);
    return R;
  }
  // A tool that exits before reading all its input must not kill the test.
  struct sigaction Ignore = {};
  struct sigaction Old = {};
  Ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &Ignore, &Old);
  Exchange(In[1], Out[0], Err[0], Setup.Stdin.value_or(std::string()), R);
  ::sigaction(SIGPIPE, &Old, nullptr);
  int Raw = 0;
  // The child is reaped only after both outputs have closed, and waitpid is retried when a signal
  // interrupts it.
  while (::waitpid(Child, &Raw, 0) < 0 && errno == EINTR) {
  }
  // A tool killed by a signal gives -1.
  R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
  return R;
}

}  // namespace

// Args go in unquoted, so the shell splits and interprets them; callers quote paths with
// ShellQuote.
CliRun RunCli(const std::string& Args, const CliSetup& Setup) {
  return RunShell(std::string(ORV_CLI_PATH) + " " + Args, Setup);
}

std::optional<std::vector<std::string>> FontFilesOpened(const std::string& Args,
                                                        const CliSetup& Setup) {
  // strace may be missing, or tracing forbidden in a container.
  if (RunShell("strace -qq -o /dev/null true", {}).Status != 0) return std::nullopt;
  // mkstemp fills in the X characters and creates the file; the descriptor is closed at once
  // because strace writes the log by its path.
  char Log[] = "/tmp/orv_opened_XXXXXX";
  const int Fd = ::mkstemp(Log);
  if (Fd < 0) return std::nullopt;
  ::close(Fd);
  // -f follows both the shell and the tool, and status=successful keeps only opens that succeeded;
  // the traced run's own status is not checked.
  RunShell("strace -f -qq -e trace=open,openat -e status=successful -o " + ShellQuote(Log) + " " +
               ORV_CLI_PATH + " " + Args,
           Setup);
  std::vector<std::string> Fonts;
  std::ifstream In(Log);
  for (std::string Line; std::getline(In, Line);) {
    // ... openat(AT_FDCWD, "/etc/fonts/fonts.conf", O_RDONLY|O_CLOEXEC) = 3
    const std::size_t Open = Line.find('"');
    // Takes the first quoted string, the path in the line shown above; a line with fewer than two
    // quotes is skipped.
    const std::size_t Close = Open == std::string::npos ? Open : Line.find('"', Open + 1);
    if (Close == std::string::npos) continue;
    const std::string Path = Line.substr(Open + 1, Close - Open - 1);
    // The fontconfig library itself is loaded by every run; opening it loads no fonts.
    if (Path.find("font") != std::string::npos && Path.find(".so") == std::string::npos)
      Fonts.push_back(Path);
  }
  ::unlink(Log);
  return Fonts;
}

// Each single quote closes the quoted run, adds an escaped quote and reopens the run, so it's
// becomes 'it'\''s' and an empty text becomes '', one empty word.
std::string ShellQuote(const std::string& Text) {
  std::string Quoted = "'";
  for (const char C : Text) {
    if (C == '\'')
      Quoted += "'\\''";
    else
      Quoted += C;
  }
  return Quoted + "'";
}

// Joins the quoted words with single spaces, so {"a b", "c"} gives 'a b' 'c'.
std::string ShellWords(const std::vector<std::string>& Args) {
  std::string Line;
  for (const std::string& Arg : Args) {
    if (!Line.empty()) Line += ' ';
    Line += ShellQuote(Arg);
  }
  return Line;
}

}  // namespace orvchem::test
