// TStrings / TStringList: text, comma text, name=value pairs, sorting and duplicates.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rtl/vx_classes.h"
#include "rtl/vx_streams.h"
#include "rtl/vx_exception.h"

using namespace vx;

// Drives TStringList through its public calls: text goes in by one route (plain text, comma text,
// single adds, a stream) and is read back by another, so both sides of a format are checked
// together. Indexes count from 0, and an invalid one raises EStringListError instead of being
// clamped. Attached objects are followed by handle, which lets a slot notice that its object is
// gone.
TEST(StringList, TextSplitsOnAnyLineEndAndJoinsWithCrLf) {
  TStringList l;
  l.SetText(u"a\r\nb\nc\rd");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l[3], u"d");
  EXPECT_EQ(l.Text(), u"a\r\nb\r\nc\r\nd\r\n");
  l.SetText(u"");
  EXPECT_EQ(l.Count(), 0);
}

// Line ends found at every place within and across groups of four characters,
// beside characters that are not line ends though near them in value (tab,
// vertical tab, form feed, 14) or far beyond ASCII.
TEST(StringList, TextFindsLineEndsAmongAnyCharacters) {
  struct Case {
    std::u16string in;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"abcdefg\nh", {u"abcdefg", u"h"}},
      {u"abc\ndefgh\rijklmnop\r\nq", {u"abc", u"defgh", u"ijklmnop", u"q"}},
      {u"\n", {u""}},
      {u"\r\n\r\n", {u"", u""}},
      {u"\n\r", {u"", u""}},
      {u"abcd\n", {u"abcd"}},
      {u"abcdefgh", {u"abcdefgh"}},
      {u"a\tb\x0b" u"c\x0c" u"d\x0e" u"e\tf\tg\th\ni", {u"a\tb\x0b" u"c\x0c" u"d\x0e" u"e\tf\tg\th", u"i"}},
      {u"\x01\x02\x03\x04\x05\x06\x07\x08\rz", {u"\x01\x02\x03\x04\x05\x06\x07\x08", u"z"}},
      {u"\u800d\u8000\uffff\u000e\u800a\u800d\n\u800a", {u"\u800d\u8000\uffff\u000e\u800a\u800d", u"\u800a"}},
      {u"\uff0d\uff0a\uff0d\uff0a\uff0d\rx", {u"\uff0d\uff0a\uff0d\uff0a\uff0d", u"x"}},
  };
  for (const Case& c : cases) {
    // The same text after 0 to 7 leading characters, so the line ends fall at
    // every place of a group of four.
    for (std::size_t shift = 0; shift < 8; ++shift) {
      const std::u16string prefix(shift, u'p');
      TStringList l;
      l.SetText(String(prefix + c.in));
      ASSERT_EQ(static_cast<std::size_t>(l.Count()), c.lines.size()) << shift;
      for (std::size_t k = 0; k < c.lines.size(); ++k)
        EXPECT_EQ(l[static_cast<int>(k)].view(), (k == 0 ? prefix : std::u16string()) + c.lines[k]) << shift << " " << k;
    }
  }
}

// Setting the text replaces every line at once: one change notice, the old
// lines' owned objects freed, a sorted list sorting the new ones (and dropping
// duplicates it ignores), and the text read back ends each line with CR LF.
TEST(StringList, SettingTheTextReplacesTheLinesAsOneChange) {
  struct Case {
    bool Sorted;
    const char16_t* In;
    std::vector<std::u16string> Lines;
  } cases[] = {
      {false, u"b\na\r\nb\r", {u"b", u"a", u"b"}},
      {true, u"b\na\r\nb\r", {u"a", u"b"}},
      {false, u"", {}},
      {true, u"\n\n", {u""}},
      {false, u"\n\n", {u"", u""}},
  };
  for (const Case& c : cases) {
    TStringList l;
    l.SetOwnsObjects(true);
    l.SetSorted(c.Sorted);
    l.AddObject(u"old", new TStringList);  // freed by the new text (the leak check sees it)
    int changes = 0;
    l.OnChange = [&](TObject*) { ++changes; };
    l.SetText(c.In);
    EXPECT_EQ(changes, 1) << String(c.In).toUtf8();
    ASSERT_EQ(static_cast<std::size_t>(l.Count()), c.Lines.size()) << String(c.In).toUtf8();
    std::u16string text;
    for (std::size_t k = 0; k < c.Lines.size(); ++k) {
      EXPECT_EQ(l[static_cast<int>(k)].view(), c.Lines[k]) << String(c.In).toUtf8();
      EXPECT_EQ(l.GetObject(static_cast<int>(k)), nullptr) << String(c.In).toUtf8();
      text += c.Lines[k] + u"\r\n";
    }
    EXPECT_EQ(l.Text().view(), text) << String(c.In).toUtf8();
  }
}

