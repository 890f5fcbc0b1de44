// Byte streams over memory and over POSIX file descriptors.
//
// Memory streams keep their bytes in a vector that grows geometrically, so the
// XML writer's many small writes stay linear. File streams call read, write and
// lseek directly, without a buffer of their own: their callers (the XML reader
// and writer, CopyFrom) already transfer whole blocks.
#include "rtl/vx_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "rtl/vx_exception.h"
#include "rtl/vx_sysconst.h"

namespace vx {

namespace {

// Builds block transfer, copying and measuring on the virtual Read, Write and Seek, so a short
// count from a concrete stream becomes an exception in ReadBuffer or WriteBuffer. Memory streams
// hold their own position, which may lie past the end until a write grows the data; file streams
// leave the position to the descriptor. The file versions of loading and saving open a temporary
// TFileStream and pass it to the stream versions. A string stream fills itself through WriteBuffer
// and then rewinds.
String osReason(int err) { return String::fromUtf8(std::strerror(err)); }

[[noreturn]] void raiseBadPosition() { throw EInOutError(String(SStreamPosition)); }
[[noreturn]] void raiseOutOfMemory() { throw EInOutError(String(SMemoryStreamError)); }

void checkStream(const TStream* s) {
  if (!s) throw EInvalidPointer(String(SInvalidPointer));
}

// Base + Offset, or an error when the result would be negative or overflow.
std::int64_t seekTarget(std::int64_t base, std::int64_t offset) {
  std::int64_t r;
  // The sum is checked before the sign, because signed overflow is undefined in C++. From base 10
  // an offset of -10 gives 0 and is accepted, while -11 raises.
  if (__builtin_add_overflow(base, offset, &r) || r < 0) raiseBadPosition();
  return r;
}

}  // namespace

// ---------------------------------------------------------------- TStream

std::int64_t TStream::Size() {
  // Measuring moves the position to the end, so it is remembered here and put back afterwards.
  std::int64_t pos = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) { throw EWriteError(String(SStreamSizeFixed)); }

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return;
  // A short read still advances the position past the bytes it got before this raises.
  if (Read(Buffer, Count) != Count) throw EReadError(String(SReadError));
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return;
  if (Write(Buffer, Count) != Count) throw EWriteError(String(SWriteError));
}

// Works in blocks, so memory use stays bounded by MaxCopyBufferSize. If a read or write fails
// partway, the blocks copied earlier stay in this stream.
std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
  checkStream(Source);
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  // Count runs down to zero in the loop, so the total is kept for the return value.
  const std::int64_t result = Count;
  // Copying 2.5 MiB allocates 1 MiB and takes three rounds of 1, 1 and 0.5 MiB. An empty source
  // gives an empty buffer and no round at all.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(Count, MaxCopyBufferSize)));
  while (Count > 0) {
    std::int64_t n = std::min<std::int64_t>(Count, static_cast<std::int64_t>(buffer.size()));
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    Count -= n;
  }
  return result;
}

// ---------------------------------------------------------------- TMemoryStream

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  const auto size = static_cast<std::int64_t>(FData.size());
  // A position past the end stops here, which keeps size - FPosition positive below. With size 10,
  // position 7 and Count 5, three bytes are read.
  if (Count <= 0 || FPosition >= size) return 0;
  std::int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  std::int64_t end;
  if (__builtin_add_overflow(FPosition, Count, &end)) raiseOutOfMemory();
  std::vector<std::uint8_t> own;
  if (end > static_cast<std::int64_t>(FData.size())) {
    // Growing may move the bytes; a source inside them is copied out first.
    const auto* src = static_cast<const std::uint8_t*>(Buffer);
    // Only a growing write needs this check; without growth the bytes stay where they are.
    if (!FData.empty() && src >= FData.data() && src < FData.data() + FData.size()) {
      own.assign(src, src + Count);
      Buffer = own.data();
    }
    // Resizing also fills a gap with zeros: with size 4, position 6 and Count 2, the size becomes
    // 8 and bytes 4 and 5 are zero. The position is below the new end, so SetSize does not move
    // it.
    SetSize(end);
  }
  // memmove, because a source inside FData may overlap the target when nothing had to grow.
  std::memmove(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = end;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // seekTarget raises before the assignment, so a refused seek leaves the position as it was.
  switch (Origin) {
    case soBeginning: FPosition = seekTarget(0, Offset); break;
    case soCurrent: FPosition = seekTarget(FPosition, Offset); break;
    case soEnd: FPosition = seekTarget(static_cast<std::int64_t>(FData.size()), Offset); break;
    default: raiseBadPosition();
  }
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0) throw EWriteError(String(SWriteError));
  if (static_cast<std::uint64_t>(NewSize) > FData.max_size()) raiseOutOfMemory();
  // Allocation failures become the stream error family that callers expect. The contents and
  // position are still unchanged then.
  try {
    FData.resize(static_cast<std::size_t>(NewSize));
  } catch (const std::bad_alloc&) {
    raiseOutOfMemory();
  } catch (const std::length_error&) {
    raiseOutOfMemory();
  }
  FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Clear() noexcept {
  // Swapping with an empty vector releases the block; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(FData);
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  checkStream(Stream);
  Stream->SetPosition(0);
  std::int64_t n = Stream->Size();
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    raiseOutOfMemory();
  } catch (const std::length_error&) {
    raiseOutOfMemory();
  }
  // Reading into a separate block also makes loading a stream from itself safe.
  Stream->ReadBuffer(bytes.data(), n);
  // Swapped in only after the whole read succeeded, so a source that fails or runs short leaves
  // the old contents in place.
  FData.swap(bytes);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

