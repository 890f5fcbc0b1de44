// The XML dialect: escaping, attribute access on the raw attribute text, tree
// operations, reading, writing, files, and the nesting limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/vx_iloutput.h"
#include "frontend/vx_xml.h"
#include "rtl/vx_exception.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_unicode.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// A compact picture of a tree: name[attribute text](children, ...).
std::string dump(const TvxXMLItem* item) {
  std::string s = item->Name().toUtf8();
  if (!item->Text().empty()) s += "[" + item->Text().toUtf8() + "]";
  if (item->Count() > 0) {
    s += "(";
    for (int i = 0; i < item->Count(); ++i) s += (i ? "," : "") + dump(item->Items(i));
    s += ")";
  }
  return s;
}

// Loads bytes; returns the tree picture, or "error: MESSAGE".
std::string load(TvxXMLDocument& doc, const std::string& bytes) {
  TStringStream s{std::string_view(bytes)};
  try {
    doc.LoadFromStream(&s);
  } catch (const Exception& e) {
    return "error: " + e.Message().toUtf8();
  }
  return dump(doc.Root());
}

std::string load(const std::string& bytes) {
  TvxXMLDocument doc;
  return load(doc, bytes);
}

std::string save(TvxXMLDocument& doc) {
  TMemoryStream m;
  doc.SaveToStream(&m);
  return std::string(m.Bytes());
}

const std::string kHeader = "<?xml version=\"1.0\"?>";

}  // namespace

TEST(XmlEscape, StrToXMLAndBack) {
  struct Case {
    String value, escaped;
  };
  const Case cases[] = {
      {u"plain 'text' é ж", u"plain 'text' é ж"},
      {u"a\nb\rc", u"a&#10;b&#13;c"},
      {u"\"<x>\"", u"&#34;&#60;x&#62;&#34;"},
      {u"a & b &amp; c &#65;", u"a &#38; b &#38;amp; c &#38;#65;"},  // every text reads back as it was
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toUtf8());
    EXPECT_EQ(StrToXML(c.value), c.escaped);
    EXPECT_EQ(XMLToStr(c.escaped), c.value);
  }
  // Values written before "&" was escaped: a lone "&" still reads as itself.
  EXPECT_EQ(XMLToStr(u"a & b"), u"a & b");
}

TEST(XmlEscape, XMLToStrKeepsWhatIsNotAReference) {
  struct Case {
    String in, out;
  };
  const Case cases[] = {
      {u"&#65;", u"A"},
      {u"x&#1076;y", u"xдy"},
      {u"&#0065;&#34;", u"A\""},
      {u"&#65535;", String(1, u'\xFFFF')},
      {u"&quot;", u"\""},
      {u"&#38;#65;", u"&#65;"},  // a produced "&" is not scanned again
      {u"&#65", u"&#65"},        // no ";"
      {u"&#;ab", u"&#;ab"},      // no digits
      {u"&#x41;", u"&#x41;"},    // not decimal
      {u"&#6a;", u"&#6a;"},
      {u"&#65536;", u"&#65536;"},  // beyond 16 bits
      {u"&#99999999999999999999;", u"&#99999999999999999999;"},
      {u"&#5;", String(1, u'\x05')},
      {u"&#5", u"&#5"},  // too short to hold a reference
      {u"&", u"&"},
      {u"&&#65;&", u"&A&"},
      {u"&quot", u"&quot"},
      {u"&QUOT;", u"&QUOT;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.toUtf8());
    EXPECT_EQ(XMLToStr(c.in), c.out);
  }
}

TEST(XmlProps, GetPropSearchesTheRawText) {
  struct Case {
    const char16_t* text;
    const char16_t* name;
    const char16_t* value;
    bool exists;
  };
  const Case cases[] = {
      {u"text=\"abc\" pos=\"1:2\"", u"text", u"abc", true},
      {u"text=\"abc\" pos=\"1:2\"", u"pos", u"1:2", true},
      {u"TEXT=\"v\"", u"text", u"v", true},        // names ignore case
      {u"text=\"v\"", u"TeXt", u"v", true},
      {u"xpos=\"1\" pos=\"2\"", u"pos", u"2", true},  // only at the start or after a blank
      {u"pos =\"1\"", u"pos", u"", false},           // "=" and quote right after the name
      {u"pos=\"1", u"pos", u"", true},                // no closing quote: empty
      {u"pos=\"\"", u"pos", u"", true},
      {u"", u"pos", u"", false},
      {u"y=\"&#34;q&#34;\"", u"y", u"\"q\"", true},
      {u"a=\"&#65;\"", u"a", u"A", true},
      {u"text=\"'Привет'\" pos=\"3:4\"", u"pos", u"3:4", true},
      {u"имя=\"1\" Ключ=\"значение\"", u"КЛЮЧ", u"значение", true},  // locale-aware for other letters
      {u"ß=\"1\" pos=\"2\"", u"pos", u"2", true},  // "ß" upper-cases to two letters
      {u"ß=\"1\" pos=\"2\"", u"ss", u"1", true},
      {u"a=\"ﬁ\" fi=\"3\"", u"FI", u"3", true},
      {u"aﬁ=\"1\" afi=\"2\"", u"AFI", u"1", true},  // a shorter name that upper-cases to it comes first
      {u"poſ=\"1\" pos=\"2\"", u"pos", u"1", true},
      {u"longerpos=\"1\" pos=\"2\"", u"pos", u"2", true},
      {u"a=\"1\"=\"2\" pos=\"3\"", u"pos", u"3", true},
      {u"v=\"x pos=&#34;9&#34;\"", u"pos", u"", false},  // escaped quotes cannot start an attribute
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.text).toUtf8() + " / " + String(c.name).toUtf8());
    TvxXMLItem item;
    item.SetText(c.text);
    EXPECT_EQ(item.GetProp(c.name), c.value);
    EXPECT_EQ(item.PropExists(c.name), c.exists);
  }
}