TEST(StringList, CommaTextQuotesWhatNeedsIt) {
  struct Case { const char16_t* in; std::vector<std::u16string> items; const char16_t* out; } cases[] = {
      {u"a,b,c", {u"a", u"b", u"c"}, u"a,b,c"},
      {u"a b", {u"a", u"b"}, u"a,b"},
      {u"\"a b\",c", {u"a b", u"c"}, u"\"a b\",c"},
      {u"\"say \"\"hi\"\"\"", {u"say \"hi\""}, u"\"say \"\"hi\"\"\""},
      {u"{,}", {u"{", u"}"}, u"{,}"},
      {u"a,", {u"a", u""}, u"a,"},
  };
  // The output column differs from the input where reading is looser than writing: a blank
  // separates like a comma, so "a b" becomes two items and comes back as "a,b". A trailing comma
  // stands for one more, empty item.
  for (auto& c : cases) {
    TStringList l;
    l.SetCommaText(c.in);
    ASSERT_EQ(l.Count(), static_cast<int>(c.items.size())) << std::string(String(c.in).toUtf8());
    for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(l[static_cast<int>(i)], c.items[i]);
    EXPECT_EQ(l.CommaText(), c.out);
  }
}

TEST(StringList, NamesAndValuesIgnoreCase) {
  TStringList l;
  l.Add(u"Key=1");
  l.Add(u"Имя=Пётр");
  EXPECT_EQ(l.Values(u"KEY"), u"1");
  EXPECT_EQ(l.Values(u"имя"), u"Пётр");
  EXPECT_EQ(l.Names(1), u"Имя");
  // The name is matched without case, but the whole item is rewritten with the caller's spelling,
  // so "Key=1" turns into "key=2". An empty value then removes the item, taking the count from 2
  // to 1.
  l.SetValues(u"key", u"2");
  EXPECT_EQ(l[0], u"key=2");
  l.SetValues(u"key", u"");
  EXPECT_EQ(l.Count(), 1);
}

TEST(StringList, SortedListFindsFirstOfEqualsAndHonoursDuplicates) {
  TStringList l;
  l.SetSorted(true);
  for (auto s : {u"b", u"A", u"c", u"a"}) l.Add(s);
  EXPECT_EQ(l.Count(), 3);  // dupIgnore: "a" equals "A"
  EXPECT_EQ(l[0], u"A");
  int index = -1;
  EXPECT_TRUE(l.Find(u"B", index));
  EXPECT_EQ(index, 1);
  // A failed search still sets the index, to the place where the text would be inserted: "bb"
  // belongs between "b" at 1 and "c" at 2, hence 2.
  EXPECT_FALSE(l.Find(u"bb", index));
  EXPECT_EQ(index, 2);
  l.SetDuplicates(dupError);
  EXPECT_THROW(l.Add(u"C"), EStringListError);
  l.SetDuplicates(dupAccept);
  l.Add(u"C");
  EXPECT_EQ(l.Count(), 4);
  // Insert is refused on a sorted list even while duplicates are accepted, because a position
  // chosen by the caller could break the order Find relies on.
  EXPECT_THROW(l.Insert(0, u"x"), EStringListError);
}

TEST(StringList, IndexErrorsAreListErrors) {
  TStringList l;
  l.Add(u"x");
  EXPECT_THROW(l.Get(1), EStringListError);
  EXPECT_THROW(l.Delete(-1), EStringListError);
  // Insert takes positions up to and including Count. With one item, 3 raises while 1 appends.
  EXPECT_THROW(l.Insert(3, u"y"), EStringListError);
  l.Insert(1, u"y");
  l.Move(1, 0);
  EXPECT_EQ(l.Text(), u"y\r\nx\r\n");
}

