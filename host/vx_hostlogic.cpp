// vx_hostlogic: alias lists, the cursor table, the registration helpers, the
// dispatcher and the run command of the host (see vx_hostlogic.h). The file
// listing lives in vx_hostfiles.cpp, the demonstration script in
// vx_hostdemo.cpp.
#include "host/vx_hostlogic.h"

#include <cstdio>

#include "rtl/vx_sysutils.h"
#include "rtl/vx_unicode.h"

namespace vx {

namespace {

// The separators of an alias list: blank, tab, semicolon.
constexpr std::u16string_view kAliasSeparators = u" \t;";

bool IsSeparator(char16_t c, const String& UnChar) { return UnChar.view().find(c) != std::u16string_view::npos; }

// Calls Visit(word) for each word of Sx in order until it returns false.
template <class F>
void ForEachWord(const String& Sx, const String& UnChar, bool YesAllTrim_Before, F Visit) {
  const String s = YesAllTrim_Before ? vxTrim(Sx) : Sx;
  const std::u16string_view v = s.view();
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && IsSeparator(v[i], UnChar)) ++i;
    if (i == v.size()) break;
    size_t start = i;
    while (i < v.size() && !IsSeparator(v[i], UnChar)) ++i;
    if (!Visit(v.substr(start, i - start))) return;
  }
}

}  // namespace