TEST(XmlProps, SetPropReplacesInPlaceOrAppends) {
  struct Case {
    const char16_t* text;
    const char16_t* name;
    const char16_t* value;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"text=\"a\" pos=\"1:1\"", u"pos", u"2:3", u"text=\"a\" pos=\"2:3\""},
      {u"", u"pos", u"2:3", u"pos=\"2:3\""},
      {u"text=\"a\" pos=\"1:1\"", u"TEXT", u"b", u"TEXT=\"b\" pos=\"1:1\""},  // order kept, name as given
      {u"a=\"1\"", u"b", u"2", u"a=\"1\" b=\"2\""},
      {u"a=\"1\" ", u"b", u"2", u"a=\"1\" b=\"2\""},  // no second blank
      {u"a=\"1\" b=\"2", u"b", u"3", u"a=\"1\" b=\"3\""},  // unterminated value runs to the end
      {u"v=\"\"", u"v", u"<\"\n>", u"v=\"&#60;&#34;&#10;&#62;\""},
      {u"ß=\"1\"  pos=\"2\" z=\"3\"", u"POS", u"9", u"ß=\"1\"  POS=\"9\" z=\"3\""},
      {u"a=\"1\"  ключ=\"2\" z=\"3\"", u"КЛЮЧ", u"", u"a=\"1\"  КЛЮЧ=\"\" z=\"3\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.text).toUtf8());
    TvxXMLItem item;
    item.SetText(c.text);
    item.SetProp(c.name, c.value);
    EXPECT_EQ(item.Text(), c.result);
    EXPECT_EQ(item.GetProp(c.name), c.value);
  }
}

// A writer that records where pos and pos1 start gets the answers a search
// gives; every change of the text forgets the record, a copy keeps it.
TEST(XmlProps, RecordedPositionsAnswerAsTheSearch) {
  const String leaf = u"text=\"a b\" pos=\"12:3\"";
  const String node = u"pos=\"1:4\" pos1=\"1:9\"";
  const String names[] = {u"pos", u"POS", u"Pos", u"pos1", u"POS1", u"text", u"poſ", u"po", u"pos2", u"posx"};
  struct Case {
    String text;
    std::size_t posAt, pos1At;
  };
  const Case cases[] = {{leaf, 16, String::npos}, {node, 5, 16}, {node, 5, String::npos}, {node, String::npos, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toUtf8());
    TvxXMLItem searched, recorded;
    searched.SetText(c.text);
    recorded.SetText(c.text, c.posAt, c.pos1At);
    for (const String& name : names) {
      SCOPED_TRACE(name.toUtf8());
      EXPECT_EQ(recorded.GetProp(name.view()).toUtf8(), searched.GetProp(name.view()).toUtf8());
      EXPECT_EQ(recorded.PropExists(name.view()), searched.PropExists(name.view()));
    }
    TvxXMLItem copy;
    copy.Assign(&recorded);
    TvxXMLItem parent;
    parent.Add()->SetText(c.text, c.posAt, c.pos1At);
    TvxXMLItem deep;
    deep.Assign(&parent);
    EXPECT_EQ(copy.GetProp(u"pos").toUtf8(), searched.GetProp(u"pos").toUtf8());
    EXPECT_EQ(deep[0]->GetProp(u"pos1").toUtf8(), searched.GetProp(u"pos1").toUtf8());
    // Replacing an attribute moves what follows it.
    recorded.SetProp(u"text", u"a much longer text");
    EXPECT_EQ(recorded.GetProp(u"pos"), searched.GetProp(u"pos"));
    recorded.SetProp(u"pos", u"7:77");
    EXPECT_EQ(recorded.GetProp(u"pos"), u"7:77");
    EXPECT_EQ(recorded.GetProp(u"pos1"), searched.GetProp(u"pos1"));
    recorded.SetText(u"x=\"1\"");
    EXPECT_FALSE(recorded.PropExists(u"pos"));
    EXPECT_FALSE(recorded.PropExists(u"pos1"));
  }
  // Offsets a 16-bit record cannot hold are searched for.
  const String far = u"text=\"" + String(70000, u'x') + u"\" pos=\"5:6\"";
  TvxXMLItem item;
  item.SetText(far, far.size() - 4, String::npos);
  EXPECT_EQ(item.GetProp(u"pos"), u"5:6");
}

