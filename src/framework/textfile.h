#pragma once
// Text files as the runtime's Read/ReadLn/Write/WriteLn see them: buffered reading and
// writing of files and of in-memory text.
//
// Reading rules:
// - A line ends with LF, CR LF or a lone CR.
// - ReadLine returns the rest of the current line without its end and consumes the end;
//   at the end of the file it returns an empty text.
// - ReadChar returns line-end characters as they stand; at the end of the file it
//   returns Ctrl-Z (0x1A), as the runtime does.
// - ReadInteger and ReadReal skip blanks, tabs and line ends, take the token up to the
//   next blank, tab or line end and convert it. A token that is no number raises
//   EInOutError(ioInvalidNumericFormat); at the end of the file the value is 0. The
//   character behind the token is not consumed.
// - ReadString(n) reads at most n characters and stops before a line end.
// Writing: WriteLn ends lines with LF.
// Misuse (reading a file opened for writing and so on) raises EInOutError with the
// runtime's codes 103, 104 and 105.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvchem {

// Right-justifies S in Width characters (no cut when S is longer).
std::string PadLeft(std::string_view S, int Width);
// An integer as Write(i:Width) gives it.
std::string FormatInt(std::int64_t Value, int Width = 0);
// A real as Write(x:Width:Decimals) gives it: fixed notation with Decimals places,
// right-justified. With Decimals < 0, the runtime's floating form
// "-d.ddddE+dddd" with as many mantissa places as Width allows (1 to 14; 14 for Width 0).
std::string FormatReal(double Value, int Width = 0, int Decimals = -1);

class TextFile {
 public:
  TextFile() = default;  // closed
  ~TextFile();
  TextFile(TextFile&& Other) noexcept;
  TextFile& operator=(TextFile&& Other) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens an existing file for reading (Reset).
  static TextFile OpenRead(const std::string& FileName);
  // Creates or empties a file for writing (Rewrite).
  static TextFile Create(const std::string& FileName);
  // Opens a file for writing at its end (Append); the file must exist.
  static TextFile Append(const std::string& FileName);
  // Reads the given text.
  static TextFile FromString(std::string Text);
  // Writes into memory; Text() returns what has been written.
  static TextFile InMemory();

  // Writes out what is buffered and closes; a closed file may be closed again.
  void Close();
  bool IsOpen() const { return FMode != Mode::Closed; }
  const std::string& FileName() const { return FFileName; }
  const std::string& Text() const { return FOutText; }
  // Number of the line the read position is on, from 1; for messages.
  int LineNo() const { return FLineNo; }

  // ---- reading
  bool Eof();
  bool Eoln();
  char ReadChar();
  std::string ReadLine();
  // As ReadLine, into Line (its capacity is reused).
  void ReadLine(std::string& Line);
  // As ReadLine; the view stays valid until the next operation on this file.
  std::string_view ReadLineView();
  // Skips the rest of the line and its end (ReadLn without variables).
  void SkipLine() { ReadLineView(); }
  std::int32_t ReadInteger();
  double ReadReal();
  std::string ReadString(int MaxLen);

  // ---- writing
  void Write(std::string_view S, int Width = 0);
  void Write(const char* S, int Width = 0) { Write(std::string_view(S), Width); }
  void Write(const std::string& S, int Width = 0) { Write(std::string_view(S), Width); }
  void Write(char C);
  template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>) void Write(T Value, int Width = 0) {
    WriteInt(static_cast<std::int64_t>(Value), Width);
  }
  void Write(double Value, int Width = 0, int Decimals = -1);
  void WriteLn() { Write('\n'); }
  template <typename... Args>
  void WriteLn(Args&&... A) {
    Write(static_cast<Args&&>(A)...);
    WriteLn();
  }
  void Flush();

 private:
  enum class Mode { Closed, Reading, Writing };
  static constexpr std::size_t BufSize = 1 << 16;

  static TextFile OpenFile(const std::string& FileName, int Flags, Mode AMode);
  void RequireReading();
  void RequireWriting();
  bool Fill();
  bool FillKeeping(std::size_t& Mark);
  void SkipBlanksAndLineEnds();
  bool ReadToken();
  void WriteInt(std::int64_t Value, int Width);
  void Put(std::string_view S);
  void FlushBuffer();
  void CloseHandle() noexcept;
  [[noreturn]] void Fail(int Code) const;

  Mode FMode = Mode::Closed;
  bool FInMemory = false;
  int FHandle = -1;
  std::string FFileName;
  // Reading: bytes FBuf[FPos, FLen) are not yet consumed. Writing: FBuf[0, FLen) are
  // waiting to be written.
  std::vector<char> FBuf;
  std::size_t FPos = 0;
  std::size_t FLen = 0;
  std::string FOutText;
  std::string FToken;
  int FLineNo = 1;
  bool FAfterCR = false;
};

}  // namespace orvchem
