// vx_streams: byte streams — the abstract stream, memory, file and string streams.
//
// The engine moves bytes through streams in three places: the XML reader and
// writer (grammars and intermediate programs), the script object's IL export and
// import, and the stream classes scripts use through the classes library. All
// sizes, positions and counts are 64-bit. A stream position is never negative;
// it may lie past the end, and a write there extends the stream (the gap reads
// as zero bytes).
//
// Errors are exceptions of the EInOutError family: EReadError and EWriteError
// when ReadBuffer or WriteBuffer transfer fewer bytes than asked (or the system
// refuses a transfer), EFOpenError and EFCreateError when a file cannot be
// opened or created (with the system's reason in the message).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/vx_object.h"
#include "rtl/vx_string.h"

namespace vx {

// Origins of Seek; the values are those scripts pass (soFromBeginning ...).
enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// File-open modes: one access mode in the low bits, optionally one sharing mode
// in bits 4-6; fmCreate creates or truncates the file (read-write access).
constexpr std::uint16_t fmCreate = 0xFF00;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareCompat = 0x0000;
constexpr std::uint16_t fmShareExclusive = 0x0010;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;
constexpr std::uint16_t fmShareDenyRead = 0x0030;
constexpr std::uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
  VX_CLASS(TStream, TObject)

public:
  // Reads up to Count bytes at the position and advances past them; returns the
  // number read (0 at or past the end, and for a Count below 1).
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  // Writes Count bytes at the position and advances past them; returns the
  // number written.
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  // Moves the position and returns the new one. A target before the start
  // raises EInOutError; a target past the end is allowed.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t Pos) { Seek(Pos, soBeginning); }
  virtual std::int64_t Size();
  // Streams of fixed size raise EWriteError.
  virtual void SetSize(std::int64_t NewSize);

  // Exactly Count bytes or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);

  // Copies Count bytes from Source's position into this stream and returns the
  // number copied. A Count of 0 (or below) copies the whole of Source from its
  // beginning. Source running short raises EReadError.
  std::int64_t CopyFrom(TStream* Source, std::int64_t Count);

  static constexpr std::int64_t MaxCopyBufferSize = 0x100000;
};

// A growable block of bytes in memory.
class TMemoryStream : public TStream {
  VX_CLASS_EX(TMemoryStream, TStream, &::vx::vxDefaultCreate<TMemoryStream>, nullptr)

public:
  TMemoryStream() = default;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  // Keeps the first NewSize bytes (new bytes are zero); a position past the new
  // end moves to the end.
  void SetSize(std::int64_t NewSize) override;

  // The contents; valid until the next change of size.
  std::uint8_t* Memory() noexcept { return FData.data(); }
  const std::uint8_t* Memory() const noexcept { return FData.data(); }
  // The contents as raw bytes; valid until the next change of size.
  std::string_view Bytes() const noexcept {
    return {reinterpret_cast<const char*>(FData.data()), FData.size()};
  }
  // Empties the stream and frees its memory.
  void Clear() noexcept;

  // Replace the contents with the whole of Stream (read from its beginning) or
  // of a file; the position is 0 afterwards.
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  // Write the whole contents; this stream's position does not move.
  void SaveToStream(TStream* Stream) const;
  void SaveToFile(const String& FileName) const;

private:
  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};

// A file opened through the operating system. File names are converted to
// UTF-8 for the system.
//
// Sharing modes (fmShareExclusive, fmShareDenyWrite, ...) are accepted and
// ignored: this platform has no mandatory file sharing, so other openers are
// not locked out.
class TFileStream : public TStream {
  VX_CLASS(TFileStream, TStream)

public:
  // Mode: fmCreate (optionally with a sharing mode), or fmOpenRead,
  // fmOpenWrite or fmOpenReadWrite with an optional sharing mode. Failure
  // raises EFCreateError or EFOpenError: 'Cannot open file "NAME". REASON'.
  TFileStream(const String& FileName, std::uint16_t Mode);
  ~TFileStream() override;

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t NewSize) override;

  const String& FileName() const noexcept { return FFileName; }
  int Handle() const noexcept { return FHandle; }

private:
  String FFileName;
  int FHandle = -1;
};

// A memory stream made from text: the text is stored as its UTF-8 bytes.
class TStringStream : public TMemoryStream {
  VX_CLASS_EX(TStringStream, TMemoryStream, &::vx::vxDefaultCreate<TStringStream>, nullptr)

public:
  TStringStream() = default;
  explicit TStringStream(const String& Text);
  // Raw bytes, stored as they are.
  explicit TStringStream(std::string_view Bytes);

  // The contents decoded from UTF-8 (invalid bytes become U+FFFD).
  String DataString() const;
  // Writes the UTF-8 bytes of Text at the position.
  void WriteString(const String& Text);
};

}  // namespace vx