// Positions given as numbers read as the text they stand for, whether the
// text was made already or not, and whatever reads or changes the element.
TEST(XmlProps, PositionsGivenAsNumbers) {
  struct Case {
    const char16_t* rest;
    int line, column;
    bool has1;
    int line1, column1;
    const char16_t* text;  // the text the element stands for
  };
  const Case cases[] = {
      {u"text=\"a\"", 12, 3, false, 0, 0, u"text=\"a\" pos=\"12:3\""},
      {u"", 1, 4, true, 1, 19, u"pos=\"1:4\" pos1=\"1:19\""},
      {u"", 1000000, 70000, false, 0, 0, u"pos=\"1000000:70000\""},
      {u"text=\"&#34;pos=&#34;\"", 2, 2, true, 3, 3, u"text=\"&#34;pos=&#34;\" pos=\"2:2\" pos1=\"3:3\""},
      {u"", -5, 0, false, 0, 0, u"pos=\"-5:0\""},
  };
  const String names[] = {u"pos", u"POS", u"pos1", u"Pos1", u"text", u"TEXT", u"poſ", u"po", u"pos2", u"x"};
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.text).toUtf8());
    auto make = [&c](TvxXMLItem& item) {
      item.SetTextAndPositions(c.rest, c.line, c.column, c.has1, c.line1, c.column1);
    };
    TvxXMLItem searched;
    searched.SetText(c.text);
    for (const String& name : names) {
      SCOPED_TRACE(name.toUtf8());
      TvxXMLItem item;  // a fresh one: a look-up may make the text
      make(item);
      EXPECT_EQ(item.GetProp(name.view()).toUtf8(), searched.GetProp(name.view()).toUtf8());
      EXPECT_EQ(item.PropExists(name.view()), searched.PropExists(name.view()));
      EXPECT_EQ(item.Text().toUtf8(), String(c.text).toUtf8());
    }
    // Written as the text they stand for, with or without the text made.
    auto written = [](bool Numbers, const Case& C) {
      TvxXMLDocument doc;
      doc.Root()->SetName(u"program");
      for (int i = 0; i < 2; ++i) {
        TvxXMLItem* x = doc.Root()->Add();
        x->SetName(u"node");
        if (Numbers)
          x->SetTextAndPositions(C.rest, C.line, C.column, C.has1, C.line1, C.column1);
        else
          x->SetText(C.text);
        if (i == 0) x->Add()->SetName(u"leaf");
      }
      TMemoryStream m;
      doc.SaveToStream(&m);
      return std::string(m.Bytes());
    };
    EXPECT_EQ(written(true, c), written(false, c));
    TvxXMLItem item;
    make(item);
    int line = 0, column = 0;
    ASSERT_TRUE(item.PositionOf(false, line, column));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(item.PositionOf(true, line, column), c.has1);
    if (c.has1) {
      EXPECT_EQ(line, c.line1);
      EXPECT_EQ(column, c.column1);
    }
    // Copies keep the numbers; a tree copy as well.
    TvxXMLItem parent;
    make(*parent.Add());
    TvxXMLItem copy;
    copy.Assign(&parent);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_TRUE(copy[0]->PositionOf(false, line, column));
    EXPECT_EQ(copy[0]->Text().toUtf8(), String(c.text).toUtf8());
    // Once the text is made, the numbers are no longer given.
    EXPECT_FALSE(copy[0]->PositionOf(false, line, column));
    // A change of an attribute starts from the whole text.
    make(item);
    item.SetProp(u"text", u"b");
    EXPECT_EQ(item.GetProp(u"pos").toUtf8(), searched.GetProp(u"pos").toUtf8());
    EXPECT_EQ(item.GetProp(u"text"), u"b");
    EXPECT_FALSE(item.PositionOf(false, line, column));
    make(item);
    item.SetProp(u"pos", u"9:9");
    EXPECT_EQ(item.GetProp(u"pos"), u"9:9");
    EXPECT_EQ(item.GetProp(u"pos1").toUtf8(), searched.GetProp(u"pos1").toUtf8());
    make(item);
    item.SetText(u"a=\"1\"");
    EXPECT_FALSE(item.PositionOf(false, line, column));
    EXPECT_FALSE(item.PropExists(u"pos"));
    EXPECT_EQ(item.Text(), u"a=\"1\"");
  }
}

// An element's data and its pos1 given as numbers share one word: whichever
// comes first, both read back as they were given, in the element, its copies
// and the shell that replaces it, and a text set afterwards leaves no trace of
// the numbers in the data.
TEST(XmlProps, DataBesidePositionsGivenAsNumbers) {
  int a = 0, b = 0;
  struct Case {
    bool Has1;
    bool DataFirst;
    void* Data;
  };
  const Case cases[] = {{true, false, &a}, {true, true, &b}, {true, false, nullptr}, {false, false, &a},
                        {false, true, &b}, {false, true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Has1 << c.DataFirst << (c.Data != nullptr));
    const std::string text = c.Has1 ? "pos=\"7:3\" pos1=\"-8:2147483647\"" : "pos=\"7:3\"";
    auto make = [&](TvxXMLItem& x) {
      if (c.DataFirst) x.SetData(c.Data);
      x.SetTextAndPositions(String(), 7, 3, c.Has1, -8, 2147483647);
      if (!c.DataFirst) x.SetData(c.Data);
    };
    TvxXMLItem parent;
    TvxXMLItem* x = parent.Add();
    make(*x);
    EXPECT_EQ(x->Data(), c.Data);
    int line = 0, column = 0;
    // The numbers stay given unless data had to go where pos1 would.
    if (c.Has1 && !c.Data) {
      ASSERT_TRUE(x->PositionOf(true, line, column));
      EXPECT_EQ(line, -8);
      EXPECT_EQ(column, 2147483647);
    }
    TvxXMLItem copy;
    copy.Assign(&parent);
    EXPECT_EQ(copy[0]->Data(), c.Data);
    EXPECT_EQ(copy[0]->Text().toUtf8(), text);
    EXPECT_EQ(copy[0]->Data(), c.Data);
    parent.ReplaceByShell(0);
    EXPECT_EQ(parent[0]->Data(), c.Data);
    EXPECT_EQ(parent[0]->Text().toUtf8(), text);
    EXPECT_EQ(x = parent[0], parent.Items(0));
    x->SetText(u"a=\"1\"");
    EXPECT_EQ(x->Data(), c.Data);
    TvxXMLItem fresh;
    make(fresh);
    fresh.SetText(u"b=\"2\"", 0, std::string::npos);
    EXPECT_EQ(fresh.Data(), c.Data);
    EXPECT_EQ(fresh.GetProp(u"b"), u"2");
  }
}

