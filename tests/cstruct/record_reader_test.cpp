// Reading structure files record by record: layouts from the content, pipes, gzip, the
// reasons of failed records and of inputs that are no structure file.

#include "cstruct/record_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cstruct/record_writer.h"
#include "cstruct/sample.h"
#include "cstruct/structfile.h"
#include "structfile_text.h"

namespace orvchem {
namespace {

using test::Atom;
using test::Bond;
using test::Mol;

// Builds a three-atom molfile text (C, C, O) with two single bonds. It is the ordinary, valid
// record that most cases here are built around.
std::string Ethanol(const std::string& Name) {
  return Mol(Name, {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C"), Atom(2, 1, 0, "O")},
             {Bond(1, 2, 1), Bond(2, 3, 1)});
}

// Three records: an ordinary one with items, one with a bond type 0 (line 20 of the
// file), one with a charge in "M  CHG" only.
std::string ThreeRecords() {
  // The first record has two data items. The "note" value spans two lines and must come back
  // joined by a newline, with no trailing blank line.
  std::string Text = Ethanol("one") + "> <MELTP>\n-114\n\n> <note>\ntwo\nlines\n\n$$$$\n";
  Text += Mol("two", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")}, {Bond(1, 2, 0)}) + "$$$$\n";
  std::string Third = Ethanol("three");
  // The charge is written only in the property block, so a reader that ignored "M  CHG" would give
  // atom 3 a charge of 0, not -1.
  Third.insert(Third.find("M  END"), "M  CHG  1   3  -1\n");
  return Text + Third + "$$$$\n";
}

// A temporary file named with the process id, so test processes running at the same time do not
// share a path. The destructor deletes it.
class TempFile {
 public:
  explicit TempFile(const std::string& Name)
      : FPath((std::filesystem::temp_directory_path() /
               ("orv_records_" + std::to_string(::getpid()) + "_" + Name))
                  .string()) {}
  ~TempFile() { std::remove(FPath.c_str()); }
  const std::string& Path() const { return FPath; }
  // Binary mode keeps the text byte for byte, with no newline translation.
  void Write(const std::string& Text) const { std::ofstream(FPath, std::ios::binary) << Text; }
  void WriteGzip(const std::string& Text) const {
    gzFile F = gzopen(FPath.c_str(), "wb");
    gzwrite(F, Text.data(), static_cast<unsigned>(Text.size()));
    gzclose(F);
  }

 private:
  std::string FPath;
};

// What one reading gives: per record, the info, the atom count and the charge of atom 3. It also
// holds the reader-wide error, layout and compression state, taken after the last record.
struct Read {
  std::vector<TRecordInfo> Records;
  std::vector<int> Atoms;
  std::vector<int> FirstCharges;
  std::string InputError;
  TRecordLayout Layout = rlMolfile;
  bool Compressed = false;
};

// Next fills the same Tab and R on every call, so each value is copied out before the next call
// overwrites it. The charge of atom 3 is taken only when the table has at least three atoms, and
// is 0 otherwise.
Read ReadAll(TRecordReader& Reader) {
  Read Result;
  TCTab Tab(nullptr);
  TRecordInfo R;
  while (Reader.Next(Tab, R)) {
    Result.Records.push_back(R);
    Result.Atoms.push_back(Tab.NAtoms());
    Result.FirstCharges.push_back(Tab.NAtoms() >= 3 ? Tab.GetCharge(3) : 0);
  }
  Result.InputError = Reader.InputError();
  Result.Layout = Reader.Layout();
  Result.Compressed = Reader.Compressed();
  return Result;
}

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value. The
// temporary file lives until ReadAll has finished.
Read ReadText(const std::string& Text, bool Gzip = false) {
  TempFile F(Gzip ? "in.gz" : "in.txt");
  if (Gzip)
    F.WriteGzip(Text);
  else
    F.Write(Text);
  TRecordReader Reader;
  EXPECT_TRUE(Reader.Open(F.Path()));
  return ReadAll(Reader);
}

void ExpectThreeRecords(const Read& R) {
  ASSERT_EQ(R.Records.size(), 3u) << R.InputError;
  EXPECT_EQ(R.InputError, "");
  EXPECT_EQ(R.Layout, rlSDFile);
  EXPECT_TRUE(R.Records[0].Ok);
  EXPECT_EQ(R.Records[0].Props[1].ID.View(), "MELTP");
  ASSERT_EQ(R.Records[0].Items.size(), 2u);
  EXPECT_EQ(R.Records[0].Items[1].first, "note");
  EXPECT_EQ(R.Records[0].Items[1].second, "two\nlines");
  EXPECT_FALSE(R.Records[1].Ok);
  EXPECT_TRUE(R.Records[1].Loaded);  // entered as a single bond
  EXPECT_EQ(R.Records[1].FirstLine, 19);
  EXPECT_EQ(R.Records[1].ErrorLine, 25);
  EXPECT_EQ(R.Records[1].Error, "bond type 0 outside 1..4 read as a single bond");
  EXPECT_TRUE(R.Records[2].Ok);
  EXPECT_EQ(R.FirstCharges[2], -1);
}

// Three readings of the same text: from a plain file, from gzip (two copies, so six records, with
// Compressed set), and through a pipe that is fed 600 records. Record numbers go on across the
// whole stream, so the last of 600 records has Number 600.
TEST(RecordReaderTest, FilePipeAndGzipGiveTheSameRecords) {
  ExpectThreeRecords(ReadText(ThreeRecords()));
  const Read Gz = ReadText(ThreeRecords() + ThreeRecords(), true);
  EXPECT_TRUE(Gz.Compressed);
  EXPECT_EQ(Gz.Records.size(), 6u);

  int Fds[2];
  ASSERT_EQ(::pipe(Fds), 0);
  std::string Many;
  // The pipe is fed from a second thread. If one thread wrote all this text before reading, the
  // write would block once the pipe buffer was full.
  for (int I = 0; I < 200; ++I) Many += ThreeRecords();  // more than a pipe buffer holds
  std::thread Writer([&Many, Fd = Fds[1]] {
    std::size_t Done = 0;
    while (Done < Many.size()) {
      const ssize_t N = ::write(Fd, Many.data() + Done, Many.size() - Done);
      // Stops on an error or a zero-byte write, so the thread cannot loop forever if the read end
      // is gone.
      if (N <= 0) break;
      Done += static_cast<std::size_t>(N);
    }
    ::close(Fd);
  });
  TRecordReader Reader;
  ASSERT_TRUE(Reader.OpenDescriptor(Fds[0], "pipe"));
  const Read Piped = ReadAll(Reader);
  // The thread is joined only after reading has ended, because the writer needs the reader to
  // drain the pipe.
  Writer.join();
  ::close(Fds[0]);
  EXPECT_EQ(Piped.Records.size(), 600u);
  EXPECT_EQ(Piped.Records.back().Number, 600);
  EXPECT_EQ(Piped.InputError, "");
}

// Open succeeds on each of these texts. The failure shows only as no records plus a named
// InputError. Only a path that cannot be opened makes Open return false.
TEST(RecordReaderTest, InputsThatAreNoStructureFileAreNamed) {
  const struct {
    const char* What;
    std::string Text;
    const char* Error;
  } Cases[] = {
      {"empty", "", "no records"},
      {"blank", "\n  \n\n", "no records"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "binary data: not a structure file"},
      {"SMILES", "CCO ethanol\nc1ccccc1 benzene\n",
       "SMILES: not supported, convert it to an SD file"},
      {"CML", "<?xml version=\"1.0\"?>\n<molecule id=\"m1\"/>\n",
       "CML: not supported, convert it to an SD file"},
  };
  for (const auto& C : Cases) {
    const Read R = ReadText(C.Text);
    EXPECT_TRUE(R.Records.empty()) << C.What;
    EXPECT_EQ(R.InputError, C.Error) << C.What;
  }
  TRecordReader Missing;
  EXPECT_FALSE(Missing.Open("/nonexistent/dir/x.sdf"));
  EXPECT_NE(Missing.InputError().find("cannot open"), std::string::npos);
}

// A molfile with no bonds whose first Hydrogens atoms are H and the rest C. With 95 atoms and 40
// hydrogens, 55 heavy atoms remain, the number quoted in the error.
std::string ManyAtoms(int Atoms, int Hydrogens) {
  std::string Text = "big\n\n\n" + test::Counts(Atoms, 0);
  for (int I = 0; I < Atoms; ++I) Text += Atom(I, 0, 0, I < Hydrogens ? "H" : "C");
  return Text + "M  END\n$$$$\n";
}

TEST(RecordReaderTest, FailedRecordsSayWhyAndWhere) {
  const struct {
    const char* What;
    std::string Text;
    std::string Error;
    int Line;
    bool Loaded;
  } Cases[] = {
      {"V3000",
       "v3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  END\n$$$$\n",
       "V3000 molfile: not supported, convert it to V2000", 4, false},
      {"too many atoms", ManyAtoms(95, 0), "95 atoms; a structure holds at most 63", 4, false},
      {"explicit hydrogens", ManyAtoms(95, 40),
       "95 atoms; a structure holds at most 63 (55 without its explicit hydrogens, which the "
       "table cannot drop on reading)",
       4, false},
      {"broken counts", "x\n\n\nabc\n$$$$\n", "broken counts line: no atom count in columns 1-3", 4,
       false},
      {"cut in atoms", "cut\n\n\n" + test::Counts(3, 2) + Atom(0, 0, 0, "C") + "$$$$\n",
       "record ends inside its atom block (1 of 3 atoms)", 6, false},
      {"bond type -1",
       Mol("neg", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, "C")}, {Bond(1, 2, -1)}) + "$$$$\n",
       "bond type -1 outside 1..4 read as a single bond", 7, true},
  };
  for (const auto& C : Cases) {
    const Read R = ReadText(Ethanol("first") + "$$$$\n" + C.Text);
    ASSERT_EQ(R.Records.size(), 2u) << C.What;
    const TRecordInfo& Rec = R.Records[1];
    EXPECT_FALSE(Rec.Ok) << C.What;
    EXPECT_EQ(Rec.Error, C.Error) << C.What;
    // ErrorLine is absolute in the file, so the record-relative line is shifted by the record's
    // first line.
    EXPECT_EQ(Rec.ErrorLine, Rec.FirstLine + C.Line - 1) << C.What;
    EXPECT_EQ(Rec.Loaded, C.Loaded) << C.What;
  }
}

// A single molfile with no "$$$$" is read in the molfile layout, and its property block still
// applies: the charge of atom 3 comes only from "M  CHG".
TEST(RecordReaderTest, MolfileGetsItsPropertyBlock) {
  std::string Text = Ethanol("single");
  Text.insert(Text.find("M  END"), "M  CHG  1   3  -1\nM  ISO  1   1  13\n");
  const Read R = ReadText(Text);
  ASSERT_EQ(R.Records.size(), 1u);
  EXPECT_EQ(R.Layout, rlMolfile);
  EXPECT_TRUE(R.Records[0].Ok);
  EXPECT_EQ(R.FirstCharges[0], -1);
}

// An element the reader does not know reads as atomic number 0, as it always did, but the
// symbol stays with the atom and is written back, and the record names it with its line.
TEST(RecordReaderTest, UnknownSymbolsAreKeptWrittenBackAndNamed) {
  struct Case {
    std::string Symbol;
    std::string Written;  // in the atom line written back
  };
  // "*" is the one symbol here that gives no warning. The other four each give exactly one
  // warning.
  const Case Cases[] = {{"Xx", "Xx"}, {"??", "??"}, {"7", "7"}, {"Q", "Q"}, {"*", "*"}};
  for (const Case& C : Cases) {
    const std::string Text =
        Mol("odd", {Atom(0, 0, 0, "C"), Atom(1, 0, 0, C.Symbol.c_str())}, {Bond(1, 2, 1)});
    const Read R = ReadText(Text + "$$$$\n");
    ASSERT_EQ(R.Records.size(), 1u) << C.Symbol;
    const TRecordInfo& Info = R.Records[0];
    EXPECT_TRUE(Info.Ok) << C.Symbol;
    if (C.Symbol == "*") {
      EXPECT_TRUE(Info.Warnings.empty());
    } else {
      ASSERT_EQ(Info.Warnings.size(), 1u) << C.Symbol;
      EXPECT_EQ(Info.Warnings[0].first, 6);  // the second atom line
      EXPECT_NE(Info.Warnings[0].second.find("\"" + C.Symbol + "\""), std::string::npos);
      EXPECT_NE(Info.Warnings[0].second.find("left out of formula and weight"), std::string::npos);
    }
    // The table's own molfile reader is used here, apart from the record reader, to check that the
    // symbol survives into the written atom line.
    TCTab Tab(nullptr);
    TextFile In = TextFile::FromString(Text);
    ASSERT_TRUE(Tab.ReadFromMDLMolFile(In)) << C.Symbol;
    EXPECT_EQ(Tab.GetAtNum(2), 0);
    bool Faithful = true;
    const std::string Written = RecordText(TWriteLayout::Mol, Tab, {}, 1, Faithful);
    EXPECT_TRUE(Faithful) << C.Symbol;
    std::string Symbol = C.Written;
    // The symbol is padded to three columns, so "7" is looked for as " 7   0  0" and cannot match
    // some other field that merely contains a 7.
    Symbol.resize(3, ' ');
    EXPECT_NE(Written.find(" " + Symbol + " 0  0"), std::string::npos) << Written;
  }
  EXPECT_EQ(sizeof(CTElem), 88u);  // the symbol took what was padding
}

TEST(RecordReaderTest, OverlongLineEndsTheRecordAndTheNextOneIsRead) {
  std::string Text = "long\n\n\n" + test::Counts(1, 0);
  Text.append(TRecordReader::MaxRecordBytes + 10, '0');
  Text += "\n$$$$\n" + Ethanol("after") + "$$$$\n";
  const Read R = ReadText(Text);
  ASSERT_GE(R.Records.size(), 2u);
  EXPECT_FALSE(R.Records[0].Ok);
  EXPECT_EQ(R.Records[0].ErrorLine, 5);
  EXPECT_EQ(R.Records[0].Error, "line longer than 16 MiB: record cut");
  EXPECT_TRUE(R.Records.back().Ok);
  EXPECT_EQ(R.Atoms.back(), 3);
}

TEST(RecordReaderTest, ClearTextRecordsSplitAtTheirMarkers) {
  const std::string One = "/CONTAB 3 1\n x\n1 6 12 0 0 0 0 0 0\n";
  const Read R = ReadText("free text\n" + One + One);
  EXPECT_EQ(R.Layout, rlContab);
  ASSERT_EQ(R.Records.size(), 2u);
  EXPECT_TRUE(R.Records[1].Ok);
  EXPECT_EQ(R.Records[1].FirstLine, 5);
}

// What a table holds, as text, to compare two reads of the same record.
std::string TableText(const TCTab& Tab) {
  // Every per-atom value is turned into text. Coordinates appear both with std::to_string's six
  // decimals and with %.17g, which writes a double exactly, so any difference in the originals
  // shows. All MaxConns slots are listed, the empty ones too.
  std::string Text = Tab.StrucName() + " cas " + std::to_string(Tab.BinCASNr()) + "\n";
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    Text += std::to_string(Tab.GetAtNum(I)) + " " + std::to_string(Tab.GetAtWeight(I)) + " " +
            std::to_string(Tab.GetCharge(I)) + " " + std::to_string(Tab.GetMassNumber(I)) + " " +
            std::to_string(Tab.GetRadical(I)) + " " + std::to_string(Tab.GetRGroup(I)) + " " +
            std::to_string(Tab.GetValence(I)) + " " + std::to_string(Tab.GetAtomEntries(I).Attrib) +
            " " + std::to_string(Tab.GetAtomEntries(I).AtFlag) + " " +
            std::to_string(Tab.HasOrigCoords(I));
    for (int D = 1; D <= 3; ++D) {
      char Orig[32];
      std::snprintf(Orig, sizeof Orig, "%.17g", Tab.GetOrigCoords(I, D));
      Text += " " + std::to_string(Tab.GetCoords(I, D)) + "/" + Orig;
    }
    for (int K = 1; K <= MaxConns; ++K) {
      Text += " " + std::to_string(Tab.GetConnTo(I, K)) + ":" +
              std::to_string(Tab.GetTypConn(I, K)) + ":" + std::to_string(Tab.GetBondStereo(I, K));
    }
    Text += "\n";
  }
  return Text;
}

// Splitting the records off first and reading them into tables later, in any order, gives
// what Next gives: every field of each record and every value of its table.
TEST(RecordReaderTest, TextsParsedLaterReadAsNext) {
  std::string Overlong = "long\n\n\n" + test::Counts(1, 0);
  Overlong.append(TRecordReader::MaxRecordBytes + 10, '0');
  Overlong += "\n$$$$\n" + Ethanol("after") + "$$$$\n";
  const std::string One = "/CONTAB 3 1\n x\n1 6 12 0 0 0 0 0 0\n";
  std::string WithProperties = Ethanol("props");
  WithProperties.insert(WithProperties.find("M  END"), "M  ISO  1   1  13\nM  RAD  1   2   2\n");
  // The first input adds a record whose counts line says 999 atoms, then an ethanol record with no
  // "$$$$" at the end of the file.
  const std::string Inputs[] = {ThreeRecords() + "x\n\n\n999 1\n$$$$\n" + Ethanol("cut"), Overlong,
                                "free text\n" + One + One, WithProperties};
  for (const std::string& Input : Inputs) {
    TempFile F("texts.txt");
    F.Write(Input);
    // Two readers on the same file: one parses as it goes, the other only splits off the texts.
    TRecordReader ByNext, ByText;
    ASSERT_TRUE(ByNext.Open(F.Path()));
    ASSERT_TRUE(ByText.Open(F.Path()));
    std::vector<std::pair<TRecordInfo, std::string>> Expected;
    TCTab Tab(nullptr);
    TRecordInfo R;
    while (ByNext.Next(Tab, R)) Expected.emplace_back(R, TableText(Tab));
    std::vector<TRecordText> Texts;
    for (TRecordText T; ByText.NextText(T);) Texts.push_back(T);
    EXPECT_EQ(ByText.InputError(), ByNext.InputError());
    ASSERT_EQ(Texts.size(), Expected.size());
    // The texts are parsed from last to first. Tab and R still hold the last record from Next, so
    // equal results show that ParseRecord sets every compared value and depends on nothing but the
    // text.
    for (std::size_t I = Texts.size(); I-- > 0;) {
      TRecordReader::ParseRecord(Texts[I], Tab, R);
      const TRecordInfo& E = Expected[I].first;
      EXPECT_EQ(R.Number, E.Number);
      EXPECT_EQ(R.FirstLine, E.FirstLine);
      EXPECT_EQ(R.Ok, E.Ok);
      EXPECT_EQ(R.Loaded, E.Loaded);
      EXPECT_EQ(R.Error, E.Error);
      EXPECT_EQ(R.ErrorLine, E.ErrorLine);
      EXPECT_EQ(R.Items, E.Items);
      for (std::size_t P = 1; P <= R.Props.size(); ++P) {
        EXPECT_EQ(R.Props[P].ID.View(), E.Props[P].ID.View());
        EXPECT_EQ(R.Props[P].Par, E.Props[P].Par);
      }
      EXPECT_EQ(TableText(Tab), Expected[I].second) << "record " << R.Number;
    }
  }
}

}  // namespace
}  // namespace orvchem

