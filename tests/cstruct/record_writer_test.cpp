// Writing structure records: an SD record carries its data items and reads back the same.

#include "cstruct/record_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cstruct/record_reader.h"
#include "structfile_text.h"

namespace orvchem {
namespace {

using test::Atom;
using test::Bond;
using test::Mol;

// One record as read back: its data items and its text written in each of the four layouts.
struct Record {
  std::string Molfile;
  TDataItems Items;
  std::string Sdf;
  std::string Contab;
  std::string MolConnX;
};

// Every record of an SD text (small enough for a pipe's buffer), with its molfile and its
// SD record as written.
std::vector<Record> ReadBack(const std::string& Text) {
  // All the text is written before any is read on this one thread, so it must fit in the pipe's
  // buffer. Closing the write end marks the end of input.
  int Fds[2];
  EXPECT_EQ(::pipe(Fds), 0);
  EXPECT_EQ(::write(Fds[1], Text.data(), Text.size()), static_cast<ssize_t>(Text.size()));
  ::close(Fds[1]);
  TRecordReader Reader;
  EXPECT_TRUE(Reader.OpenDescriptor(Fds[0], "records"));
  std::vector<Record> Records;
  TCTab Tab(nullptr);
  TRecordInfo R;
  // Faithful is passed by reference into each write. It is checked after the SD write, and the SD
  // write is expected to leave it true.
  bool Faithful = false;
  while (Reader.Next(Tab, R)) {
    EXPECT_TRUE(R.Ok) << R.Error;
    Record Rec;
    // The molfile is written with no items, so it can be compared as the part that comes before
    // the items in the SD record.
    Rec.Molfile = RecordText(TWriteLayout::Mol, Tab, {}, R.Number, Faithful);
    Rec.Items = R.Items;
    Rec.Sdf = RecordText(TWriteLayout::SDF, Tab, R.Items, R.Number, Faithful);
    EXPECT_TRUE(Faithful);
    Rec.Contab = RecordText(TWriteLayout::Contab, Tab, {}, R.Number, Faithful);
    Rec.MolConnX = RecordText(TWriteLayout::MolConnX, Tab, {}, R.Number, Faithful);
    Records.push_back(Rec);
  }
  ::close(Fds[0]);
  return Records;
}

TEST(RecordWriter, SdRecordsKeepTheirDataItems) {
  const std::string Ethanol =
      Mol("ethanol", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C"), Atom(2, 1, 0, "O")},
          {Bond(1, 2, 1), Bond(2, 3, 1)});
  const std::string Text =
      Ethanol + "> <MELTP>\n-114\n\n> <note>\ntwo\nlines\n\n$$$$\n" +
      Mol("ethane", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")}, {Bond(1, 2, 1)}) + "$$$$\n";
  const std::vector<Record> First = ReadBack(Text);
  ASSERT_EQ(First.size(), 2u);
  EXPECT_EQ(First[0].Items, (TDataItems{{"MELTP", "-114"}, {"note", "two\nlines"}}));
  // An SD record is its molfile, then each item as "> <name>", its value and a blank line, then
  // "$$$$".
  EXPECT_EQ(First[0].Sdf, First[0].Molfile + "> <MELTP>\n-114\n\n> <note>\ntwo\nlines\n\n$$$$\n");
  EXPECT_EQ(First[1].Sdf, First[1].Molfile + "$$$$\n");
  // Written out and read again: the same structures and items, so the same text.
  const std::vector<Record> Second = ReadBack(First[0].Sdf + First[1].Sdf);
  ASSERT_EQ(Second.size(), 2u);
  for (std::size_t I = 0; I < 2; ++I) {
    EXPECT_EQ(Second[I].Sdf, First[I].Sdf) << I;
    EXPECT_EQ(Second[I].Items, First[I].Items) << I;
  }
}

TEST(RecordWriter, EachLayoutHasItsMarks) {
  const std::vector<Record> Records =
      ReadBack(Mol("ethane", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")}, {Bond(1, 2, 1)}) + "$$$$\n");
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_NE(Records[0].Molfile.find("V2000"), std::string::npos);
  EXPECT_EQ(Records[0].Molfile.find("$$$$"), std::string::npos);
  // rfind with position 0 looks only at the start, so this checks that the text begins with the
  // mark.
  EXPECT_EQ(Records[0].Contab.rfind("/CONTAB", 0), 0u);
  EXPECT_EQ(Records[0].MolConnX.rfind("MOLCONNX", 0), 0u);
}

}  // namespace
}  // namespace orvchem