// A leaf given as the value of its text attribute and its position reads,
// changes and writes as the attribute text it stands for; a look-up of text
// gives the value itself, not a copy.
TEST(XmlProps, LeavesGivenAsValues) {
  const String values[] = {u"x", u"a b", u"", u"'it''s'", u"say \"hi\"", u"<&>", u"line\r\nbreak", u"Привет",
                           u"&#34;"};
  const String names[] = {u"text", u"TEXT", u"Text", u"pos", u"pos1", u"tex", u"texts", u"x", u"poſ", u"тext"};
  for (const String& value : values) {
    SCOPED_TRACE(value.toUtf8());
    const String text = u"text=\"" + StrToXML(value) + u"\" pos=\"3:14\"";
    TvxXMLItem searched;
    searched.SetText(text);
    auto make = [&value](TvxXMLItem& item) { item.SetValueAndPosition(value, 3, 14); };
    for (const String& name : names) {
      SCOPED_TRACE(name.toUtf8());
      TvxXMLItem item;
      make(item);
      EXPECT_EQ(item.GetProp(name.view()).toUtf8(), searched.GetProp(name.view()).toUtf8());
      std::u16string_view raw, searchedRaw;
      TvxXMLItem viewed;
      make(viewed);
      const bool found = viewed.PropView(name.view(), raw);
      EXPECT_EQ(found, searched.PropView(name.view(), searchedRaw));
      if (found) {
        EXPECT_EQ(String(raw).toUtf8(), String(searchedRaw).toUtf8());
      }
      TvxXMLItem exists;
      make(exists);
      EXPECT_EQ(exists.PropExists(name.view()), searched.PropExists(name.view()));
      EXPECT_EQ(item.Text().toUtf8(), text.toUtf8());
    }
    TvxXMLItem item;
    make(item);
    if (!value.empty()) {
      EXPECT_EQ(item.GetProp(u"text").data(), value.data());
    }
    int line = 0, column = 0;
    EXPECT_TRUE(item.PositionOf(false, line, column));
    EXPECT_FALSE(item.PositionOf(true, line, column));
    EXPECT_EQ(line * 100 + column, 314);
    // Written as its text; copied with its value.
    auto written = [&](bool Value) {
      TvxXMLDocument doc;
      TvxXMLItem* x = doc.Root()->Add();
      x->SetName(u"node");
      if (Value)
        make(*x);
      else
        x->SetText(text);
      TvxXMLItem copy;
      copy.Assign(doc.Root());
      doc.Root()->Assign(&copy);
      TMemoryStream m;
      doc.SaveToStream(&m);
      return std::string(m.Bytes());
    };
    EXPECT_EQ(written(true), written(false));
    make(item);
    item.SetProp(u"text", u"y");
    EXPECT_EQ(item.Text(), u"text=\"y\" pos=\"3:14\"");
    make(item);
    item.SetProp(u"pos1", u"4:1");
    EXPECT_EQ(item.Text().toUtf8(), (text + u" pos1=\"4:1\"").toUtf8());
  }
}

TEST(XmlTree, AddFindAndIndex) {
  TvxXMLItem root;
  root.SetName(u"root");
  TvxXMLItem* a = root.Add();
  a->SetName(u"Alpha");
  TvxXMLItem* b = root.Add();
  b->SetName(u"Ж");
  EXPECT_EQ(root.Count(), 2);
  EXPECT_EQ(a->Parent(), &root);
  EXPECT_EQ(root.Find(u"ALPHA"), 0);
  EXPECT_EQ(root.Find(u"ж"), 1);
  EXPECT_EQ(root.Find(u"missing"), -1);
  EXPECT_EQ(root.Count(), 2);  // Find adds nothing
  EXPECT_EQ(root.FindItem(u"alpha"), a);
  TvxXMLItem* made = root.FindItem(u"types");
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(made->Name(), u"types");
  EXPECT_EQ(made->Count(), 0);
  EXPECT_EQ(made->Text(), u"");
  EXPECT_EQ(root.IndexOf(made), 2);
  EXPECT_EQ(root.IndexOf(&root), -1);
  EXPECT_EQ(made->Add()->Root(), &root);
  EXPECT_THROW(root.Items(3), EListError);
  EXPECT_THROW(root.Items(-1), EListError);
}

TEST(XmlTree, AddItemAndInsertItemMoveItems) {
  TvxXMLItem p, q;
  std::vector<TvxXMLItem*> kids;
  for (const char16_t* n : {u"a", u"b", u"c"}) {
    kids.push_back(p.Add());
    kids.back()->SetName(n);
  }
  q.AddItem(kids[1]);  // leaves p
  EXPECT_EQ(dump(&p), "(a,c)");
  EXPECT_EQ(kids[1]->Parent(), &q);
  p.AddItem(kids[0]);  // same parent: moves to the end
  EXPECT_EQ(dump(&p), "(c,a)");
  p.InsertItem(0, kids[1]);
  EXPECT_EQ(dump(&p), "(b,c,a)");
  EXPECT_EQ(q.Count(), 0);
  p.InsertItem(2, kids[1]);
  EXPECT_EQ(dump(&p), "(c,a,b)");
  // Bad positions change nothing.
  EXPECT_THROW(p.InsertItem(3, kids[0]), EListError);
  EXPECT_THROW(q.InsertItem(1, kids[0]), EListError);
  EXPECT_THROW(p.InsertItem(-1, kids[0]), EListError);
  EXPECT_EQ(dump(&p), "(c,a,b)");
  q.InsertItem(0, kids[0]);
  EXPECT_EQ(dump(&q), "(a)");
  // A tree cannot own itself.
  TvxXMLItem* grandchild = kids[0]->Add();
  EXPECT_THROW(kids[0]->AddItem(kids[0]), Exception);
  EXPECT_THROW(grandchild->AddItem(&q), Exception);
  EXPECT_THROW(grandchild->InsertItem(0, kids[0]), Exception);
  EXPECT_THROW(q.AddItem(nullptr), EInvalidPointer);
  EXPECT_EQ(dump(&q), "(a())");
}

// Child lists keep their first children inside the element and move to memory
// of their own when they grow: every operation must give the same list on
// either side of that boundary, and swapping must carry the children whichever
// side holds them where.
TEST(XmlChildren, ListsOnBothSidesOfTheInlineRoom) {
  TvxXMLItem pool[12];
  auto fill = [&](TvxXMLChildren& list, std::size_t n, std::size_t from) {
    for (std::size_t i = 0; i < n; ++i) list.push_back(&pool[from + i]);
  };
  auto same = [&](const TvxXMLChildren& list, std::size_t n, std::size_t from) {
    if (list.size() != n || list.empty() != (n == 0)) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (list[i] != &pool[from + i] || list.begin()[i] != &pool[from + i]) return false;
    return list.end() - list.begin() == static_cast<std::ptrdiff_t>(n) && list.capacity() >= n;
  };
  const std::size_t sizes[] = {0, 1, 2, 3, 4, 7};
  for (std::size_t a : sizes)
    for (std::size_t b : sizes) {
      SCOPED_TRACE(testing::Message() << a << " and " << b);
      TvxXMLChildren x, y;
      fill(x, a, 0);
      const std::size_t yFrom = 3;
      fill(y, b, yFrom);
      x.swap(y);
      EXPECT_TRUE(same(x, b, yFrom));
      EXPECT_TRUE(same(y, a, 0));
      // Both lists still grow and shrink after the exchange.
      x.push_back(&pool[11]);
      EXPECT_EQ(x.back(), &pool[11]);
      EXPECT_EQ(x.size(), b + 1);
      x.pop_back();
      EXPECT_TRUE(same(x, b, yFrom));
      y.swap(x);
      EXPECT_TRUE(same(x, a, 0));
      EXPECT_TRUE(same(y, b, yFrom));
    }

  for (std::size_t n : sizes)
    for (std::size_t at = 0; at < n; ++at) {
      SCOPED_TRACE(testing::Message() << "erase " << at << " of " << n);
      TvxXMLChildren list;
      fill(list, n, 0);
      list.erase(list.begin() + at);
      ASSERT_EQ(list.size(), n - 1);
      for (std::size_t i = 0; i < n - 1; ++i) EXPECT_EQ(list[i], &pool[i < at ? i : i + 1]);
    }

  TvxXMLChildren list;
  fill(list, 7, 0);
  list.assign(list.data() + 7, list.data() + 7);  // an empty range empties it
  EXPECT_TRUE(same(list, 0, 0));
  TvxXMLChildren source;
  fill(source, 7, 2);
  list.assign(source.data() + 1, source.data() + 6);
  EXPECT_TRUE(same(list, 5, 3));
  list.reserve(40);
  EXPECT_TRUE(same(list, 5, 3));
  EXPECT_GE(list.capacity(), 40u);
  list.reset();
  EXPECT_TRUE(same(list, 0, 0));
  fill(list, 1, 6);
  EXPECT_EQ(std::vector<TvxXMLItem*>(list.rbegin(), list.rend()), std::vector<TvxXMLItem*>{&pool[6]});
}

