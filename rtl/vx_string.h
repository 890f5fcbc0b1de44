// vx_string: the engine's text type.
//
// Text is UTF-16: positions and lengths count 16-bit code units, as scripts see
// them. A String is one pointer to a shared, reference-counted buffer, so copying
// one (into a Variant, out of a variable, into an argument) costs a counter
// increment. Writes make the buffer unique first ("copy on write"); appending to
// a unique buffer grows its capacity geometrically, so a script loop that appends
// one character at a time does not copy the whole text each time.
//
// The counter is not atomic: the engine runs on one thread (see the README).
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vx {

class String {
public:
  using size_type = std::size_t;
  static constexpr size_type npos = static_cast<size_type>(-1);

  String() noexcept = default;
  String(std::u16string_view s);
  String(const char16_t* s) : String(std::u16string_view(s)) {}
  String(const std::u16string& s) : String(std::u16string_view(s)) {}
  String(size_type count, char16_t ch);
  String(const String& o) noexcept : FRep(o.FRep) { if (FRep) ++FRep->refs; }
  String(String&& o) noexcept : FRep(o.FRep) { o.FRep = nullptr; }
  ~String() { release(); }

  String& operator=(const String& o) noexcept {
    if (o.FRep) ++o.FRep->refs;
    release();
    FRep = o.FRep;
    return *this;
  }
  String& operator=(String&& o) noexcept {
    if (this != &o) { release(); FRep = o.FRep; o.FRep = nullptr; }
    return *this;
  }

  // ASCII or UTF-8 input; invalid UTF-8 bytes become U+FFFD.
  static String fromUtf8(std::string_view s);
  static String fromAscii(std::string_view s) { return fromUtf8(s); }
  std::string toUtf8() const;

  size_type size() const noexcept { return FRep ? FRep->len : 0; }
  size_type length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char16_t* data() const noexcept { return FRep ? FRep->data : u""; }
  std::u16string_view view() const noexcept { return {data(), size()}; }
  operator std::u16string_view() const noexcept { return view(); }
  std::u16string str() const { return std::u16string(view()); }

  char16_t operator[](size_type i) const noexcept { return FRep->data[i]; }
  char16_t front() const noexcept { return FRep->data[0]; }
  char16_t back() const noexcept { return FRep->data[FRep->len - 1]; }

  // Writable access; makes the buffer unique.
  char16_t* mutableData();
  void set(size_type i, char16_t ch) { mutableData()[i] = ch; }

  String substr(size_type pos, size_type count = npos) const;
  size_type find(std::u16string_view s, size_type pos = 0) const noexcept { return view().find(s, pos); }
  size_type find(char16_t ch, size_type pos = 0) const noexcept { return view().find(ch, pos); }
  size_type rfind(char16_t ch, size_type pos = npos) const noexcept { return view().rfind(ch, pos); }
  bool startsWith(std::u16string_view s) const noexcept { return view().starts_with(s); }
  bool endsWith(std::u16string_view s) const noexcept { return view().ends_with(s); }

  String& append(std::u16string_view s);
  String& append(char16_t ch);
  String& operator+=(std::u16string_view s) { return append(s); }
  String& operator+=(const String& s) { return append(s.view()); }
  String& operator+=(char16_t ch) { return append(ch); }
  String& operator+=(const char16_t* s) { return append(std::u16string_view(s)); }
  String& insert(size_type pos, std::u16string_view s);
  String& erase(size_type pos, size_type count = npos);
  void resize(size_type n, char16_t fill = u' ');
  void reserve(size_type n);
  void clear() noexcept { release(); FRep = nullptr; }

  friend String operator+(const String& a, std::u16string_view b) { String r(a); r.append(b); return r; }
  friend String operator+(String&& a, std::u16string_view b) { a.append(b); return std::move(a); }
  friend String operator+(const String& a, const String& b) { String r(a); r.append(b.view()); return r; }
  friend String operator+(String&& a, const String& b) { a.append(b.view()); return std::move(a); }
  friend String operator+(std::u16string_view a, const String& b) { String r(a); r.append(b.view()); return r; }
  friend String operator+(const char16_t* a, const String& b) { String r(a); r.append(b.view()); return r; }
  friend String operator+(const String& a, char16_t b) { String r(a); r.append(b); return r; }
  friend String operator+(const String& a, const char16_t* b) { String r(a); r.append(std::u16string_view(b)); return r; }
  friend String operator+(String&& a, const char16_t* b) { a.append(std::u16string_view(b)); return std::move(a); }

  friend bool operator==(const String& a, const String& b) noexcept {
    return a.FRep == b.FRep || a.view() == b.view();
  }
  friend bool operator==(const String& a, std::u16string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const String& a, const char16_t* b) noexcept { return a.view() == b; }
  friend bool operator==(const String& a, const std::u16string& b) noexcept { return a.view() == b; }
  // Ordinal order: by 16-bit code, shorter first on a common prefix.
  friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept {
    return a.view() <=> b.view();
  }

  // True when both share one buffer (tests of the O(1) copy use it).
  bool sharesWith(const String& o) const noexcept { return FRep && FRep == o.FRep; }

private:
  struct Rep {
    std::int32_t refs;
    std::uint32_t len;
    std::uint32_t cap;
    char16_t data[1];  // len + 1 units, NUL-terminated
  };
  Rep* FRep = nullptr;

  static Rep* allocate(size_type cap);
  // Inline: every String destructor runs it.
  void release() noexcept {
    if (FRep && --FRep->refs == 0) std::free(FRep);
  }
  void makeUnique(size_type minCap);
};

// A text of the one character c. Those of codes below 256 are made once per
// thread and shared, so reading or making characters in a loop costs a
// reference count, not an allocation (per thread: the count is not atomic).
String vxCharText(char16_t c);

// Short-hand for building texts in C++ code: "abc"_vx.
inline String operator""_vx(const char16_t* s, std::size_t n) { return String(std::u16string_view(s, n)); }

std::u16string utf8ToUtf16(std::string_view s);
std::string utf16ToUtf8(std::u16string_view s);

}  // namespace vx

template <>
struct std::hash<vx::String> {
  std::size_t operator()(const vx::String& s) const noexcept { return std::hash<std::u16string_view>()(s.view()); }
};
