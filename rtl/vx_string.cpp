// The shared UTF-16 buffer behind String, and UTF-8 transcoding for I/O.
#include "rtl/vx_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "rtl/vx_runstep.h"

namespace vx {

// Keeps copy on write working: allocate hands out buffers with a count of one, and the in-place
// changes go through makeUnique or first check that the buffer is unshared and large enough. A
// text without a buffer is empty, so the methods test for null before touching it. Length and
// terminator are updated together after each change. The transcoders at the end work on plain
// standard strings and replace malformed input with U+FFFD.
String::Rep* String::allocate(size_type cap) {
  if (cap > 0x3FFFFFF0u) throw std::bad_alloc();
  // Taken before malloc, so an EAbort raised here leaks nothing. A capacity of 32768 units is
  // 65536 bytes and counts as 16 steps; smaller buffers count none.
  vxBufferWork(cap * sizeof(char16_t));
  auto* r = static_cast<Rep*>(std::malloc(offsetof(Rep, data) + (cap + 1) * sizeof(char16_t)));
  if (!r) throw std::bad_alloc();
  r->refs = 1;
  r->len = 0;
  r->cap = static_cast<std::uint32_t>(cap);
  r->data[0] = 0;
  return r;
}

// Ensures a buffer of our own with room for minCap units.
void String::makeUnique(size_type minCap) {
  if (FRep && FRep->refs == 1 && FRep->cap >= minCap) return;
  size_type len = size();
  size_type cap = std::max(minCap, len);
  // Only an unshared buffer that is too small doubles: one of capacity 100 asked for 101 gets 200.
  // A shared one is copied with just the room needed.
  if (FRep && FRep->refs == 1) cap = std::max(cap, static_cast<size_type>(FRep->cap) * 2);
  // allocate may throw, so the old buffer is released only after the copy; a failure leaves the
  // text unchanged.
  Rep* r = allocate(cap);
  if (len) std::memcpy(r->data, FRep->data, len * sizeof(char16_t));
  r->len = static_cast<std::uint32_t>(len);
  r->data[len] = 0;
  release();
  FRep = r;
}

String::String(std::u16string_view s) {
  if (s.empty()) return;
  FRep = allocate(s.size());
  std::memcpy(FRep->data, s.data(), s.size() * sizeof(char16_t));
  FRep->len = static_cast<std::uint32_t>(s.size());
  FRep->data[s.size()] = 0;
}

String::String(size_type count, char16_t ch) {
  if (!count) return;
  FRep = allocate(count);
  std::fill_n(FRep->data, count, ch);
  FRep->len = static_cast<std::uint32_t>(count);
  FRep->data[count] = 0;
}

char16_t* String::mutableData() {
  if (!FRep) return const_cast<char16_t*>(u"");
  // Detaches from other holders first, so writes through the pointer do not show in their copies.
  makeUnique(FRep->len);
  return FRep->data;
}

String String::substr(size_type pos, size_type count) const {
  // The whole text is returned as another reference, without copying.
  if (pos == 0 && count >= size()) return *this;
  // The view's substr throws for a start past the end; clamping gives an empty text instead.
  return String(view().substr(std::min(pos, size()), count));
}

String& String::append(std::u16string_view s) {
  if (s.empty()) return *this;
  size_type len = size();
  if (!FRep) { *this = String(s); return *this; }
  // s may point into our own buffer: copy it out before a reallocation.
  if (FRep->refs != 1 || FRep->cap < len + s.size()) {
    // makeUnique may free the buffer s points into. After it there is room and a single owner, so
    // the repeated append goes straight to the copy.
    if (s.data() >= FRep->data && s.data() < FRep->data + FRep->cap + 1) {
      std::u16string keep(s);
      makeUnique(len + keep.size());
      return append(keep);
    }
    makeUnique(len + s.size());
  }
  std::memcpy(FRep->data + len, s.data(), s.size() * sizeof(char16_t));
  FRep->len = static_cast<std::uint32_t>(len + s.size());
  FRep->data[FRep->len] = 0;
  return *this;
}

String& String::append(char16_t ch) {
  size_type len = size();
  makeUnique(len + 1);
  FRep->data[len] = ch;
  FRep->len = static_cast<std::uint32_t>(len + 1);
  FRep->data[len + 1] = 0;
  return *this;
}

String& String::insert(size_type pos, std::u16string_view s) {
  pos = std::min(pos, size());
  // Assembled in a separate string, so s may be part of this text; a position past the end
  // appends.
  std::u16string t(view().substr(0, pos));
  t.append(s);
  t.append(view().substr(pos));
  *this = String(t);
  return *this;
}

String& String::erase(size_type pos, size_type count) {
  if (pos >= size()) return *this;
  // Subtracting first avoids overflow when count is npos.
  count = std::min(count, size() - pos);
  if (!count) return *this;
  char16_t* d = mutableData();
  size_type len = size();
  // Erasing 2 units at position 1 of "abcdef" moves the 3 units "def" to index 1 and leaves
  // "adef".
  std::memmove(d + pos, d + pos + count, (len - pos - count) * sizeof(char16_t));
  FRep->len = static_cast<std::uint32_t>(len - count);
  FRep->data[FRep->len] = 0;
  return *this;
}

void String::resize(size_type n, char16_t fill) {
  size_type len = size();
  if (n == len) return;
  // Drops the buffer, and with it any reserved capacity.
  if (n == 0) { clear(); return; }
  makeUnique(n);
  if (n > len) std::fill(FRep->data + len, FRep->data + n, fill);
  FRep->len = static_cast<std::uint32_t>(n);
  FRep->data[n] = 0;
}

void String::reserve(size_type n) {
  // Also detaches a shared buffer when n exceeds the length.
  if (n > size()) makeUnique(n);
}

namespace {

// Decodes s into p, which has room for s.size() units (no sequence gives more
// UTF-16 units than it has bytes), and returns the end of what it wrote. A whole
// grammar or program comes through here, mostly ASCII: eight bytes at a time
// are tested for a high bit and, when none has one, widened as they are.
char16_t* DecodeUtf8(std::string_view s, char16_t* p) {
  size_t i = 0, n = s.size();
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < n) {
    for (; i + 8 <= n; i += 8, p += 8) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, sizeof w);
      if ((w & 0x8080808080808080u) != 0) break;
      for (int k = 0; k < 8; ++k) p[k] = static_cast<char16_t>(static_cast<unsigned char>(s[i + k]));
    }
    if (i >= n) break;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      *p++ = c;
      ++i;
      continue;
    }
    char32_t cp;
    if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F); i += 2;
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F); i += 3;
      if (cp < 0x800) cp = 0xFFFD;
    } else if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      i += 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    } else { cp = 0xFFFD; i += 1; }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *p++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *p++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *p++ = static_cast<char16_t>(cp);
    }
  }
  return p;
}

}  // namespace