void TvxHeadlessSurface::ShowMessageBox(const String& Text) {
  std::string bytes = Text.toUtf8();
  bytes += '\n';
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

String vxValueText(const Variant& v) {
  if (v.IsNull()) return u"Null";
  if (v.IsEmpty()) return String();
  if (v.IsArray() && v.DimCount() == 1) {
    String s = u"[";
    for (std::int32_t i = v.LowBound(); i <= v.HighBound(); ++i) {
      if (i > v.LowBound()) s += u", ";
      s += vxValueText(v.GetElement({i}));
    }
    return s + u"]";
  }
  return v.AsString();
}

String vxTrim(const String& S) {
  const std::u16string_view v = S.view();
  size_t b = 0, e = v.size();
  while (b < e && v[b] <= u' ') ++b;
  while (e > b && v[e - 1] <= u' ') --e;
  if (b == 0 && e == v.size()) return S;
  return String(v.substr(b, e - b));
}

int Get_CountWords_In_String(const String& Sx, const String& UnChar, bool YesAllTrim_Before) {
  int n = 0;
  ForEachWord(Sx, UnChar, YesAllTrim_Before, [&](std::u16string_view) {
    ++n;
    return true;
  });
  return n;
}

String Get_Word_From_String(const String& Sx, int NumWord, const String& UnChar, bool YesAllTrim_Before) {
  String found;
  if (NumWord < 1) return found;
  int n = 0;
  // The scan stops at the separator that ends the wanted word.
  ForEachWord(Sx, UnChar, YesAllTrim_Before, [&](std::u16string_view w) {
    if (++n < NumWord) return true;
    found = String(w);
    return false;
  });
  return found;
}

// --- Cursors -----------------------------------------------------------------------------

TvxCursor vxCursorByName(const String& sCurs) {
  struct Entry {
    std::u16string_view Name;
    TvxCursor Cursor;
  };
  static constexpr Entry kCursors[] = {
      {u"crDefault", crDefault},     {u"crHourGlass", crHourGlass}, {u"crSQLWait", crSQLWait},
      {u"crAppStart", crAppStart},   {u"crHandPoint", crHandPoint}, {u"crArrow", crArrow},
      {u"crNo", crNo},
  };
  const String name = vxTrim(sCurs);
  for (const Entry& e : kCursors)
    if (SameText(name.view(), e.Name)) return e.Cursor;
  return crDefault;  // an empty or unknown name
}

void Screen_Cursor_Set(const String& sCurs, TvxHostSurface& Surface) { Surface.SetScreenCursor(vxCursorByName(sCurs)); }

// --- Registration --------------------------------------------------------------------------

bool MyFunc_AddToVX(TvxScript* vxScr, const String& sWhat, const String& sFuncRes, const String& sListFuncNames,
                    const String& sFuncScript, const TvxCallMethodEvent& fCallMethod) {
  if (!vxScr || !fCallMethod) return false;
  const String what = vxTrim(sWhat);
  const String names = vxTrim(sListFuncNames);
  if (what.empty() || names.empty()) return false;

  String res = vxTrim(sFuncRes);
  if (AnsiUpperCase(what.view()) == u"PROCEDURE") res = String();
  String colon;
  if (!res.empty()) {
    colon = u":";
    if (!res.endsWith(u";")) res += u';';
  } else {
    res = u";";
  }

  // A parameter text's own closing ";" would end the list early.
  String params = vxTrim(sFuncScript);
  if (params.endsWith(u";")) params = vxTrim(params.substr(0, params.size() - 1));

  const String separators(kAliasSeparators);
  const int n = Get_CountWords_In_String(names, separators, true);
  if (n == 0) return false;
  for (int i = 1; i <= n; ++i) {
    const String alias = vxTrim(Get_Word_From_String(names, i, separators, true));
    if (alias.empty()) return false;
    String syntax = what + u" " + alias;
    if (!params.empty()) syntax = syntax + u"(" + params + u")";
    vxScr->AddMethod(syntax + colon + res, fCallMethod, String(), String());
  }
  return true;
}

bool MyConst_AddToVX(TvxScript* vxScr, const String& sListConstNames, const String& sConstType,
                     const String& sConstVal) {
  if (!vxScr) return false;
  const String names = vxTrim(sListConstNames);
  const String type = vxTrim(sConstType);
  const String value = vxTrim(sConstVal);
  if (names.empty() || type.empty() || value.empty()) return false;

  const String separators(kAliasSeparators);
  const int n = Get_CountWords_In_String(names, separators, true);
  if (n == 0) return false;
  for (int i = 1; i <= n; ++i) {
    const String alias = vxTrim(Get_Word_From_String(names, i, separators, true));
    if (alias.empty()) return false;
    vxScr->AddConst(alias, type, Variant(value));
  }
  return true;
}

// --- The host ------------------------------------------------------------------------------

namespace {

constexpr std::u16string_view kCursorAliases = u"Экран_Курсор;Screen_Cursor";
constexpr std::u16string_view kFilesAliases = u"Файлы_Список_Получить;Files_List_Get";

// ";A;B;" in upper case, for the dispatcher's key test.
String KeyList(std::u16string_view aliases) { return AnsiUpperCase(String(u";") + String(aliases) + u";"); }

}  // namespace

TvxHost::TvxHost(TvxHostSurface& Surface) : FSurface(Surface), FScript(std::make_unique<TvxScript>()) {
  FScript->SetSyntaxType(u"PascalScript");
}

TvxHost::~TvxHost() = default;

void TvxHost::RegisterExtensions() {
  TvxScript* s = FScript.get();
  TvxCallMethodEvent call = [this](TObject* Instance, const TClass* ClassType, const String& MethodName,
                                   Variant& Params) { return vxCallMethod(Instance, ClassType, MethodName, Params); };
  MyFunc_AddToVX(s, u"procedure", String(), String(kCursorAliases), u"sCursor:string='crDefault'", call);
  MyFunc_AddToVX(s, u"function", u"integer", String(kFilesAliases),
                 u"List: TStrings; FullNameMask: string='*.*'; YesFileNamesOnly: boolean=true", call);
  // The constants' texts are written with a decimal point, whatever the
  // locale's separator: convert them under a record that reads them so.
  TFormatSettings fs = FormatSettings();
  fs.DecimalSeparator = u'.';
  TFormatSettingsScope pinned(fs);
  MyConst_AddToVX(s, u"Ускорение_свободного_падения", u"real", u"9.8");
  MyConst_AddToVX(s, u"Скорость_света;Speed_of_light", u"extended", u"299792458.0");
}

void TvxHost::Prepare(const String& Text) {
  FSurface.ProcessMessages();
  FScript->Clear();
  FScript->Lines()->SetText(Text);
  // The parent comes before the registrations: the signature parser resolves
  // the parameter types and the default True through the global unit.
  FScript->SetParent(vxGlobalUnit());
  FScript->SetSyntaxType(u"PascalScript");
  // Units are looked for beside the script's file first, then in the current
  // directory (the empty entry).
  TStringList* include = FScript->IncludePath();
  include->Clear();
  if (!FUnitFolder.empty()) include->Add(FUnitFolder);
  include->Add(String());
  RegisterExtensions();
}

Variant TvxHost::vxCallMethod(TObject*, const TClass*, const String& MethodName, Variant& Params) {
  static const String cursorKeys = KeyList(kCursorAliases);
  static const String filesKeys = KeyList(kFilesAliases);

  Variant result = Variant::FromByte(0);
  const String key = AnsiUpperCase(String(u";") + MethodName + u";");
  if (cursorKeys.find(key.view()) != String::npos) {
    Screen_Cursor_Set(vxTrim(Params.GetElement({0}).AsString()), FSurface);
    FSurface.ProcessMessages();
  }
  if (filesKeys.find(key.view()) != String::npos) {
    const bool namesOnly = Params.GetElement({2}).AsBoolean();
    const String mask = vxTrim(Params.GetElement({1}).AsString());
    TObject* obj = vxValueToObject(Params.GetElement({0}));
    TStrings* list = dynamic_cast<TStrings*>(obj);
    if (obj && !list) throw EConvertError(u"Files_List_Get: the first argument is not a string list");
    result = Variant(static_cast<std::int32_t>(Files_ToStrings(list, mask, namesOnly, &FSurface)));
    FSurface.ProcessMessages();
  }
  return result;
}

}  // namespace vx
