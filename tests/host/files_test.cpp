// The host's file listing: masks, folders, hidden files, directories, full
// names, and the cases that list nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "host_fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(HostMask, Glob) {
  struct Case {
    const char16_t* Name;
    const char16_t* Pattern;
    bool Match;
  };
  const Case cases[] = {
      {u"a.txt", u"*", true},       {u".hidden", u"*", true},      {u"a.txt", u"*.txt", true},
      {u"a.txt", u"*.pas", false},  {u"a.txt", u"?.txt", true},    {u"ab.txt", u"?.txt", false},
      {u"a.txt", u"a.t?t", true},   {u"a.txt", u"*t", true},       {u"a.txt", u"*x*", true},
      {u"a.txt", u"*y*", false},    {u"", u"*", true},             {u"", u"?", false},
      {u"abcabd", u"*abd", true},   {u"abcab", u"*abd", false},    {u"A.TXT", u"*.txt", false},
      {u"файл.pas", u"ф*.pas", true}, {u"aaaa", u"**a*", true},    {u"a", u"a**", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Name).toUtf8() + " ~ " + String(c.Pattern).toUtf8());
    EXPECT_EQ(vxMatchesMask(c.Name, c.Pattern), c.Match);
  }
}

// A fresh folder with four files (one hidden, one without an extension) and a
// subfolder whose name matches the same patterns.
class HostFiles : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device rd;
    Dir = fs::temp_directory_path() / ("vx_hostfiles_" + std::to_string(rd()));
    fs::create_directories(Dir / "sub.txt");
    for (const char* name : {"b.txt", "a.txt", ".hidden", "noext", "c.pas"}) std::ofstream(Dir / name) << "x";
    std::ofstream(Dir / "sub.txt" / "inner.txt") << "x";
    Folder = String::fromUtf8(Dir.string()) + u"/";
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::vector<String> Lines() const {
    std::vector<String> v;
    for (int i = 0; i < List.Count(); ++i) v.push_back(List.Get(i));
    return v;
  }

  fs::path Dir;
  String Folder;
  TStringList List;
};

TEST_F(HostFiles, PatternsListFilesOnly) {
  struct Case {
    const char16_t* Pattern;
    std::vector<String> Names;
  };
  const Case cases[] = {
      // A mask ending in a separator lists every file, hidden ones included.
      {u"", {u".hidden", u"a.txt", u"b.txt", u"c.pas", u"noext"}},
      {u"*.*", {u".hidden", u"a.txt", u"b.txt", u"c.pas", u"noext"}},
      {u"*", {u".hidden", u"a.txt", u"b.txt", u"c.pas", u"noext"}},
      {u"*.txt", {u"a.txt", u"b.txt"}},
      {u"?.pas", {u"c.pas"}},
      {u"  a.txt  ", {u"a.txt"}},
      {u"*.none", {}},
      {u"sub.txt", {}},  // a directory, not a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Pattern).toUtf8());
    List.Add(u"left over");
    EXPECT_EQ(Files_ToStrings(&List, Folder + c.Pattern, true), static_cast<int>(c.Names.size()));
    EXPECT_EQ(Lines(), c.Names);
  }
}

TEST_F(HostFiles, FullNamesKeepTheFolderAsWritten) {
  EXPECT_EQ(Files_ToStrings(&List, Folder + u"*.txt", false), 2);
  EXPECT_EQ(Lines(), (std::vector<String>{Folder + u"a.txt", Folder + u"b.txt"}));

  // A backslash separates folders too; the full names keep it.
  std::u16string back = Folder.str();
  std::replace(back.begin(), back.end(), u'/', u'\\');
  EXPECT_EQ(Files_ToStrings(&List, String(back) + u"*.pas", false), 1);
  EXPECT_EQ(Lines(), (std::vector<String>{String(back) + u"c.pas"}));
}

TEST_F(HostFiles, NothingToList) {
  const String masks[] = {
      u"",                            // empty mask
      u"   ",                         //
      u"*.txt",                       // no folder part
      Folder + u"missing/*.*",        // no such folder
      Folder + u"a.txt/*.*",          // a file, not a folder
  };
  for (const String& m : masks) {
    SCOPED_TRACE(m.toUtf8());
    List.Add(u"left over");
    EXPECT_EQ(Files_ToStrings(&List, m, true), 0);
    EXPECT_EQ(List.Count(), 0);  // cleared even so
  }
  EXPECT_EQ(Files_ToStrings(nullptr, Folder, true), 0);
}

TEST_F(HostFiles, PumpsEventsPerEntry) {
  test::TRecordingSurface surface;
  EXPECT_EQ(Files_ToStrings(&List, Folder + u"*.txt", true, &surface), 2);
  EXPECT_EQ(surface.Pumps, 2);
}

}  // namespace
}  // namespace vx
