// The library reference: one pass over the registry sorts the items into
// sections, a second writes them. Names compare by their ASCII upper case, so
// the order is the same in every locale.
#include "host/vx_hostdoc.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/vx_classvar.h"
#include "engine/vx_helpers.h"
#include "engine/vx_items.h"

namespace vx {

namespace {

// Turns a script object's registry into one Markdown string. vxLibraryReference puts each item it
// keeps into the group of the first test that fits, orders the groups with ByName, then appends
// one section after another to the same output; WriteClass adds a single class with its members.
// Small helpers turn names, signatures and values into text that fits a table cell or a code span.
// Enumeration values are collected apart from their types and joined to them again through the
// upper-cased type name.
std::u16string AsciiUpper(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

bool ByName(const TvxCustomVariable* a, const TvxCustomVariable* b) {
  std::u16string ka = AsciiUpper(a->Name().view()), kb = AsciiUpper(b->Name().view());
  // Names that differ only in ASCII case fall back to an exact comparison. std::sort is not
  // stable, so without this their order would not be fixed.
  return ka != kb ? ka < kb : a->Name().view() < b->Name().view();
}

const char16_t* KindName(TvxVarType t) {
  switch (t) {
    case fvtInt: return u"integer";
    case fvtBool: return u"boolean";
    case fvtFloat: return u"floating point";
    case fvtChar: return u"character";
    case fvtString: return u"text";
    case fvtClass: return u"class";
    case fvtArray: return u"array";
    case fvtVariant: return u"variant";
    case fvtEnum: return u"enumeration";
    case fvtConstructor: return u"constructor result";
    case fvtInt64: return u"64-bit integer";
  }
  return u"?";
}

// A value as a script would write it.
String LiteralText(const Variant& v) {
  if (v.IsNull()) return u"Null";
  if (v.IsEmpty()) return u"Unassigned";
  if (v.VarType() == varBoolean) return v.AsBoolean() ? u"True" : u"False";
  if (v.VarType() == varUString) {
    String s = u"'";
    for (char16_t c : v.AsString().view()) {
      // A quote inside the text is doubled, as Pascal requires: it's becomes 'it''s'.
      if (c == u'\'') s += u"'";
      s += String(std::u16string_view(&c, 1));
    }
    return s + u"'";
  }
  return v.AsString();
}

// The function categories the libraries use, in the order the reference lists them.
struct TCategory {
  const char16_t* Key;
  const char16_t* Title;
};
// The order of the entries is the order of the headings. Keys are compared exactly, and a function
// whose category matches none of them ends up under "Uncategorised".
constexpr TCategory kCategories[] = {
    {u"ctConv", u"Conversion"}, {u"ctFormat", u"Formatting"}, {u"ctDate", u"Dates and times"},
    {u"ctString", u"Strings"},  {u"ctMath", u"Mathematics"},  {u"ctOther", u"Other services"},
};

// A signature text without the semicolon some registrations end it with.
String TrimSyntax(const String& s) {
  // Semicolons and blanks are removed in any mix, so "F: integer; ;" becomes "F: integer". A text
  // made only of them becomes empty.
  std::u16string_view v = s.view();
  while (!v.empty() && (v.back() == u';' || v.back() == u' ')) v.remove_suffix(1);
  return String(v);
}

String Code(const String& s) { return u"`" + s + u"`"; }

// A table cell cannot hold a bar.
String Cell(const String& s) {
  String out;
  for (char16_t c : s.view()) out += c == u'|' ? String(u"\\|") : String(std::u16string_view(&c, 1));
  return out;
}

void WriteClass(String& out, const TvxClassVariable& cls) {
  out += u"\n### " + cls.Name() + u"\n\n";
  if (!cls.Ancestor().empty()) out += u"Descends from " + Code(cls.Ancestor()) + u".";
  else out += u"The root class.";
  if (cls.DefProperty()) out += u" Default property: " + Code(cls.DefProperty()->Name()) + u".";
  out += u"\n";
  // A class without members keeps its heading and ancestor line but gets no empty table.
  if (cls.MembersCount() == 0) return;
  out += u"\n| member | declaration |\n|---|---|\n";
  std::vector<std::pair<String, String>> rows;  // in registration order
  for (int i = 0; i < cls.MembersCount(); ++i) {
    TvxCustomHelper* m = cls.Members(i);
    String decl;
    // The first cast that succeeds decides the form, so the order of the tests matters: a member
    // that passes both the event and the property test is written as an event.
    if (auto* mh = dynamic_cast<TvxMethodHelper*>(m)) {
      if (mh->IndexMethod()) {
        String params;
        // Two integer parameters A and B on a text property P give a declaration of the form
        // "property P[A: integer, B: integer]: string".
        for (int p = 0; p < mh->Count(); ++p) {
          if (p) params += u", ";
          params += mh->Params(p)->Name() + u": " + mh->Params(p)->GetFullTypeName();
        }
        decl = u"property " + mh->Name() + u"[" + params + u"]: " + mh->GetFullTypeName();
        if (mh->IsReadOnly()) decl += u" (read-only)";
        if (cls.DefProperty() == mh) decl += u"; default";
      } else {
        decl = TrimSyntax(mh->Syntax());
        // A constructor is registered as a function whose result is the new object.
        constexpr std::u16string_view fn = u"function ", ctor = u": Constructor";
        // Both ends are checked before the cut, so the subtraction cannot wrap. "function Create:
        // Constructor" has 28 characters; less 9 for the prefix and 13 for the suffix leaves 6,
        // giving "constructor Create". Other spellings keep their registered text.
        if (mh->Typ() == fvtConstructor && decl.view().starts_with(fn) && decl.view().ends_with(ctor))
          decl = u"constructor " + String(decl.view().substr(fn.size(), decl.size() - fn.size() - ctor.size()));
      }
    } else if (dynamic_cast<TvxEventHelper*>(m)) {
      decl = u"event " + m->Name() + u" (assign a procedure's name)";
    } else if (auto* ph = dynamic_cast<TvxPropertyHelper*>(m)) {
      decl = u"property " + m->Name() + u": " + m->GetFullTypeName();
      if (ph->IsReadOnly()) decl += u" (read-only)";
    } else {
      decl = m->Name();
    }
    rows.emplace_back(m->Name(), decl);
  }
  for (const auto& [name, decl] : rows) out += u"| " + Cell(name) + u" | " + Code(Cell(decl)) + u" |\n";
}

}  // namespace

String vxLibraryReference(const TvxScript& Unit) {
  std::vector<TvxCustomVariable*> types, consts, vars, enums, funcs;
  std::vector<TvxClassVariable*> classes;
  std::map<String, std::vector<TvxCustomVariable*>> enumValues;  // by type name, upper case
  for (int i = 0; i < Unit.Count(); ++i) {
    auto* item = dynamic_cast<TvxCustomVariable*>(Unit.Items(i));
    if (!item || item->Name().view().starts_with(u"__")) continue;  // modules, built-in helpers
    // The first match wins. An enumeration item named like its own type is the type itself; any
    // other is one of its values. TColor of type TColor goes to enums, while clRed of type TColor
    // is filed under "TCOLOR". Both tests must precede IsReadOnly, or read-only enumeration items
    // would be listed as constants.
    if (auto* cls = dynamic_cast<TvxClassVariable*>(item)) classes.push_back(cls);
    else if (dynamic_cast<TvxTypeVariable*>(item)) types.push_back(item);
    else if (dynamic_cast<TvxMethodHelper*>(item)) funcs.push_back(item);
    else if (item->Typ() == fvtEnum && AsciiUpper(item->Name().view()) == AsciiUpper(item->TypeName().view()))
      enums.push_back(item);
    else if (item->Typ() == fvtEnum) enumValues[String(AsciiUpper(item->TypeName().view()))].push_back(item);
    else if (item->IsReadOnly()) consts.push_back(item);
    else vars.push_back(item);
  }
  for (auto* list : {&types, &consts, &vars, &enums, &funcs}) std::sort(list->begin(), list->end(), ByName);
  std::sort(classes.begin(), classes.end(), ByName);

  String out = u"# Library reference\n\n"
               u"Everything a script can name without declaring it: the types, constants, variables,\n"
               u"enumerations, functions and classes that the system library and the classes library\n"
               u"register. This file is written by `vexlang doc` from the registration tables; a test\n"
               u"compares it with the program's output, so edit the tables, not this file.\n";

  out += u"\n## Types\n\n| type | kind |\n|---|---|\n";
  for (auto* t : types) out += u"| " + Code(t->Name()) + u" | " + KindName(t->Typ()) + u" |\n";

  out += u"\n## Constants\n\n| constant | type | value |\n|---|---|---|\n";
  for (auto* c : consts)
    out += u"| " + Code(c->Name()) + u" | " + c->TypeName() + u" | " + Code(Cell(LiteralText(c->PValue()))) + u" |\n";

  out += u"\n## Variables\n\n| variable | type |\n|---|---|\n";
  for (auto* v : vars) out += u"| " + Code(v->Name()) + u" | " + v->TypeName() + u" |\n";

  out += u"\n## Enumerations\n\n| type | values |\n|---|---|\n";
  for (auto* e : enums) {
    // A type without collected values yields an empty vector here, and its row is written with an
    // empty cell.
    std::vector<TvxCustomVariable*> values = enumValues[String(AsciiUpper(e->Name().view()))];
    std::sort(values.begin(), values.end(), [](TvxCustomVariable* a, TvxCustomVariable* b) {
      // Values are ordered by number, not by name, so the list follows the enumeration's own
      // order.
      return a->PValue().AsInteger() < b->PValue().AsInteger();
    });
    String list;
    for (auto* v : values) {
      if (!list.empty()) list += u", ";
      list += Code(v->Name() + u" = " + v->PValue().AsString());
    }
    out += u"| " + Code(e->Name()) + u" | " + list + u" |\n";
  }

  out += u"\n## Functions and procedures\n";
  // Marks the functions already written, so that none appears under two headings.
  std::vector<bool> listed(funcs.size(), false);
  // The body is built first and the heading is added only if something matched, so an empty
  // category leaves no trace. Since funcs is already sorted, entries within a category stay in
  // name order.
  auto writeCategory = [&](const String& title, auto chosen) {
    String body;
    for (size_t i = 0; i < funcs.size(); ++i) {
      // The static_cast is valid because funcs receives only items that passed the dynamic_cast to
      // TvxMethodHelper.
      auto* f = static_cast<TvxMethodHelper*>(funcs[i]);
      if (listed[i] || !chosen(f)) continue;
      listed[i] = true;
      body += u"- " + Code(TrimSyntax(f->Syntax())) + u"\n";
    }
    if (!body.empty()) out += u"\n### " + title + u"\n\n" + body;
  };
  for (const TCategory& c : kCategories)
    writeCategory(c.Title, [&](TvxMethodHelper* f) { return f->Category().view() == c.Key; });
  // This accepts whatever is still unlisted, so it has to run last; placed earlier, it would take
  // the functions meant for the later categories.
  writeCategory(u"Uncategorised", [](TvxMethodHelper*) { return true; });

  out += u"\n## Classes\n";
  for (auto* cls : classes) WriteClass(out, *cls);
  return out;
}

}  // namespace vx
