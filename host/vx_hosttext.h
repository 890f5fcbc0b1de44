// vx_hosttext: a script file's bytes as editor lines and back.
//
// Scripts come from editors of every age: UTF-8 with or without a byte-order
// mark, UTF-16 with one, and the legacy single-byte Cyrillic code page
// (windows-1251) of older Windows programs. Reading finds out which one a file
// uses and which line ends it has; writing puts the same encoding and line ends
// back, so a file that is opened and saved unchanged keeps its bytes. Text
// that is not valid UTF-8 and has no byte-order mark is read as windows-1251
// (every byte is a character there, so nothing is lost). ICU converts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/vx_string.h"

namespace vx {

enum class TvxTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1251 };
enum class TvxLineBreak { Lf, CrLf, Cr };

struct TvxTextFormat {
  TvxTextEncoding Encoding = TvxTextEncoding::Utf8;
  TvxLineBreak LineBreak = TvxLineBreak::Lf;
  friend bool operator==(const TvxTextFormat&, const TvxTextFormat&) = default;
};

// The encoding's usual name ("UTF-8", "UTF-8 with BOM", "UTF-16 LE",
// "UTF-16 BE", "windows-1251") and the line ends' ("LF", "CRLF", "CR").
std::string vxEncodingName(TvxTextEncoding Encoding);
std::string vxLineBreakName(TvxLineBreak LineBreak);

// The lines of a file's bytes. Format receives the encoding found and the line
// end of the first line break (LF when there is none); the text is split at
// every CR LF, CR and LF. A file that ends with a line break gives a last,
// empty line, so joining the lines again restores it.
std::vector<String> vxDecodeScriptFile(std::string_view Bytes, TvxTextFormat& Format);

// The bytes of Lines joined with Format's line end, in Format's encoding.
// False when a character has no place in the encoding (windows-1251 holds only
// 256 characters); Bytes is then left empty.
bool vxEncodeScriptFile(const std::vector<String>& Lines, const TvxTextFormat& Format, std::string& Bytes);

}  // namespace vx
