#pragma once
// The shared sample of the benchmarks (bench/data/nci5k.sdf.gz, 4,986 records), read record
// by record for tests that compare two ways of computing the same result on real molecules.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cstruct/ctab.h"
#include "cstruct/structfile.h"
#include "framework/textfile.h"

namespace orvchem::test {

inline std::string SamplePath() {
  return ORV_BENCH_DATA_DIR "/nci5k.sdf.gz";
}

// The unpacked text; empty when gunzip cannot be run.
inline std::string SampleText() {
  std::string Text;
  FILE* Pipe = ::popen(("gunzip -c '" + SamplePath() + "'").c_str(), "r");
  if (Pipe == nullptr) return Text;
  char Buffer[1 << 16];
  for (std::size_t Got; (Got = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
    Text.append(Buffer, Got);
  ::pclose(Pipe);
  return Text;
}

// Calls Visit(Tab, RecordNumber) for every record the reader accepts; returns the number of
// records visited.
template <typename TVisit>
int ForEachSampleRecord(TVisit&& Visit) {
  TextFile In = TextFile::FromString(SampleText());
  TCTab Tab(nullptr);
  TProps Props;
  int Visited = 0;
  // A bound on the loop, in case a reader stops consuming lines.
  for (int Record = 1; !In.Eof() && Record <= 1000000; ++Record) {
    if (!Tab.ReadFromMDLSDFile(In, Props)) continue;
    Visit(Tab, Record);
    ++Visited;
  }
  return Visited;
}

// Every record the reader accepts, read once and kept for the life of the process.
inline const std::vector<std::unique_ptr<TCTab>>& SampleTables() {
  static const std::vector<std::unique_ptr<TCTab>> Tabs = [] {
    std::vector<std::unique_ptr<TCTab>> Out;
    ForEachSampleRecord([&](TCTab& Tab, int) {
      Out.push_back(std::make_unique<TCTab>(nullptr));
      Out.back()->CopyFrom(&Tab);
    });
    return Out;
  }();
  return Tabs;
}

}  // namespace orvchem::test