namespace orvchem {
namespace {

// The first record end may lie far from the start: a long data item in the first record,
// or many blank lines ahead of it. The layout is still the SD file's, its items kept; a
// layout given by the caller is obeyed whatever lies ahead.
TEST(RecordReaderTest, LayoutFoundWhereverTheFirstRecordEnds) {
  const std::string LongItem = Ethanol("long") + "> <CAS_RN>\n64-17-5\n\n> <abstract>\n" +
                               std::string(70000, 'x') + "\n\n$$$$\n" + Ethanol("second") +
                               "> <CAS_RN>\n67-56-1\n\n$$$$\n";
  const std::string Blank = std::string(70000, '\n') + ThreeRecords();
  for (const bool Gzip : {false, true}) {
    const Read Long = ReadText(LongItem, Gzip);
    EXPECT_EQ(Long.Layout, rlSDFile);
    ASSERT_EQ(Long.Records.size(), 2u) << Long.InputError;
    ASSERT_EQ(Long.Records[0].Items.size(), 2u);
    EXPECT_EQ(Long.Records[0].Items[0].second, "64-17-5");
    EXPECT_EQ(Long.Records[0].Items[1].second.size(), 70000u);
    EXPECT_EQ(Long.Records[1].Items[0].second, "67-56-1");
    // The blank lines belong to the first record: it starts at line 1.
    const Read AfterBlank = ReadText(Blank, Gzip);
    EXPECT_EQ(AfterBlank.Layout, rlSDFile);
    ASSERT_EQ(AfterBlank.Records.size(), 3u) << AfterBlank.InputError;
    EXPECT_EQ(AfterBlank.Records[0].Items.size(), 2u);
    EXPECT_EQ(AfterBlank.Records[1].FirstLine, 70019);
    EXPECT_EQ(AfterBlank.FirstCharges[2], -1);
  }
  TempFile F("forced.sdf");
  F.Write(Blank);
  TRecordReader Forced;
  ASSERT_TRUE(Forced.Open(F.Path()));
  // The layout is set after Open and before the first record is read.
  Forced.SetLayout(rlSDFile);
  const Read R = ReadAll(Forced);
  ASSERT_EQ(R.Records.size(), 3u) << R.InputError;
  EXPECT_EQ(R.Records[0].Items.size(), 2u);
}

// The record's text with its property block cut down to "M  END", as the molfile reader
// that stops at the first property line reads it.
std::string WithoutProperties(const std::string& Text) {
  std::string Out;
  std::size_t Pos = 0;
  for (int Line = 1; Pos < Text.size(); ++Line) {
    // A last line without a newline gives npos, which is clamped to the end of the text.
    const std::size_t End = std::min(Text.find('\n', Pos), Text.size());
    const std::string_view L(Text.data() + Pos, End - Pos);
    if (Line > 4 && (L.substr(0, 3) == "M  " || L.substr(0, 3) == "A  " ||
                     L.substr(0, 3) == "G  " || L.substr(0, 2) == "> " || L == "$$$$"))
      break;
    Out.append(L);
    Out += '\n';
    Pos = End + 1;
  }
  return Out + "M  END\n";
}

// Every record of the shared sample through the documented readers and the record reader:
// the documented SD reader and the record reader give the same table, items and result; the
// documented molfile reader, which stops at the first property line, gives what the record
// reader gives for the record without its property lines.
TEST(RecordReaderTest, SameTablesAsTheDocumentedReadersOnTheSample) {
  const std::string Sample = test::SampleText();
  if (Sample.empty()) GTEST_SKIP() << "cannot unpack " << test::SamplePath();
  TempFile F("sample.sdf");
  F.Write(Sample);
  TRecordReader Reader;
  ASSERT_TRUE(Reader.Open(F.Path()));
  // The SD reader walks the whole sample in step with the record reader. Each record, the failed
  // ones too, is read by both before any skip, so the two stay on the same record.
  TextFile Documented = TextFile::FromString(Sample);
  TCTab ByRecord(nullptr), BySD(nullptr), ByMol(nullptr), ByRecordCut(nullptr);
  TProps Props;
  TRecordText T;
  TRecordInfo R, RCut;
  int Compared = 0;
  while (Reader.NextText(T)) {
    TRecordReader::ParseRecord(T, ByRecord, R);
    const bool SDOk = BySD.ReadFromMDLSDFile(Documented, Props);
    ASSERT_EQ(SDOk, R.Ok) << "record " << T.Number;
    if (!R.Ok) continue;
    ASSERT_EQ(TableText(ByRecord), TableText(BySD)) << "record " << T.Number;
    for (std::size_t P = 1; P <= Props.size(); ++P) {
      EXPECT_EQ(R.Props[P].ID.View(), Props[P].ID.View()) << "record " << T.Number;
      // Parameters are compared only where the SD reader has a property ID. Unset slots may hold
      // anything.
      if (!Props[P].ID.Empty()) {
        EXPECT_EQ(R.Props[P].Par, Props[P].Par) << "record " << T.Number;
      }
    }
    TRecordText Cut = T;
    Cut.Text = WithoutProperties(T.Text);
    // The cut text is parsed as a lone molfile, the way the molfile reader below sees it.
    Cut.Layout = rlMolfile;
    TRecordReader::ParseRecord(Cut, ByRecordCut, RCut);
    TextFile Mol = TextFile::FromString(Cut.Text);
    ASSERT_EQ(ByMol.ReadFromMDLMolFile(Mol), RCut.Ok) << "record " << T.Number;
    ASSERT_EQ(TableText(ByRecordCut), TableText(ByMol)) << "record " << T.Number;
    ++Compared;
  }
  // Guards against a sample that unpacks but yields almost no records, which would let the checks
  // above pass trivially.
  EXPECT_GT(Compared, 4900);
}

}  // namespace
}  // namespace orvchem
