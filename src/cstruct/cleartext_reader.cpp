// Reading the table's own plain-text layouts, "CONTAB" and "CTABG": a marker somewhere in
// free text, the counts, name lines and the atom records by tokens, without conversion.

#include <algorithm>
#include <array>
#include <cstdint>

#include "cstruct/structfile.h"
#include "cstruct/structfile_parse.h"

namespace orvchem {

namespace {

using structfile::ToFloat;

struct ClearTextLayout {
  std::string_view Keyword;
  int LinesPerAtom;  // body lines of one atom, for the number of name lines
  bool HasIndex;     // an atom index leads each atom (read and ignored)
  bool HasZ;
  int FixedConns;  // 0: a count c, then c neighbours and c types; else always this many
};

constexpr ClearTextLayout ContabLayout{"CONTAB", 2, true, true, 0};
constexpr ClearTextLayout CtabgLayout{"CTABG", 1, false, false, 8};

// Reads up to a "/" and the word behind it (up to a blank, its first 8 characters kept),
// until a word holds the keyword or the file ends.
void FindMarker(TextFile& InFile, std::string_view Keyword) {
  constexpr std::size_t WordSize = 8;
  for (;;) {
    while (!InFile.Eof() && InFile.ReadChar() != '/') {
    }
    if (InFile.Eof()) return;
    std::array<char, WordSize> Word{};
    std::size_t Length = 0;
    char C = 0;
    do {
      C = InFile.ReadChar();
      if (Length < WordSize) Word[Length++] = C;
    } while (C != ' ' && !InFile.Eof());
    if (std::string_view(Word.data(), Length).find(Keyword) != std::string_view::npos) return;
    if (InFile.Eof()) return;
  }
}

std::uint8_t Low8(std::int32_t Value) {
  return static_cast<std::uint8_t>(Value & 0xFF);
}

// Neighbour numbers outside 1..63 (which would name no slot, or another atom once cut to
// 8 bits) and places beyond the record's 10 are read and dropped. A type below 1 (the
// empty-slot 0) or beyond a byte is entered as a single bond and clears Result.
void ReadConnections(TextFile& InFile, const ClearTextLayout& Layout, CTElem& AE, bool& Result) {
  const std::int32_t Count = Layout.FixedConns ? Layout.FixedConns : InFile.ReadInteger();
  std::array<std::int32_t, MaxConns> Partner{};
  for (std::int32_t K = 0; K < Count && !InFile.Eof(); ++K) {
    const std::int32_t P = InFile.ReadInteger();
    if (K < MaxConns) Partner[static_cast<std::size_t>(K)] = P;
  }
  int Slot = 1;
  for (std::int32_t K = 0; K < Count && !InFile.Eof(); ++K) {
    const std::int32_t Typ = InFile.ReadInteger();
    if (K >= MaxConns) continue;
    const std::int32_t P = Partner[static_cast<std::size_t>(K)];
    if (P < 1 || P > MaxAtoms) continue;
    const bool TypeFits = Typ >= 1 && Typ <= 255;
    Result = Result && TypeFits;
    AE.ConnTo[Slot] = Low8(P);
    AE.TypConn[Slot] = TypeFits ? Low8(Typ) : 1;
    ++Slot;
  }
}

void ReadAtomRecord(TextFile& InFile, const ClearTextLayout& Layout, CTElem& AE, bool& Result) {
  ClearCTElem(AE);
  if (Layout.HasIndex) InFile.ReadInteger();
  AE.AtNum = Low8(InFile.ReadInteger());
  AE.AtWeight = Low8(InFile.ReadInteger());
  AE.Attrib = Low8(InFile.ReadInteger());
  AE.Charge = static_cast<std::int8_t>(Low8(InFile.ReadInteger()));
  AE.Coords[1] = ToFloat(InFile.ReadReal());
  AE.Coords[2] = ToFloat(InFile.ReadReal());
  if (Layout.HasZ) AE.Coords[3] = ToFloat(InFile.ReadReal());
  ReadConnections(InFile, Layout, AE, Result);
}

// A name line gives all but its first character. An empty line gives nothing (skipping
// a character there would swallow the line end and take the next line as the name).
void ReadNameLine(TextFile& InFile, std::string& Name) {
  if (!InFile.Eoln()) InFile.ReadChar();
  Name.append(InFile.ReadLineView());
}

// Enters each bond that only one of its atoms lists on the other one as well; bonds both
// list keep the types read.
void CompleteOneSidedBonds(TCTab& Tab) {
  for (int I = 1; I <= Tab.NAtoms(); ++I) {
    for (int K = 1; K <= MaxConns; ++K) {
      const int J = Tab.GetConnTo(I, K);
      if (J >= 1 && J <= Tab.NAtoms() && J != I && Tab.CheckConnect(J, I) == 0)
        Tab.EnterConn(J, I, Tab.GetTypConn(I, K));
    }
  }
}

bool ReadBody(TCTab& Tab, TextFile& InFile, const ClearTextLayout& Layout) {
  bool Result = false;
  if (!InFile.Eof()) {
    const std::int64_t L = InFile.ReadInteger();
    const std::int64_t A = InFile.ReadInteger();
    InFile.SkipLine();
    if (L > 0) {
      Result = true;
      Tab.Clear();
      // The counts may promise more than the file holds: every loop also ends with it.
      std::string& Name = TCTabFileAccess::Name(Tab);
      for (std::int64_t K = L - Layout.LinesPerAtom * A; K > 0 && !InFile.Eof(); --K) {
        ReadNameLine(InFile, Name);
      }
      CTElem AE;
      std::int64_t I = 0;
      for (; I < A && !InFile.Eof(); ++I) {
        ReadAtomRecord(InFile, Layout, AE, Result);
        if (!Tab.AddAtom(AE)) Result = false;
      }
      // A record cut short is no record; a bond listed on one atom only is put on both.
      if (I < A) Result = false;
      CompleteOneSidedBonds(Tab);
    }
  }
  Tab.Changed();
  return Result;
}

}  // namespace

bool TCTab::ReadConnTabBody(TextFile& InFile) {
  return ReadBody(*this, InFile, ContabLayout);
}

bool TCTab::ReadFromClearTextFile(TextFile& InFile) {
  FindMarker(InFile, ContabLayout.Keyword);
  const bool Result = ReadConnTabBody(InFile);
  Changed();
  return Result;
}

bool TCTab::ReadFromClearTextFileCTABG(TextFile& InFile) {
  FindMarker(InFile, CtabgLayout.Keyword);
  return ReadBody(*this, InFile, CtabgLayout);
}

}  // namespace orvchem
