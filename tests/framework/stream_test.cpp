/*
 * Exercises the stream classes through their shared TStream interface. A memory stream serves as
 * the reference and a string stream as a ready-filled source, and a file stream must produce the
 * same bytes under the same writes, seeks and reads. ReadAll rewinds and reads Size() bytes, so as
 * a side effect it leaves the position at the end. Failures are checked as EInOutError carrying a
 * specific ErrorCode through RaisesIOError.
 */
#include "framework/stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/errors.h"

namespace orvchem {
namespace {

std::string TempPath(const std::string& Name) {
  return ::testing::TempDir() + "orv_stream_" + Name;
}

std::string ReadAll(TStream& S) {
  S.SetPosition(0);
  std::string Text(static_cast<std::size_t>(S.Size()), '\0');
  S.ReadBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
  return Text;
}

auto RaisesIOError(int Code) {
  return ::testing::Throws<EInOutError>(::testing::Field(&EInOutError::ErrorCode, Code));
}

TEST(MemoryStream, ReadWriteSeek) {
  TMemoryStream S;
  S.WriteBuffer("hello", 5);
  EXPECT_EQ(S.Position(), 5);
  EXPECT_EQ(S.Size(), 5);
  // Seek returns the new position: the end at 5 minus 3 gives 2, which leaves 3 bytes for the
  // 8-byte read below.
  EXPECT_EQ(S.Seek(-3, soEnd), 2);
  char Buf[8] = {};
  EXPECT_EQ(S.Read(Buf, 8), 3);  // short at the end
  EXPECT_EQ(std::string(Buf, 3), "llo");
  EXPECT_EQ(S.Read(Buf, 8), 0);
  EXPECT_EQ(S.Seek(-100, soCurrent), 0);  // never below 0
  S.Seek(7, soBeginning);                 // past the end; writing fills the gap with zeros
  S.WriteBuffer("!", 1);
  EXPECT_EQ(ReadAll(S), std::string("hello\0\0!", 8));
  // Shrinking below the current position pulls the position back to the new size, 2 here.
  S.SetSize(2);
  EXPECT_EQ(S.Position(), 2);
  EXPECT_EQ(ReadAll(S), "he");
}

TEST(MemoryStream, ReadBufferShortIsAReadError) {
  TStringStream S("ab");
  char Buf[4];
  // Unlike Read, ReadBuffer demands the full count: asking for 3 bytes from a 2-byte stream fails
  // instead of returning 2.
  EXPECT_THAT([&] { S.ReadBuffer(Buf, 3); }, RaisesIOError(ioDiskReadError));
}

TEST(MemoryStream, CopyAndFileRoundTrip) {
  TStringStream Source("line 1\nline 2\n");
  TMemoryStream Copy;
  // A count of 0 copies the whole source, and the call returns the number of bytes copied, 14.
  EXPECT_EQ(Copy.CopyFrom(&Source, 0), 14);
  const auto Path = TempPath("memory");
  Copy.SaveToFile(Path);
  TMemoryStream Loaded;
  Loaded.LoadFromFile(Path);
  EXPECT_EQ(ReadAll(Loaded), "line 1\nline 2\n");
  EXPECT_EQ(Loaded.Position(), 14);
  std::remove(Path.c_str());
}

TEST(FileStream, BufferedWritesSeeksAndReadsAgreeWithMemory) {
  // The same edits on a file stream and a memory stream give the same bytes: small and
  // large writes, overwrites behind the position, reads across the buffer.
  const auto Path = TempPath("mixed");
  TFileStream F(Path, fmCreate);
  TMemoryStream M;
  std::string Big(200000, 'x');
  for (std::size_t I = 0; I < Big.size(); ++I) Big[I] = static_cast<char>('a' + I % 23);
  auto Both = [&](auto&& Action) {
    Action(static_cast<TStream&>(F));
    Action(static_cast<TStream&>(M));
  };
  Both([&](TStream& S) { S.WriteBuffer(Big.data(), 1000); });
  // After 1000 + 150000 bytes the size is 151000. The seek to 10 overwrites bytes 10..19, and the
  // last write starts 5 before the end, at 150995, so it both overwrites and extends, to 220995
  // bytes.
  Both([&](TStream& S) { S.WriteBuffer(Big.data(), 150000); });
  Both([&](TStream& S) { S.Seek(10, soBeginning); });
  Both([&](TStream& S) { S.WriteBuffer("0123456789", 10); });
  Both([&](TStream& S) { S.Seek(-5, soEnd); });
  Both([&](TStream& S) { S.WriteBuffer(Big.data(), 70000); });
  EXPECT_EQ(F.Size(), M.Size());
  // The offsets cover the start, the overwritten span (read from 5), 65530 just below 65536,
  // 150990 across the point where the last write began, and 220990, where only 5 bytes remain for
  // a short read.
  for (std::int64_t At : {0, 5, 65530, 150990, 220990}) {
    F.SetPosition(At);
    M.SetPosition(At);
    char A[100], B[100];
    const auto NA = F.Read(A, 100), NB = M.Read(B, 100);
    ASSERT_EQ(NA, NB) << At;
    EXPECT_EQ(std::string(A, NA), std::string(B, NB)) << At;
  }
  EXPECT_EQ(ReadAll(F), ReadAll(M));
  // Flushed before reopening, so a second handle on the same path sees every byte written so far.
  F.Flush();
  TFileStream Reopened(Path, fmOpenRead);
  EXPECT_EQ(ReadAll(Reopened), ReadAll(M));
  std::remove(Path.c_str());
}

TEST(FileStream, OpenErrorsAndReadOnlyWrites) {
  // Opening a missing file for reading fails at construction with ioFileNotFound.
  EXPECT_THAT([] { TFileStream(TempPath("missing"), fmOpenRead); }, RaisesIOError(ioFileNotFound));
  const auto Path = TempPath("readonly");
  { TFileStream(Path, fmCreate).WriteBuffer("x", 1); }
  TFileStream F(Path, fmOpenRead);
  EXPECT_THAT([&] { F.WriteBuffer("y", 1); }, RaisesIOError(ioNotOpenForOutput));
  // The refused write leaves the file at its single byte.
  EXPECT_EQ(F.Size(), 1);
  std::remove(Path.c_str());
}

}  // namespace
}  // namespace orvchem