// The same boundary seen through elements: removing, inserting and copying
// children of lists that are about to cross it, or just have.
TEST(XmlTree, ChildListsAcrossTheirGrowth) {
  for (int n = 1; n <= 7; ++n)
    for (int at = 0; at < n; ++at) {
      SCOPED_TRACE(testing::Message() << at << " of " << n);
      TvxXMLItem p;
      std::string all;
      for (int i = 0; i < n; ++i) {
        p.Add()->SetName(String::fromAscii(std::string(1, static_cast<char>('a' + i))));
        all += std::string(i ? "," : "") + static_cast<char>('a' + i);
      }
      TvxXMLItem* moved = p.Items(at);
      const std::string name = moved->Name().toUtf8();
      delete moved;
      std::string rest;
      for (int i = 0; i < n; ++i)
        if (i != at) rest += std::string(rest.empty() ? "" : ",") + static_cast<char>('a' + i);
      EXPECT_EQ(dump(&p), rest.empty() ? "" : "(" + rest + ")");
      p.InsertItem(at, new TvxXMLItem);
      p.Items(at)->SetName(String::fromUtf8(name));
      EXPECT_EQ(dump(&p), "(" + all + ")");
      TvxXMLItem copy;
      copy.Add()->Add();
      copy.Assign(&p);
      EXPECT_EQ(dump(&copy), "(" + all + ")");
      for (int i = 0; i < n; ++i) EXPECT_EQ(copy.Items(i)->Parent(), &copy);
    }
}

TEST(XmlTree, ParentSetterDetachesWithoutAdding) {
  TvxXMLItem p, other;
  TvxXMLItem* c = p.Add();
  std::unique_ptr<TvxXMLItem> owned(c);
  c->SetParent(&other);
  EXPECT_EQ(p.Count(), 0);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(c->Parent(), &other);
  EXPECT_EQ(c->Root(), &other);
  c->SetParent(nullptr);
}

TEST(XmlTree, DestroyingAChildLeavesItsParent) {
  TvxXMLItem p;
  p.Add()->SetName(u"a");
  TvxXMLItem* b = p.Add();
  b->SetName(u"b");
  b->Add()->Add();
  p.Add()->SetName(u"c");
  delete b;
  EXPECT_EQ(dump(&p), "(a,c)");
  p.SetName(u"p");
  p.SetText(u"x=\"1\"");
  p.Clear();
  EXPECT_EQ(dump(&p), "p[x=\"1\"]");
}

TEST(XmlTree, AssignCopiesDeeply) {
  TvxXMLDocument doc;
  ASSERT_EQ(load(doc, kHeader + "<a x=\"1\"><b y=\"2\"><c/></b><d/></a>"), "a[x=\"1\"](b[y=\"2\"](c),d)");
  int tag = 0;
  doc.Root()->Items(0)->SetData(&tag);
  TvxXMLItem copy;
  copy.Add()->SetName(u"old");
  copy.Assign(doc.Root());
  EXPECT_EQ(dump(&copy), dump(doc.Root()));
  EXPECT_EQ(copy.Items(0)->Data(), &tag);
  EXPECT_NE(copy.Items(0), doc.Root()->Items(0));
  EXPECT_EQ(copy.Items(0)->Items(0)->Parent(), copy.Items(0));
  doc.Root()->Items(0)->SetName(u"changed");
  EXPECT_EQ(dump(&copy), "a[x=\"1\"](b[y=\"2\"](c),d)");

  // From its own descendant, and from itself.
  copy.Assign(copy.Items(0));
  EXPECT_EQ(dump(&copy), "b[y=\"2\"](c)");
  copy.Assign(&copy);
  EXPECT_EQ(dump(&copy), "b[y=\"2\"](c)");
  copy.Assign(nullptr);
  EXPECT_EQ(dump(&copy), "b[y=\"2\"]");
}

