/*
 * Provides text files over a POSIX descriptor or an in-memory string, plus the number formatting
 * their writes use. One buffer serves both directions. While reading, FBuf[FPos, FLen) is unread
 * input, and FillKeeping moves kept bytes to the front before reading more. While writing, FBuf[0,
 * FLen) is pending output for FlushBuffer, and an in-memory writer appends to FOutText instead.
 * Each read and write checks the mode first and raises EInOutError on misuse or system failure.
 */
#include "framework/textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "framework/errors.h"

namespace orvchem {

namespace {

constexpr char CtrlZ = '\x1A';

bool IsLineEndChar(char C) {
  return C == '\n' || C == '\r';
}
bool IsTokenSeparator(char C) {
  return C == ' ' || C == '\t' || IsLineEndChar(C);
}

// The first line end ('\n' or '\r') in B[From, Len), or Len when there is none; two
// library scans instead of a test per byte.
std::size_t FindLineEnd(const char* B, std::size_t From, std::size_t Len) {
  // Scans for '\n' first, then for '\r' only before it: in "ab\r\ncd" the first scan stops at 3
  // and the second finds 2.
  if (From >= Len) return Len;
  const void* NL = std::memchr(B + From, '\n', Len - From);
  const std::size_t End =
      NL != nullptr ? static_cast<std::size_t>(static_cast<const char*>(NL) - B) : Len;
  const void* CR = std::memchr(B + From, '\r', End - From);
  return CR != nullptr ? static_cast<std::size_t>(static_cast<const char*>(CR) - B) : End;
}

// The runtime's floating form: sign or blank, one digit, point, Places digits, "E",
// sign and four exponent digits.
std::string FloatingForm(double Value, int Places) {
  char Buf[64];
  auto [End, Ec] =
      std::to_chars(Buf, Buf + sizeof Buf, std::fabs(Value), std::chars_format::scientific, Places);
  std::string_view Digits(Buf, static_cast<std::size_t>(End - Buf));
  const auto E = Digits.find('e');
  int Exponent = 0;
  std::from_chars(Digits.data() + E + (Digits[E + 1] == '+' ? 2 : 1), Digits.data() + Digits.size(),
                  Exponent);
  char ExpText[8];
  auto [ExpEnd, ExpEc] = std::to_chars(ExpText, ExpText + sizeof ExpText, std::abs(Exponent));
  std::string Text(1, std::signbit(Value) ? '-' : ' ');
  Text.append(Digits.substr(0, E));
  Text += 'E';
  Text += Exponent < 0 ? '-' : '+';
  Text.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, 4 - (ExpEnd - ExpText))), '0');
  Text.append(ExpText, ExpEnd);
  return Text;
}

}  // namespace

std::string PadLeft(std::string_view S, int Width) {
  std::string Text;
  if (Width > 0 && static_cast<std::size_t>(Width) > S.size()) {
    Text.assign(static_cast<std::size_t>(Width) - S.size(), ' ');
  }
  Text.append(S);
  return Text;
}

std::string FormatInt(std::int64_t Value, int Width) {
  char Buf[24];
  auto [End, Ec] = std::to_chars(Buf, Buf + sizeof Buf, Value);
  return PadLeft(std::string_view(Buf, static_cast<std::size_t>(End - Buf)), Width);
}

std::string FormatReal(double Value, int Width, int Decimals) {
  if (std::isnan(Value)) return PadLeft("Nan", Width);
  if (std::isinf(Value)) return PadLeft(Value < 0 ? "-Inf" : "+Inf", Width);
  if (Decimals < 0) {
    // Width - 9 places exactly fill Width, since the form has nine other characters: width 15
    // gives 6 places, and no width gives 14.
    const int Places = Width <= 0 ? 14 : std::clamp(Width - 9, 1, 14);
    return PadLeft(FloatingForm(Value, Places), Width);
  }
  char Buf[400];
  // Decimals are capped at 64, which together with the 309 integer digits of the largest double
  // stays within Buf.
  auto [End, Ec] =
      std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::fixed, std::min(Decimals, 64));
  return PadLeft(std::string_view(Buf, static_cast<std::size_t>(End - Buf)), Width);
}

// ---- opening and closing

TextFile::~TextFile() {
  try {
    Close();
  } catch (const EInOutError&) {
    // A destructor cannot report; callers who care call Close themselves.
  }
}

TextFile::TextFile(TextFile&& Other) noexcept {
  *this = std::move(Other);
}

TextFile& TextFile::operator=(TextFile&& Other) noexcept {
  if (this == &Other) return *this;
  try {
    Close();
  } catch (const EInOutError&) {
    // As in the destructor.
  }
  // Other is left closed with no handle, so its destructor neither flushes nor closes what was
  // moved.
  FMode = std::exchange(Other.FMode, Mode::Closed);
  FInMemory = Other.FInMemory;
  FHandle = std::exchange(Other.FHandle, -1);
  FFileName = std::move(Other.FFileName);
  FBuf = std::move(Other.FBuf);
  FPos = std::exchange(Other.FPos, 0);
  FLen = std::exchange(Other.FLen, 0);
  FOutText = std::move(Other.FOutText);
  FToken = std::move(Other.FToken);
  FLineNo = std::exchange(Other.FLineNo, 1);
  FAfterCR = std::exchange(Other.FAfterCR, false);
  return *this;
}

