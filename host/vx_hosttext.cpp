// vx_hosttext: decoding and encoding of script files (see vx_hosttext.h).
#include "host/vx_hosttext.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>

namespace vx {

namespace {

// Turns a script file's bytes into lines of UTF-16 text and such lines back into bytes. Reading
// looks for a byte-order mark first, then tries strict UTF-8 and falls back to windows-1251,
// noting its findings in the caller's format record; the text is then cut at its line breaks.
// Writing takes the same record, joins the lines and hands the text to the matching encoder. No
// state is kept between calls, and a converter lives only as long as the call that opened it.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kCp1251[] = "windows-1251";

// Strict UTF-8: ICU refuses ill-formed sequences, overlong forms and
// surrogates, which is what tells a windows-1251 file from a UTF-8 one.
bool DecodeUtf8(std::string_view b, std::u16string& out) {
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = 0;
  // With no buffer this pass only measures: non-empty text reports an overflow, which is expected
  // here, while any other failure means ill-formed input and leaves out untouched.
  u_strFromUTF8(nullptr, 0, &len, b.data(), static_cast<int32_t>(b.size()), &err);
  if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return false;
  out.assign(static_cast<size_t>(len), u'\0');
  // ICU calls return at once when handed a failed status, so the overflow must be cleared before
  // the real conversion.
  err = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), len, nullptr, b.data(), static_cast<int32_t>(b.size()), &err);
  return U_SUCCESS(err);
}

std::u16string DecodeUtf16(std::string_view b, bool bigEndian) {
  std::u16string u(b.size() / 2, u'\0');
  for (size_t k = 0; k < u.size(); ++k) {
    // The unsigned casts keep a byte above 0x7F from sign-extending into the other half. Bytes 04
    // 10 read big-endian, or 10 04 little-endian, both give 0x0410.
    const auto hi = static_cast<unsigned char>(b[2 * k + (bigEndian ? 0 : 1)]);
    const auto lo = static_cast<unsigned char>(b[2 * k + (bigEndian ? 1 : 0)]);
    u[k] = static_cast<char16_t>(lo | (hi << 8));
  }
  return u;
}

struct TConverterClose {
  // Lets unique_ptr close the converter on every return path.
  void operator()(UConverter* c) const { ucnv_close(c); }
};

std::unique_ptr<UConverter, TConverterClose> OpenCp1251() {
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<UConverter, TConverterClose> c(ucnv_open(kCp1251, &err));
  return U_SUCCESS(err) ? std::move(c) : nullptr;
}

// Every byte of windows-1251 maps to a character but one (0x98), which ICU
// turns into the substitution character.
std::u16string DecodeCp1251(std::string_view b) {
  auto conv = OpenCp1251();
  if (!conv) return std::u16string(b.begin(), b.end());
  std::u16string u(b.size() * 2 + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t len = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(u.data()), static_cast<int32_t>(u.size()),
                                    b.data(), static_cast<int32_t>(b.size()), &err);
  // Cuts the oversized buffer to the length ICU reports; a failed conversion gives an empty text.
  u.resize(U_SUCCESS(err) ? static_cast<size_t>(len) : 0);
  return u;
}

// Refuses a character the code page lacks instead of writing "?" for it.
bool EncodeCp1251(std::u16string_view u, std::string& out) {
  auto conv = OpenCp1251();
  if (!conv) return false;
  UErrorCode err = U_ZERO_ERROR;
  // ICU substitutes unmappable characters by default; the stop callback makes the conversion fail
  // instead.
  ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  out.assign(u.size() * 2 + 1, '\0');
  const int32_t len = ucnv_fromUChars(conv.get(), out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(u.data()), static_cast<int32_t>(u.size()), &err);
  // One check covers both calls, since a failed callback setup makes the conversion return
  // immediately. On failure out still holds filler, which the caller must clear.
  if (U_FAILURE(err)) return false;
  out.resize(static_cast<size_t>(len));
  return true;
}

void EncodeUtf16(std::u16string_view u, bool bigEndian, std::string& out) {
  // Appends the mark and the text, so out has to be empty on entry.
  out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : u) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
}