// Elements made in an arena behave as heap elements do: they mix in one tree,
// are deleted one by one or with their parent, and stay valid after the arena's
// owner has let go (the leak and use-after-free checks of the sanitizer build
// watch the memory going back).
TEST(XmlArena, ElementsMixWithHeapElementsAndOutliveTheOwner) {
  TvxXMLItem root;
  std::string expected;
  {
    TvxXMLArenaRef arena;
    // Several chunks' worth, every other one deleted again at once.
    for (int i = 0; i < 3000; ++i) {
      TvxXMLItem* x = arena.Get()->NewItem();
      x->SetName(String::fromAscii("n" + std::to_string(i)));
      root.AddItem(x);
      if (i % 2) delete x;
    }
    TvxXMLItem* heap = new TvxXMLItem();
    heap->SetName(u"heap");
    root.Items(0)->AddItem(heap);
    heap->AddItem(arena.Get()->NewItem());
    heap->Items(0)->SetName(u"inner");
    EXPECT_TRUE(root.Items(0)->InArena());
    EXPECT_FALSE(heap->InArena());
    // A failed rule's output goes and its slots are used again.
    for (int i = 0; i < 100; ++i) delete arena.Get()->NewItem();
  }
  ASSERT_EQ(root.Count(), 1500);
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(root.Items(i)->Name().toUtf8(), "n" + std::to_string(2 * i));
  EXPECT_EQ(dump(root.Items(0)), "n0(heap(inner))");
  // The first half goes one by one, the rest with the parent.
  for (int i = 0; i < 750; ++i) delete root.Items(0);
  EXPECT_EQ(root.Items(0)->Name().toUtf8(), "n1500");
  root.Clear();
  EXPECT_EQ(root.Count(), 0);
}

// The child lists of wrapped elements are carved from the arena (a list too
// long for a chunk's fresh room from the heap): each keeps its chunk, and so
// the arena, after the owner has let go and after the elements of that chunk
// went; elements made later never land in a live list's memory. The
// sanitizer build watches the chunks going back.
TEST(XmlArena, WrappedChildListsKeepTheirChunk) {
  const int sizes[] = {0, 1, 2, 3, 5, 9000};
  TvxXMLItem program;
  std::vector<std::unique_ptr<TvxXMLItem>> later;
  {
    TvxXMLArenaRef arena;
    TvxILOutput out;
    out.SetArena(arena.Get());
    for (const int n : sizes) {
      const TvxILOutput::Mark mark = out.Tail();
      for (int i = 0; i < n; ++i) out.AppendLeaf(u"leaf", String::fromAscii("text=\"" + std::to_string(i) + "\""));
      out.Wrap(mark, String::fromAscii("n" + std::to_string(n)), String());
      // A failed rule's wrapped output goes again.
      const TvxILOutput::Mark failed = out.Tail();
      for (int i = 0; i < 4; ++i) out.AppendLeaf(u"gone", String());
      out.Wrap(failed, u"gone", String());
      out.TruncateAfter(failed);
    }
    out.Build(&program);
    // Elements made now take the slots the failed rules gave back, or fresh
    // ones, never list memory.
    for (int i = 0; i < 3000; ++i) {
      later.emplace_back(arena.Get()->NewItem());
      later.back()->SetName(u"later");
    }
  }
  auto check = [&] {
    ASSERT_EQ(program.Count(), static_cast<int>(std::size(sizes)));
    for (std::size_t k = 0; k < std::size(sizes); ++k) {
      const TvxXMLItem* node = program.Items(static_cast<int>(k));
      SCOPED_TRACE(node->Name().toUtf8());
      EXPECT_TRUE(node->InArena());
      ASSERT_EQ(node->Count(), sizes[k]);
      for (int i = 0; i < sizes[k]; ++i) {
        ASSERT_EQ((*node)[static_cast<std::size_t>(i)]->Parent(), node);
        ASSERT_EQ(node->Items(i)->GetProp(u"text").toUtf8(), std::to_string(i));
      }
    }
  };
  check();
  // The children of the 5-list go first, its list after them, the rest with
  // the program.
  TvxXMLItem* five = program.Items(4);
  while (five->Count() > 0) delete five->Items(five->Count() - 1);
  delete five;
  EXPECT_EQ(program.Items(4)->Count(), 9000);
  program.Clear();
  for (const auto& x : later) EXPECT_EQ(x->Name().toUtf8(), "later");
}

// Under AddressSanitizer an arena element used after its delete is reported
// like a heap block would be, though its slot stays in the arena for reuse.
TEST(XmlArena, UseAfterDeleteIsReportedUnderAddressSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
  TvxXMLArenaRef arena;
  TvxXMLItem* kept = arena.Get()->NewItem();  // keeps the chunk in use
  TvxXMLItem* gone = arena.Get()->NewItem();
  gone->SetName(u"gone");
  delete gone;
  EXPECT_DEATH((void)gone->Name().size(), "use-after-poison");
  delete kept;
#else
  GTEST_SKIP() << "only an AddressSanitizer build poisons free slots";
#endif
}

TEST(XmlRead, DocumentsAndTheirTrees) {
  struct Case {
    std::string body;  // after the header
    std::string tree;
  };
  const Case cases[] = {
      {"<a x=\"1\"><b/><c y=\"&#34;q&#34;\"/></a>", "a[x=\"1\"](b,c[y=\"&#34;q&#34;\"])"},
      {"<!-- x --><a><!-- y --><b/>text<!---->\n  <c/></a><!-- z -->", "a(b,c)"},
      {"<a><!-- x ---><b/>--><c/></a>", "a(c)"},  // "--->" does not end a comment
      {"<a><b></b><c/>junk > text</A>", "a(b,c)"},  // end tags ignore case
      {"<a><b>", "a(b)"},                         // cut off after a complete tag
      {"<a><b><c x=\"1\"/>  ", "a(b(c[x=\"1\"]))"},
      {"", "error: Invalid file format"},      // no top element
      {"</a>", "error: Invalid file format"},  // a stray end tag is no element
      {"<a\"b/>", "error: Invalid file format"},  // names the writer could not write back
      {"<a/b/>", "error: Invalid file format"},
      {"<a/><b/>", "a"},  // nothing after the top element is read
      {"<a />", "a"},
      {"<a x=\"1\" >", "a[x=\"1\"]"},     // one trailing blank goes
      {"<a x=\"1\" />", "a[x=\"1\"]"},    // the "/" goes, and one blank as before ">"
      {"<a  x=\"1\"/>", "a[ x=\"1\"]"},
      {"<a><b></c></a>", "error: Invalid file format"},
      {"<a><b/><c></d></a>", "error: Invalid file format"},
      {"<a><b x=\"<\"/></a>", "error: Invalid file format"},
      {"<a><b", "error: Invalid file format"},
      {"<a><!-- never closed", "a"},
      {"<имя ключ=\"значение\"/>", "имя[ключ=\"значение\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(load(kHeader + c.body), c.tree);
  }
  for (const std::string& bytes : {std::string(""), std::string("<a/>"), std::string("<?XML?><a/>"),
                                   std::string("\xEF\xBB\xBF<?xml?><a/>").substr(0, 4)}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(load(bytes), "error: Invalid file format");
  }
  EXPECT_EQ(load("\xEF\xBB\xBF<?xml?><a/>"), "a");  // a byte-order mark is skipped
}

// The reader shares the text of names it has read before: many distinct names
// (more than it keeps), names that differ only in case, in length or in their
// last byte, and names beyond ASCII, each read back as written, in any order.
TEST(XmlRead, ManyDistinctAndRepeatedNames) {
  std::vector<std::string> names;
  for (int i = 0; i < 700; ++i) names.push_back("n" + std::to_string(i));
  for (const char* n : {"x", "X", "xy", "xY", "xyz", "xyy", "ж", "жж", "Ж", "ключ"}) names.push_back(n);
  std::string body = "<root>", want = "root(";
  // Each name three times, spread so that a name comes back after many others.
  for (int round = 0; round < 3; ++round)
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& n = names[(i * 7 + static_cast<std::size_t>(round) * 131) % names.size()];
      body += "<" + n + "/>";
      want += (round || i ? "," : "") + n;
    }
  body += "</root>";
  want += ")";
  EXPECT_EQ(load(kHeader + body), want);
}