TextFile TextFile::OpenFile(const std::string& FileName, int Flags, Mode AMode) {
  TextFile F;
  F.FFileName = FileName;
  F.FHandle = ::open(FileName.c_str(), Flags | O_CLOEXEC, 0666);
  // Fail throws, so a failed open never returns a TextFile; whether writing was asked is passed on
  // for the error code.
  if (F.FHandle < 0) F.Fail(IOErrorCodeFromErrno(errno, AMode == Mode::Writing));
  F.FBuf.resize(BufSize);
  F.FMode = AMode;
  return F;
}

TextFile TextFile::OpenRead(const std::string& FileName) {
  return OpenFile(FileName, O_RDONLY, Mode::Reading);
}

TextFile TextFile::Create(const std::string& FileName) {
  return OpenFile(FileName, O_WRONLY | O_CREAT | O_TRUNC, Mode::Writing);
}

TextFile TextFile::Append(const std::string& FileName) {
  return OpenFile(FileName, O_WRONLY | O_APPEND, Mode::Writing);
}

TextFile TextFile::FromString(std::string Text) {
  TextFile F;
  F.FInMemory = true;
  // The whole text sits in the buffer, and because FInMemory stops refills, its end is the end of
  // the file.
  F.FBuf.assign(Text.begin(), Text.end());
  F.FLen = F.FBuf.size();
  F.FMode = Mode::Reading;
  return F;
}

TextFile TextFile::InMemory() {
  TextFile F;
  F.FInMemory = true;
  F.FMode = Mode::Writing;
  return F;
}

void TextFile::Close() {
  if (FMode == Mode::Closed) return;
  try {
    if (FMode == Mode::Writing) FlushBuffer();
  } catch (const EInOutError&) {
    // A failed flush still closes the handle before the error propagates, so the file ends up
    // Closed either way.
    CloseHandle();
    throw;
  }
  CloseHandle();
}

void TextFile::CloseHandle() noexcept {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  FMode = Mode::Closed;
  FBuf.clear();
  FPos = FLen = 0;
}

void TextFile::Fail(int Code) const {
  throw EInOutError(Code, FFileName);
}

void TextFile::RequireReading() {
  if (FMode == Mode::Reading) return;
  Fail(FMode == Mode::Closed ? ioFileNotOpen : ioNotOpenForInput);
}

void TextFile::RequireWriting() {
  if (FMode == Mode::Writing) return;
  Fail(FMode == Mode::Closed ? ioFileNotOpen : ioNotOpenForOutput);
}

// ---- reading

bool TextFile::FillKeeping(std::size_t& Mark) {
  // Keeps FBuf[Mark, FLen) by shifting it, and FPos with it, to the front, then reads more; Mark
  // is updated for the caller. With 8 bytes buffered and Mark 5, three bytes move to 0..2 and up
  // to five more are read.
  if (FInMemory) return false;
  if (Mark > 0) {
    std::memmove(FBuf.data(), FBuf.data() + Mark, FLen - Mark);
    FLen -= Mark;
    FPos -= Mark;
    Mark = 0;
  }
  // A full buffer with nothing to drop, as with a line longer than the buffer, doubles in size.
  if (FLen == FBuf.size()) FBuf.resize(FBuf.size() * 2);
  for (;;) {
    const ssize_t N = ::read(FHandle, FBuf.data() + FLen, FBuf.size() - FLen);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) Fail(IOErrorCodeFromErrno(errno, false));
    FLen += static_cast<std::size_t>(N);
    return N > 0;
  }
}

bool TextFile::Fill() {
  std::size_t Mark = FPos;
  return FillKeeping(Mark);
}

bool TextFile::Eof() {
  RequireReading();
  return FPos >= FLen && !Fill();
}

bool TextFile::Eoln() {
  // Eof has refilled if needed, so FBuf[FPos] is valid here.
  return Eof() || IsLineEndChar(FBuf[FPos]);
}

char TextFile::ReadChar() {
  if (Eof()) return CtrlZ;
  const char C = FBuf[FPos++];
  // A '\r' counts a line and a '\n' right after one does not, so "\r\n" counts once; FAfterCR
  // carries this across calls.
  if (C == '\r' || (C == '\n' && !FAfterCR)) ++FLineNo;
  FAfterCR = C == '\r';
  return C;
}