// An attached object freed behind the list's back reads as nil and is never
// touched again, also by a list that owns its objects.
TEST(StringList, FreedObjectsReadAsNil) {
  TStringList sl;
  sl.SetOwnsObjects(true);
  auto* kept = new TStringList;
  auto* freed = new TStringList;
  sl.AddObject(u"kept", kept);
  sl.AddObject(u"freed", freed);
  delete freed;
  EXPECT_EQ(sl.Objects(0), kept);
  EXPECT_EQ(sl.Objects(1), nullptr);
  EXPECT_EQ(sl.IndexOfObject(nullptr), 1);
  // The handle must be taken while the object lives; after Clear the pointer dangles and only the
  // handle may still be queried.
  std::int32_t keptHandle = kept->Handle();
  sl.Delete(1);
  sl.Clear();  // destroys kept only
  EXPECT_EQ(vxTryHandleToObject(keptHandle), nullptr);
}

TEST(StringList, StreamsCarryTheTextFromThePosition) {
  TStringList sl;
  sl.SetCommaText(u"a,\"b c\"");
  TMemoryStream m;
  m.WriteBuffer("xy", 2);
  sl.SaveToStream(&m);
  EXPECT_EQ(m.Bytes(), std::string_view("xya\r\nb c\r\n"));
  // Two bytes precede the saved text, so loading has to start at 2 and not rewind to the
  // beginning.
  m.SetPosition(2);
  TStringList back;
  back.LoadFromStream(&m);
  EXPECT_EQ(back.CommaText(), u"a,\"b c\"");
  EXPECT_EQ(m.Position(), m.Size());
  // A byte-order mark is honoured as in files.
  TStringStream bom(std::string_view("\xFF\xFE" "A\0\n\0B\0", 8));
  // The length 8 is passed explicitly because the UTF-16 text contains zero bytes. The literal is
  // split so that the "A" is not read as another hex digit of \xFE.
  back.LoadFromStream(&bom);
  EXPECT_EQ(back.CommaText(), u"A,B");
  EXPECT_THROW(back.LoadFromStream(nullptr), EInvalidPointer);
}

// Whatever cannot be read as a file (a folder, a missing name) is one ordinary error.
TEST(StringList, LoadFromWhatIsNoFileRaisesOpenError) {
  TStringList sl;
  for (const char16_t* name : {u".", u"", u"no/such/file.txt"}) {
    try {
      sl.LoadFromFile(name);
      ADD_FAILURE() << String(name).toUtf8();
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), u"Cannot open file \"" + String(name) + u"\"");
    }
  }
}

// Move carries the object along and changes nothing when it refuses.
TEST(StringList, MoveKeepsTheListWhenItFails) {
  struct {
    int from, to;
    const char16_t* after;  // the comma text afterwards
  } cases[] = {{0, 2, u"b,c,a"}, {2, 0, u"c,a,b"}, {1, 1, u"a,b,c"}, {0, 3, u"a,b,c"}, {0, -1, u"a,b,c"},
               {3, 0, u"a,b,c"}};
  for (const auto& c : cases) {
    TStringList l;
    l.SetCommaText(u"a,b,c");
    // The list serves as its own marker object; that works only because it does not own its
    // objects here. The marker must afterwards be found wherever "a" is.
    l.PutObject(0, &l);
    const bool valid = c.from >= 0 && c.from < 3 && c.to >= 0 && c.to < 3;
    if (valid)
      l.Move(c.from, c.to);
    else
      EXPECT_THROW(l.Move(c.from, c.to), EStringListError) << c.from << "->" << c.to;
    EXPECT_EQ(l.CommaText(), c.after) << c.from << "->" << c.to;
    EXPECT_EQ(l.IndexOfObject(&l), l.IndexOf(u"a"));
  }
  TStringList sorted;
  sorted.SetCommaText(u"a,b");
  sorted.SetSorted(true);
  EXPECT_THROW(sorted.Move(0, 1), EStringListError);
  EXPECT_EQ(sorted.CommaText(), u"a,b");
}

TEST(StringList, SaveToAFullDeviceRaises) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
  TStringList l;
  l.Add(u"x");
  // The device opens normally and fails on writing, which separates EWriteError from the
  // EFCreateError of a path that cannot be created.
  EXPECT_THROW(l.SaveToFile(u"/dev/full"), EWriteError);
  EXPECT_THROW(l.SaveToFile(u"no/such/folder/x.txt"), EFCreateError);
}