TvxLineBreak FirstLineBreak(std::u16string_view u) {
  const size_t i = u.find_first_of(u"\r\n");
  // The npos test must come first, because u[i] would otherwise read out of range.
  if (i == std::u16string_view::npos || u[i] == u'\n') return TvxLineBreak::Lf;
  return i + 1 < u.size() && u[i + 1] == u'\n' ? TvxLineBreak::CrLf : TvxLineBreak::Cr;
}

}  // namespace

std::string vxEncodingName(TvxTextEncoding Encoding) {
  switch (Encoding) {
    case TvxTextEncoding::Utf8: return "UTF-8";
    case TvxTextEncoding::Utf8Bom: return "UTF-8 with BOM";
    case TvxTextEncoding::Utf16LE: return "UTF-16 LE";
    case TvxTextEncoding::Utf16BE: return "UTF-16 BE";
    case TvxTextEncoding::Windows1251: return kCp1251;
  }
  return "UTF-8";
}

std::string vxLineBreakName(TvxLineBreak LineBreak) {
  switch (LineBreak) {
    case TvxLineBreak::Lf: return "LF";
    case TvxLineBreak::CrLf: return "CRLF";
    case TvxLineBreak::Cr: return "CR";
  }
  return "LF";
}

std::vector<String> vxDecodeScriptFile(std::string_view Bytes, TvxTextFormat& Format) {
  std::u16string u;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(Bytes[i]); };
  // Marks are tested before plain UTF-8: the UTF-8 mark is itself valid UTF-8 and would otherwise
  // stay in the first line as a character.
  if (Bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    Format.Encoding = TvxTextEncoding::Utf16LE;
    u = DecodeUtf16(Bytes.substr(2), false);
  } else if (Bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
    Format.Encoding = TvxTextEncoding::Utf16BE;
    u = DecodeUtf16(Bytes.substr(2), true);
  } else if (Bytes.starts_with(kUtf8Bom)) {
    Format.Encoding = TvxTextEncoding::Utf8Bom;
    // A file that claims UTF-8 but breaks it keeps its valid part readable.
    if (!DecodeUtf8(Bytes.substr(3), u)) u = String::fromUtf8(Bytes.substr(3)).view();
  } else if (DecodeUtf8(Bytes, u)) {
    // Pure ASCII and empty files end up here too.
    Format.Encoding = TvxTextEncoding::Utf8;
  } else {
    Format.Encoding = TvxTextEncoding::Windows1251;
    u = DecodeCp1251(Bytes);
  }
  Format.LineBreak = FirstLineBreak(u);

  std::vector<String> lines;
  size_t start = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    if (u[i] != u'\r' && u[i] != u'\n') continue;
    lines.emplace_back(std::u16string_view(u).substr(start, i - start));
    // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb\n" gives "a",
    // "b" and "".
    if (u[i] == u'\r' && i + 1 < u.size() && u[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // Runs even for empty text, so the result has at least one line.
  lines.emplace_back(std::u16string_view(u).substr(start));
  return lines;
}

bool vxEncodeScriptFile(const std::vector<String>& Lines, const TvxTextFormat& Format, std::string& Bytes) {
  Bytes.clear();
  const std::u16string_view brk = Format.LineBreak == TvxLineBreak::CrLf ? u"\r\n"
                                  : Format.LineBreak == TvxLineBreak::Cr ? u"\r"
                                                                         : u"\n";
  std::u16string text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    // The break goes between lines, not after the last: "a" and "" with CRLF give "a\r\n".
    if (i > 0) text += brk;
    text += Lines[i].view();
  }
  switch (Format.Encoding) {
    case TvxTextEncoding::Utf8Bom:
      Bytes = kUtf8Bom;
      [[fallthrough]];
    case TvxTextEncoding::Utf8: Bytes += String(text).toUtf8(); return true;
    case TvxTextEncoding::Utf16LE: EncodeUtf16(text, false, Bytes); return true;
    case TvxTextEncoding::Utf16BE: EncodeUtf16(text, true, Bytes); return true;
    case TvxTextEncoding::Windows1251:
      if (EncodeCp1251(text, Bytes)) return true;
      Bytes.clear();
      return false;
  }
  return false;
}

}  // namespace vx