std::string_view TextFile::ReadLineView() {
  RequireReading();
  std::size_t Start = FPos;
  std::size_t Scan = FPos;
  for (;;) {
    // Start serves as the mark so the partial line survives refills, and Seen resumes the scan
    // where it stopped instead of rescanning the line.
    Scan = FindLineEnd(FBuf.data(), Scan, FLen);
    if (Scan < FLen) break;
    const std::size_t Seen = Scan - Start;
    if (!FillKeeping(Start)) {
      FPos = FLen;
      FAfterCR = false;
      // A last line without a line end is returned whole and does not add to FLineNo.
      return std::string_view(FBuf.data() + Start, FLen - Start);
    }
    Scan = Start + Seen;
  }
  const std::size_t Length = Scan - Start;
  const bool CR = FBuf[Scan] == '\r';
  FPos = Scan + 1;
  // A '\r' at the buffer's end needs one more read to know whether a '\n' follows as part of the
  // same line end.
  if (CR && FPos == FLen) FillKeeping(Start);
  if (CR && FPos < FLen && FBuf[FPos] == '\n') ++FPos;
  ++FLineNo;
  FAfterCR = false;
  // The view points into FBuf, so it holds only until the next read moves or refills the buffer.
  return std::string_view(FBuf.data() + Start, Length);
}

void TextFile::ReadLine(std::string& Line) {
  Line.assign(ReadLineView());
}

std::string TextFile::ReadLine() {
  return std::string(ReadLineView());
}

void TextFile::SkipBlanksAndLineEnds() {
  while (!Eof() && IsTokenSeparator(FBuf[FPos])) ReadChar();
}

bool TextFile::ReadToken() {
  SkipBlanksAndLineEnds();
  if (Eof()) return false;
  FToken.clear();
  for (;;) {
    const std::size_t Begin = FPos;
    while (FPos < FLen && !IsTokenSeparator(FBuf[FPos])) ++FPos;
    FToken.append(FBuf.data() + Begin, FPos - Begin);
    // A token cut off by the buffer's end is completed after Fill, which drops the bytes already
    // copied into FToken.
    if (FPos < FLen || !Fill()) break;
  }
  FAfterCR = false;
  return true;
}

std::int32_t TextFile::ReadInteger() {
  // At end of file 0 is returned without an error.
  if (!ReadToken()) return 0;
  const char* First = FToken.data();
  const char* Last = First + FToken.size();
  // from_chars accepts no leading '+', so one is skipped; "+-5" keeps it and fails.
  if (Last - First > 1 && *First == '+' && First[1] != '-') ++First;
  std::int32_t Value = 0;
  auto [Ptr, Ec] = std::from_chars(First, Last, Value);
  // Out-of-range values and trailing characters both fail: "99999999999" and "12a" raise an
  // invalid numeric format.
  if (Ec != std::errc() || Ptr != Last) Fail(ioInvalidNumericFormat);
  return Value;
}

double TextFile::ReadReal() {
  if (!ReadToken()) return 0.0;
  const char* First = FToken.data();
  const char* Last = First + FToken.size();
  if (Last - First > 1 && *First == '+' && First[1] != '-') ++First;
  // Only digits or a point may follow the sign: no "inf" or "nan".
  const char* Lead = First < Last && *First == '-' ? First + 1 : First;
  if (Lead == Last || !(std::isdigit(static_cast<unsigned char>(*Lead)) || *Lead == '.')) {
    Fail(ioInvalidNumericFormat);
  }
  double Value = 0.0;
  auto [Ptr, Ec] = std::from_chars(First, Last, Value);
  if (Ec != std::errc() || Ptr != Last) Fail(ioInvalidNumericFormat);
  return Value;
}

std::string TextFile::ReadString(int MaxLen) {
  std::string S;
  while (static_cast<int>(S.size()) < MaxLen && !Eoln()) S += FBuf[FPos++];
  if (!S.empty()) FAfterCR = false;
  return S;
}

// ---- writing

void TextFile::FlushBuffer() {
  if (FInMemory) return;
  std::size_t Done = 0;
  while (Done < FLen) {
    const ssize_t N = ::write(FHandle, FBuf.data() + Done, FLen - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      // FLen is cleared before raising so that Close does not try the same bytes again.
      FLen = 0;
      Fail(IOErrorCodeFromErrno(errno, true));
    }
    Done += static_cast<std::size_t>(N);
  }
  FLen = 0;
}

void TextFile::Flush() {
  RequireWriting();
  FlushBuffer();
}

void TextFile::Put(std::string_view S) {
  RequireWriting();
  if (FInMemory) {
    FOutText.append(S);
    return;
  }
  // Pending output goes out first when S does not fit behind it.
  if (FLen + S.size() > FBuf.size()) FlushBuffer();
  if (S.size() >= FBuf.size()) {
    // Text as large as the buffer is written in one piece through the buffer, which then returns
    // to BufSize.
    FBuf.assign(S.begin(), S.end());
    FLen = FBuf.size();
    FlushBuffer();
    FBuf.resize(BufSize);
    return;
  }
  std::memcpy(FBuf.data() + FLen, S.data(), S.size());
  FLen += S.size();
}

void TextFile::Write(std::string_view S, int Width) {
  if (Width > 0 && static_cast<std::size_t>(Width) > S.size()) {
    Put(PadLeft(S, Width));
  } else {
    Put(S);
  }
}

void TextFile::Write(char C) {
  Put(std::string_view(&C, 1));
}

void TextFile::WriteInt(std::int64_t Value, int Width) {
  Put(FormatInt(Value, Width));
}

void TextFile::Write(double Value, int Width, int Decimals) {
  Put(FormatReal(Value, Width, Decimals));
}

}  // namespace orvchem