TEST(XmlRead, RootKeepsWhatWasReadBeforeAnError) {
  TvxXMLDocument doc;
  EXPECT_EQ(load(doc, kHeader + "<a n=\"1\"><b/><c><d/></e></a>"), "error: Invalid file format");
  EXPECT_EQ(dump(doc.Root()), "a[n=\"1\"](b)");
  // Loading again clears the old children first.
  EXPECT_EQ(load(doc, kHeader + "<z/>"), "z");
}

TEST(XmlRead, StartsAtThePositionAndStopsAfterTheLastByteConsumed) {
  const std::string prefix = "JUNK";
  const std::string doc1 = kHeader + "<a><b/></a>";
  TStringStream s{std::string_view(prefix + doc1 + "<tail/>")};
  s.SetPosition(static_cast<std::int64_t>(prefix.size()));
  TvxXMLDocument doc;
  doc.LoadFromStream(&s);
  EXPECT_EQ(dump(doc.Root()), "a(b)");
  EXPECT_EQ(s.Position(), static_cast<std::int64_t>(prefix.size() + doc1.size()));
}

// Tags, comments and the "!--" test straddling the edge of the 4096-byte block.
TEST(XmlRead, BlockBoundariesDoNotMatter) {
  const std::string body = "<a><!-- c --><bb x=\"1\"/><!-- d --><cc y=\"2\">\xD0\x96</cc></a>";
  for (std::size_t pad = TvxXMLReader::BufferSize - kHeader.size() - 40;
       pad < TvxXMLReader::BufferSize - kHeader.size() + 8; ++pad) {
    SCOPED_TRACE(pad);
    EXPECT_EQ(load(kHeader + std::string(pad, ' ') + body), "a(bb[x=\"1\"],cc[y=\"2\"])");
  }
}

TEST(XmlWrite, SingleLineAndIndented) {
  TvxXMLDocument doc;
  TvxXMLItem* a = doc.Root();
  a->SetName(u"a");
  a->SetProp(u"x", u"1");
  TvxXMLItem* b = a->Add();
  b->SetName(u"b");
  b->Add()->SetName(u"c");
  TvxXMLItem* d = a->Add();
  d->SetName(u"d");
  d->SetText(u" y=\"2\"");  // starts with a blank: it keeps it after the separator
  d->SetProp(u"z", u"\"ж\"");

  EXPECT_EQ(save(doc), kHeader + "<a x=\"1\"><b><c/></b><d  y=\"2\" z=\"&#34;\xD0\xB6&#34;\"/></a>");
  doc.SetAutoIndent(true);
  EXPECT_EQ(save(doc), kHeader +
                           "\r\n<a x=\"1\">\r\n  <b>\r\n    <c/>\r\n  </b>\r\n"
                           "  <d  y=\"2\" z=\"&#34;\xD0\xB6&#34;\"/>\r\n</a>\r\n");
}

TEST(XmlWrite, ValuesSurviveARoundTrip) {
  const String values[] = {u"line\nfeed\r\n", u"<tag attr=\"v\">", u"a & b &amp; c", u"'Привет' 😀", u"&quot", u"&#65;&#66;", u"&quot;"};
  for (bool indent : {false, true}) {
    TvxXMLDocument doc;
    doc.SetAutoIndent(indent);
    doc.Root()->SetName(u"program");
    for (const String& v : values) {
      TvxXMLItem* leaf = doc.Root()->Add();
      leaf->SetName(u"string");
      leaf->SetProp(u"text", v);
    }
    TMemoryStream m;
    doc.SaveToStream(&m);
    TvxXMLDocument back;
    m.SetPosition(0);
    back.LoadFromStream(&m);
    ASSERT_EQ(back.Root()->Count(), static_cast<int>(std::size(values)));
    for (std::size_t i = 0; i < std::size(values); ++i)
      EXPECT_EQ(back.Root()->Items(static_cast<int>(i))->GetProp(u"text"), values[i]);
  }
  // A character reference in a value is escaped, so it reads back as written.
  TvxXMLItem leaf;
  leaf.SetProp(u"text", u"x&#65;");
  EXPECT_EQ(leaf.GetProp(u"text"), u"x&#65;");
  // Texts that start or end with blanks, or are only blanks, keep them
  // through any number of writes and reads.
  for (const char16_t* text : {u"x ", u"x=\"1\"  ", u" x", u"  x=\"1\"", u" ", u"   ", u" x "}) {
    TvxXMLDocument doc;
    doc.Root()->SetName(u"a");
    doc.Root()->Add()->SetName(u"b");
    doc.Root()->Items(0)->SetText(text);
    for (int round = 0; round < 2; ++round) {
      TMemoryStream m;
      doc.SaveToStream(&m);
      m.SetPosition(0);
      doc.LoadFromStream(&m);
      EXPECT_EQ(doc.Root()->Items(0)->Text(), String(text)) << round;
    }
  }
}