void TMemoryStream::SaveToStream(TStream* Stream) const {
  checkStream(Stream);
  // Writing to itself may resize FData, so the bytes written come from a copy.
  if (Stream == this) {
    std::vector<std::uint8_t> copy(FData);
    Stream->WriteBuffer(copy.data(), static_cast<std::int64_t>(copy.size()));
    return;
  }
  Stream->WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TMemoryStream::SaveToFile(const String& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

// ---------------------------------------------------------------- TFileStream

TFileStream::TFileStream(const String& FileName, std::uint16_t Mode) : FFileName(FileName) {
  // fmCreate has several bits, so all of them must be set; a sharing mode in the low byte does not
  // disturb the test.
  const bool create = (Mode & fmCreate) == fmCreate;
  int flags = O_CLOEXEC;
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (Mode & 3) {
      case fmOpenRead: flags |= O_RDONLY; break;
      case fmOpenWrite: flags |= O_WRONLY; break;
      case fmOpenReadWrite: flags |= O_RDWR; break;
      // Access value 3 names no mode; -1 skips the open below and leaves EINVAL as the reason.
      default: flags = -1; break;
    }
  }
  int err = EINVAL;
  // An embedded NUL would end the C string early and open a different name, so such a name is
  // refused with EINVAL.
  if (flags != -1 && !FileName.empty() && FileName.find(u'\0') == String::npos) {
    std::string path = FileName.toUtf8();
    do {
      FHandle = ::open(path.c_str(), flags, 0666);
    } while (FHandle < 0 && errno == EINTR);
    // errno is saved at once, since later calls may overwrite it.
    err = FHandle < 0 ? errno : 0;
    // A directory opens for reading here; as a stream it is not a file.
    struct stat st;
    if (FHandle >= 0 && ::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(FHandle);
      // The destructor does not run when a constructor throws, so the descriptor is closed here;
      // -1 then leads into the error branch.
      FHandle = -1;
      err = EISDIR;
    }
  } else if (FileName.empty()) {
    err = ENOENT;
  }
  if (FHandle < 0) {
    String msg = FmtMsg(create ? SFCreateError : SFOpenError, {FileName});
    msg.append(u". ").append(osReason(err).view());
    if (create) throw EFCreateError(msg);
    throw EFOpenError(msg);
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  auto* p = static_cast<char*>(Buffer);
  std::int64_t done = 0;
  // read may return less than asked, so the loop goes on until Count is met or the file ends.
  while (done < Count) {
    // One call asks for at most 1 GiB; a 3 GiB read takes at least three.
    auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(Count - done, 1 << 30));
    ssize_t n = ::read(FHandle, p + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes already transferred are reported as a short count instead of an error; ReadBuffer
      // then raises EReadError without the system's reason.
      if (done > 0) break;
      throw EReadError(SReadErrorReason + osReason(errno));
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const auto* p = static_cast<const char*>(Buffer);
  std::int64_t done = 0;
  while (done < Count) {
    auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(Count - done, 1 << 30));
    ssize_t n = ::write(FHandle, p + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // As in Read, a failure after some progress gives a short count, which WriteBuffer turns
      // into EWriteError.
      if (done > 0) break;
      throw EWriteError(SWriteErrorReason + osReason(errno));
    }
    // Without this, a write that makes no progress would repeat forever.
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // Origins outside the enumeration map to -1 and raise below.
  int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : Origin == soEnd ? SEEK_END : -1;
  if (whence < 0 || (Origin == soBeginning && Offset < 0)) raiseBadPosition();
  off_t r = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
  if (r < 0) {
    // For offsets from the current position or the end, the system itself finds a negative target
    // and answers EINVAL; this gives the same error as a memory stream.
    if (errno == EINVAL) raiseBadPosition();
    throw EInOutError(SSeekErrorReason + osReason(errno));
  }
  return static_cast<std::int64_t>(r);
}

std::int64_t TFileStream::Size() {
  // Asking the descriptor leaves the position alone, so no seeking there and back is needed.
  struct stat st;
  if (::fstat(FHandle, &st) != 0) throw EInOutError(SStreamErrorReason + osReason(errno));
  return static_cast<std::int64_t>(st.st_size);
}

void TFileStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0) throw EWriteError(String(SWriteError));
  // ftruncate does not move the file position: after shrinking it may lie past the end, where a
  // memory stream would pull it back.
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
    throw EWriteError(SWriteErrorReason + osReason(errno));
}

// ---------------------------------------------------------------- TStringStream

TStringStream::TStringStream(const String& Text) : TStringStream(std::string_view(Text.toUtf8())) {}

TStringStream::TStringStream(std::string_view Bytes) {
  WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
  // Rewinds so that the first Read starts at the text and not behind it.
  SetPosition(0);
}

// Decodes the whole contents, wherever the position is.
String TStringStream::DataString() const { return String::fromUtf8(Bytes()); }

void TStringStream::WriteString(const String& Text) {
  std::string bytes = Text.toUtf8();
  WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

}  // namespace vx
