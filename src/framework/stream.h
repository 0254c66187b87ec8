#pragma once
// Streams of bytes: the abstract TStream, an in-memory stream and a buffered file stream.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/component.h"

namespace orvchem {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// Open modes of TFileStream, numbered as the runtime numbers them.
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmCreate = 0xFF00;

class TStream : public TObject {
 public:
  // Reads up to Count bytes; returns how many were read (fewer at the end).
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  // Writes Count bytes and returns Count; failures raise EInOutError.
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  // Moves the position (never below 0; past the end is allowed) and returns it.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;
  virtual std::int64_t Size();

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t Value) { Seek(Value, soBeginning); }

  // Reads exactly Count bytes; a short read raises EInOutError (disk read error).
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count) { Write(Buffer, Count); }
  // Copies Count bytes (all of Source from its start when Count is 0); returns the count.
  std::int64_t CopyFrom(TStream* Source, std::int64_t Count);
};

class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }

  // Cuts or extends (with zero bytes) the data; the position stays within it.
  void SetSize(std::int64_t NewSize);
  void Clear();
  const char* Memory() const { return FData.data(); }
  std::size_t DataSize() const { return FData.size(); }
  void LoadFromStream(TStream* Source);
  void LoadFromFile(const std::string& FileName);
  void SaveToStream(TStream* Dest) const;
  void SaveToFile(const std::string& FileName) const;

 private:
  std::vector<char> FData;
  std::int64_t FPosition = 0;
};

// A memory stream that starts with a text and hands its bytes back as a string.
class TStringStream : public TMemoryStream {
 public:
  explicit TStringStream(const std::string& AString = {});
  std::string DataString() const { return std::string(Memory(), Memory() + DataSize()); }
};

// A file stream with its own buffer, so that small reads and writes and short seeks
// back (as line readers do) cost no system call.
class TFileStream : public TStream {
 public:
  // Opens FileName with an fm... mode; fmCreate creates or empties the file.
  // Failure raises EInOutError with the runtime's code.
  TFileStream(const std::string& FileName, std::uint16_t Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;

  // Writes buffered bytes to the file.
  void Flush();
  const std::string& FileName() const { return FFileName; }

 private:
  void DropWindow();

  std::string FFileName;
  int FHandle = -1;
  bool FWritable = false;
  std::vector<char> FBuffer;
  // The buffer mirrors the file bytes [FBufStart, FBufStart + FBufLen); when FDirty,
  // those bytes still have to be written.
  std::int64_t FBufStart = 0;
  std::int64_t FBufLen = 0;
  bool FDirty = false;
  std::int64_t FPosition = 0;
};

}  // namespace orvchem
