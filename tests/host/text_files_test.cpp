// Script files: the encoding and line ends found when reading, and writing them
// back byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/vx_hosttext.h"

namespace vx {
namespace {

// Each row is decoded from raw bytes, which also fills in a TvxTextFormat, and that same format
// then drives the encoding back to bytes. Join makes the lines comparable as one string: a
// trailing "|" stands for the empty line after a final break, so "x|y|" is three lines and "a|б"
// is two.
std::string Join(const std::vector<String>& lines) {
  std::string r;
  for (std::size_t i = 0; i < lines.size(); ++i) r += (i ? "|" : "") + lines[i].toUtf8();
  return r;
}

TEST(HostTextFile, ReadsEveryEncodingAndWritesTheSameBytesBack) {
  struct Case {
    const char* What;
    std::string Bytes;
    TvxTextEncoding Encoding;
    TvxLineBreak Break;
    const char* Lines;  // UTF-8, "|" between lines
  };
  // The UTF-16 rows give their lengths, 10 and 8 bytes with the mark, because a plain literal
  // would end at its first zero byte. An empty file offers nothing to detect and gets UTF-8 and
  // LF.
  const Case cases[] = {
      {"UTF-8, LF", "begin\n  x := 'ё';\nend.\n", TvxTextEncoding::Utf8, TvxLineBreak::Lf, "begin|  x := 'ё';|end.|"},
      {"UTF-8, CRLF, no final break", "a\r\nб", TvxTextEncoding::Utf8, TvxLineBreak::CrLf, "a|б"},
      {"UTF-8 with BOM, CR", "\xEF\xBB\xBFx\ry\r", TvxTextEncoding::Utf8Bom, TvxLineBreak::Cr, "x|y|"},
      {"UTF-16 LE", std::string("\xFF\xFE" "a\0\r\0\n\0\x16\x04", 10), TvxTextEncoding::Utf16LE, TvxLineBreak::CrLf,
       "a|Ж"},
      {"UTF-16 BE", std::string("\xFE\xFF\0a\0\n\x04\x16", 8), TvxTextEncoding::Utf16BE, TvxLineBreak::Lf, "a|Ж"},
      // «Привет» and «Ёж» in the single-byte Cyrillic code page are not UTF-8.
      {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xA8\xE6 := 1;\r\n", TvxTextEncoding::Windows1251,
       TvxLineBreak::CrLf, "Привет|Ёж := 1;|"},
      {"empty file", "", TvxTextEncoding::Utf8, TvxLineBreak::Lf, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TvxTextFormat format;
    const std::vector<String> lines = vxDecodeScriptFile(c.Bytes, format);
    EXPECT_EQ(format.Encoding, c.Encoding);
    EXPECT_EQ(format.LineBreak, c.Break);
    EXPECT_EQ(Join(lines), c.Lines);
    std::string back;
    ASSERT_TRUE(vxEncodeScriptFile(lines, format, back));
    EXPECT_EQ(back, c.Bytes);
  }
}

TEST(HostTextFile, ACodePageRefusesCharactersItLacks) {
  const TvxTextFormat cp{TvxTextEncoding::Windows1251, TvxLineBreak::Lf};
  // Starts non-empty so that the check after the refusal proves the output was cleared.
  std::string bytes = "x";
  EXPECT_FALSE(vxEncodeScriptFile({String(u"Привет, 世界")}, cp, bytes));
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(vxEncodeScriptFile({String(u"Привет"), String(u"№ 5")}, cp, bytes));
  // The break goes between the two lines only, with none after the last.
  EXPECT_EQ(bytes, "\xCF\xF0\xE8\xE2\xE5\xF2\n\xB9 5");
}

}  // namespace
}  // namespace vx
