#pragma once
// The records of a molfile or SD file, found by a background thread so that a window can
// show the first record while the rest of a large file is still being indexed. The index
// keeps each record's byte range and first line (its name); a record's text is read from
// the file only when asked for. A gzip file is unpacked once, by the same thread, into an
// unnamed temporary file, which then serves the reads.
//
//   RecordIndex Index("big.sdf.gz");
//   ... on a timer: Index.TakeNewNames(Names); Index.Progress();
//   std::string Text;
//   if (Index.RecordText(1, Text)) ...parse Text...

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvchem::view {

class RecordIndex {
 public:
  // Starts indexing Path at once; a file that cannot be opened ends the index with an
  // error and no records.
  explicit RecordIndex(std::string Path);
  // Stops the thread (it checks between blocks) and waits for it.
  ~RecordIndex();
  RecordIndex(const RecordIndex&) = delete;
  RecordIndex& operator=(const RecordIndex&) = delete;

  const std::string& Path() const { return FPath; }

  struct ProgressInfo {
    std::int64_t Done = 0;   // bytes of the file read so far
    std::int64_t Total = 0;  // the file's size (0 when unknown)
    bool Finished = false;
    std::string Error;  // why indexing stopped early, or empty
  };
  ProgressInfo Progress() const;

  // Records found so far.
  int Count() const;
  // The names (first lines) of the records found since the last call, appended to Names
  // in record order; the first name appended belongs to record Names.size() + 1.
  void TakeNewNames(std::vector<std::string>& Names);
  // The text of record Number (1-based), each line ended by '\n'. False, with the reason in
  // Error, for a record not (yet) found or one that cannot be read back.
  bool RecordText(int Number, std::string& Text, std::string& Error) const;

 private:
  struct Span {
    std::int64_t Start;
    std::int64_t End;
  };

  void Run();
  bool OpenSource(std::string& Error);
  // Reads the next block of the file (unpacking gzip); 0 at the end, -1 on an error.
  std::int64_t ReadBlock(char* Buffer, std::int64_t Size, std::string& Error);
  void ScanBlock(const char* Data, std::int64_t Size, std::int64_t BlockStart);
  void EndRecord(std::int64_t End);
  void Publish(bool Finished, const std::string& Error);

  std::string FPath;
  int FFileFd = -1;       // the file as given
  int FDataFd = -1;       // what record offsets refer to: the file, or its unpacked copy
  void* FGzip = nullptr;  // gzFile while unpacking
  std::atomic<bool> FStop{false};

  // Scanner state, touched by the thread only.
  std::int64_t FRecordStart = 0;
  std::string FLine;  // the line being gathered across blocks
  std::string FFirstLine;
  bool FHaveFirstLine = false;
  bool FRecordHasText = false;
  std::vector<Span> FNewSpans;
  std::vector<std::string> FNewNames;

  // Shared with readers, under FLock.
  mutable std::mutex FLock;
  std::vector<Span> FSpans;
  std::vector<std::string> FPendingNames;
  ProgressInfo FProgress;
  std::int64_t FBytesRead = 0;  // compressed or plain bytes consumed, for progress

  std::thread FThread;
};

}  // namespace orvchem::view
