// Helpers shared by the translation tests: translate a source with a fresh script
// object and show the resulting intermediate program as indented XML.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/vx_iinterpreter.h"
#include "frontend/vx_iilparser.h"
#include "frontend/vx_xml.h"
#include "rtl/vx_streams.h"

namespace vxtest {

using namespace vx;

inline std::string u8(const String& s) { return s.toUtf8(); }

// Source lines are written with "\n" in the tests; a script's text has CR LF.
inline String Crlf(std::string_view src) {
  std::string r;
  for (char c : src) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return String::fromUtf8(r);
}

// The document as the writer indents it, without its header, with "\n" line ends.
inline std::string Indented(TvxXMLDocument* doc) {
  TMemoryStream m;
  doc->SetAutoIndent(true);
  doc->SaveToStream(&m);
  doc->SetAutoIndent(false);
  std::string s(m.Bytes());
  std::string r;
  for (char c : s)
    if (c != '\r') r += c;
  return r.substr(r.find('\n') + 1);
}

struct Translation {
  bool Ok = false;
  std::string Msg, Pos, Unit;
  std::string IL;  // indented, when Ok
};

// Translates Source (lines separated by "\n") with Script, or a fresh script
// object when none is given.
inline Translation Translate(std::string_view Source, TvxScript* Script = nullptr) {
  std::unique_ptr<TvxScript> own;
  if (!Script) {
    own = std::make_unique<TvxScript>();
    Script = own.get();
  }
  TvxILParser p(Script);
  p.SelectLanguage(Script->SyntaxType());
  Translation t;
  t.Ok = p.MakeILScript(Crlf(Source));
  t.Msg = u8(p.Result().ErrorMsg);
  t.Pos = u8(p.Result().ErrorPos);
  t.Unit = u8(p.Result().ErrorUnit);
  if (t.Ok) t.IL = Indented(p.ILScript());
  return t;
}

}  // namespace vxtest