namespace {
// Records the size of every write it receives.
class TRecordingStream : public TMemoryStream {
public:
  std::vector<std::int64_t> writes;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override {
    writes.push_back(Count);
    return TMemoryStream::Write(Buffer, Count);
  }
};
}  // namespace

TEST(XmlWrite, FlushesPastTheBufferSize) {
  TvxXMLDocument doc;
  doc.Root()->SetName(u"program");
  for (int i = 0; i < 3000; ++i) {
    TvxXMLItem* e = doc.Root()->Add();
    e->SetName(u"node");
    e->SetProp(u"text", String::fromAscii(std::to_string(i)));
  }
  TRecordingStream out;
  doc.SaveToStream(&out);
  ASSERT_GT(out.writes.size(), 2u);
  std::int64_t total = 0;
  for (std::size_t i = 0; i < out.writes.size(); ++i) {
    total += out.writes[i];
    if (i + 1 < out.writes.size()) {
      EXPECT_GT(out.writes[i], 4096);
      EXPECT_LT(out.writes[i], 4096 + 40);  // flushed as soon as one line passes the mark
    }
  }
  EXPECT_EQ(total, out.Size());
}

TEST(XmlFiles, SaveAndLoadThroughFiles) {
  fs::path dir = fs::temp_directory_path() /
                 ("vx_xml_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const String name = String::fromUtf8((dir / "грамматика.xml").string());
  {
    TvxXMLDocument doc;
    doc.SetAutoIndent(true);
    doc.Root()->SetName(u"language");
    doc.Root()->FindItem(u"keywords")->FindItem(u"begin")->SetProp(u"text", u"начало");
    doc.SaveToFile(name);
    doc.SaveToFile(name);  // truncates, does not append
  }
  TvxXMLDocument back;
  back.LoadFromFile(name);
  EXPECT_EQ(dump(back.Root()), "language(keywords(begin[text=\"начало\"]))");
  EXPECT_THROW(back.LoadFromFile(String::fromUtf8((dir / "missing.xml").string())), EFOpenError);
  EXPECT_THROW(back.SaveToFile(String::fromUtf8((dir / "no" / "x.xml").string())), EFCreateError);
  fs::remove_all(dir);
}

TEST(XmlDocument, RootThatGoesElsewhere) {
  auto doc = std::make_unique<TvxXMLDocument>();
  TvxXMLItem holder;
  holder.AddItem(doc->Root());
  doc.reset();  // the document still destroys its root, which leaves holder
  EXPECT_EQ(holder.Count(), 0);

  TvxXMLDocument doc2;
  doc2.Root()->Add();
  EXPECT_THROW(doc2.LoadFromStream(nullptr), EInvalidPointer);
  EXPECT_EQ(doc2.Root()->Count(), 1);  // untouched
  delete doc2.Root();  // destroyed by someone else: a fresh root replaces it
  EXPECT_EQ(doc2.Root()->Name(), u"");
  EXPECT_EQ(load(doc2, kHeader + "<a/>"), "a");

  TvxXMLDocument doc3;
  TvxXMLItem* adopted = doc3.Root();
  TvxXMLItem owner;
  owner.AddItem(adopted);
  owner.Clear();  // the owner destroys it first
  EXPECT_NE(doc3.Root(), nullptr);
  EXPECT_EQ(doc3.Root()->Count(), 0);
}

TEST(XmlLimits, DeepDocumentsEndInAnError) {
  auto nested = [](int depth) {
    std::string s = kHeader;
    for (int i = 0; i < depth; ++i) s += "<e>";
    for (int i = 0; i < depth; ++i) s += "</e>";
    return s;
  };
  TvxXMLDocument doc;
  {
    TStringStream s{std::string_view(nested(vxXMLMaxDepth))};
    doc.LoadFromStream(&s);
    int levels = 1;
    for (const TvxXMLItem* x = doc.Root(); x->Count() > 0; x = x->Items(0)) ++levels;
    EXPECT_EQ(levels, vxXMLMaxDepth);
  }
  for (int depth : {vxXMLMaxDepth + 1, 100000}) {
    TStringStream s{std::string_view(nested(depth))};
    try {
      doc.LoadFromStream(&s);
      ADD_FAILURE() << "no error at depth " << depth;
    } catch (const EStackOverflow& e) {
      EXPECT_EQ(e.Message(), u"XML nesting too deep");
    }
  }
  // A leaf counts as a level too.
  std::string leafTooDeep = nested(vxXMLMaxDepth);
  leafTooDeep.insert(kHeader.size() + 3 * vxXMLMaxDepth, "<leaf/>");
  EXPECT_EQ(load(leafTooDeep), "error: XML nesting too deep");
}

TEST(XmlLimits, DeepTreesBuiltInCodeAreCopiedWrittenAndDestroyed) {
  constexpr int depth = 100000;
  auto tree = std::make_unique<TvxXMLItem>();
  tree->SetName(u"e");
  TvxXMLItem* deepest = tree.get();
  for (int i = 1; i < depth; ++i) {
    deepest = deepest->Add();
    deepest->SetName(u"e");
  }
  EXPECT_EQ(deepest->Root(), tree.get());

  TvxXMLItem copy;
  copy.Assign(tree.get());
  int levels = 1;
  for (const TvxXMLItem* x = &copy; x->Count() > 0; x = x->Items(0)) ++levels;
  EXPECT_EQ(levels, depth);

  TvxXMLDocument doc;
  doc.Root()->AddItem(tree.release());
  TMemoryStream m;
  doc.SaveToStream(&m);
  const std::string bytes(m.Bytes());
  // <>, then <e> and </e> around every level but the last, <e/>, and </>.
  EXPECT_EQ(bytes.size(), kHeader.size() + 2 + 7 * (depth - 1) + 4 + 3);
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "</e></>");
  EXPECT_EQ(bytes.find("<e/>"), kHeader.size() + 2 + 3 * (depth - 1));
  doc.Clear();
  EXPECT_EQ(doc.Root()->Count(), 0);
}
