/*
 * Turns one record's text into a structure table. It writes the text to an anonymous in-memory
 * file and hands that descriptor to the library's record reader. It then takes the data items from
 * the read and builds one readable Problem string out of the reader's input error or its parse
 * error and line.
 */
#include "record_load.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cstruct/record_reader.h"

namespace orvchem::view {

namespace {

// The record's text as a file the library's record reader can take: an anonymous file in
// memory, positioned at its start.
int MemoryFile(const std::string& Text) {
  // MFD_CLOEXEC keeps the descriptor out of child processes. A short write continues from where it
  // stopped, and a write interrupted by a signal (EINTR) is retried.
  const int Fd = ::memfd_create("orvchem-view-record", MFD_CLOEXEC);
  if (Fd < 0) return -1;
  std::size_t Put = 0;
  while (Put < Text.size()) {
    const ssize_t N = ::write(Fd, Text.data() + Put, Text.size() - Put);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      ::close(Fd);
      return -1;
    }
    Put += static_cast<std::size_t>(N);
  }
  ::lseek(Fd, 0, SEEK_SET);
  return Fd;
}

}  // namespace

LoadedRecord LoadRecord(const std::string& Text, TCTab& Tab) {
  LoadedRecord R;
  R.Name = Text.substr(0, Text.find('\n'));
  Tab.Clear();
  const int Fd = MemoryFile(Text);
  if (Fd < 0) {
    R.Problem = std::string("cannot hold the record: ") + std::strerror(errno);
    return R;
  }
  TRecordReader Reader;
  TRecordInfo Info;
  const bool Read = Reader.OpenDescriptor(Fd, R.Name) && Reader.Next(Tab, Info);
  ::close(Fd);
  if (!Read) {
    R.Problem = Reader.InputError().empty() ? "no record" : Reader.InputError();
    Tab.Clear();
    return R;
  }
  R.Items = std::move(Info.Items);
  // A parse error can come with Loaded still true, so the reason is kept as a note while the
  // structure stays shown.
  if (!Info.Ok) {
    R.Problem = Info.Error;
    if (Info.ErrorLine > 0)
      R.Problem += " (line " + std::to_string(Info.ErrorLine) + " of the record)";
  }
  if (!Info.Loaded) Tab.Clear();
  // A record that loaded but has no atoms still counts as not Ok.
  R.Ok = Info.Loaded && Tab.NAtoms() > 0;
  return R;
}

}  // namespace orvchem::view