// Decoded straight into the string's own buffer. A text that came out much
// shorter than its bytes (mostly non-ASCII) is copied into a buffer of its size.
String String::fromUtf8(std::string_view s) {
  String r;
  if (s.empty()) return r;
  r.FRep = allocate(s.size());
  const auto len = static_cast<size_type>(DecodeUtf8(s, r.FRep->data) - r.FRep->data);
  r.FRep->len = static_cast<std::uint32_t>(len);
  r.FRep->data[len] = 0;
  if (len == 0) r.clear();
  else if (s.size() - len > len / 8) return String(r.view());
  return r;
}

std::string String::toUtf8() const { return utf16ToUtf8(view()); }

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out(s.size(), u'\0');
  out.resize(static_cast<size_t>(DecodeUtf8(s, out.data()) - out.data()));
  return out;
}

// Written through a pointer into a buffer of the largest size the text can
// take (a UTF-16 unit never needs more than three bytes, a surrogate pair four
// for its two units): a whole grammar or program goes through here.
std::string utf16ToUtf8(std::u16string_view s) {
  std::string out(s.size() * 3, '\0');
  char* p = out.data();
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp < 0x80) {
      *p++ = static_cast<char>(cp);
      continue;
    }
    // The length test comes before s[i + 1], so a high surrogate ending the text is not read past.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x800) {
      *p++ = static_cast<char>(0xC0 | (cp >> 6));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (cp >> 12));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (cp >> 18));
      *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // Cuts the buffer to the bytes written: ten ASCII units reserved 30 and keep 10.
  out.resize(static_cast<size_t>(p - out.data()));
  return out;
}

String vxCharText(char16_t c) {
  if (c >= 256) return String(1, c);
  thread_local String table[256];
  String& s = table[c];
  if (s.empty()) s = String(1, c);
  return s;
}

}  // namespace vx
