// The run command end to end: scripts that call the host's extensions under
// their aliases, and the compile-error message box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "host_fixture.h"
#include "libraries/vx_isysrtti_functions.h"

namespace vx {
namespace {

class HostRun : public ::testing::Test {
protected:
  test::TRecordingSurface Surface;
  TvxHost Host{Surface};

  // The value of a script variable after the run.
  Variant Var(const char16_t* Name) { return Host.Script().GetVariables(Name); }
};

TEST_F(HostRun, CursorCallsUnderEveryAliasAndDefault) {
  ASSERT_TRUE(Host.RunCommand(u"begin\n"
                              u"  Экран_Курсор('crHourGlass');\n"
                              u"  SCREEN_CURSOR('crSQLWait');\n"
                              u"  screen_cursor;\n"  // the default parameter
                              u"  ЭКРАН_курсор('no such cursor');\n"
                              u"  Screen_Cursor('  crhandpoint ')\n"
                              u"end."));
  EXPECT_EQ(Surface.Cursors, (std::vector<TvxCursor>{crHourGlass, crSQLWait, crDefault, crDefault, crHandPoint}));
  EXPECT_TRUE(Surface.Messages.empty());
}

TEST_F(HostRun, FilesListGetWithDefaultsAndFullNames) {
  namespace fs = std::filesystem;
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("vx_hostrun_" + std::to_string(rd()));
  fs::create_directories(dir);
  for (const char* name : {"x.pas", "y.pas", "z.txt"}) std::ofstream(dir / name) << "x";
  const String folder = String::fromUtf8(dir.string()) + u"/";

  // The host passes a string list in, with its class visible to the script.
  TStringList list;
  const String text = u"var n, m, k: Integer;\n"
                      u"begin\n"
                      u"  n := Files_List_Get(L, '" + folder + u"');\n"
                      u"  m := Файлы_Список_Получить(L, '" + folder + u"*.pas', False);\n"
                      u"  k := files_list_get(L, '*.pas')\n"
                      u"end.";
  Host.Prepare(text);
  Host.Script().AddClass(TStrings::StaticClass(), u"TPersistent");
  Host.Script().AddClass(TStringList::StaticClass(), u"TStrings");
  Host.Script().AddObject(u"L", &list);
  ASSERT_TRUE(Host.Script().Compile()) << Host.Script().ErrorMsg().toUtf8();
  Host.Script().Execute();
  fs::remove_all(dir);

  EXPECT_EQ(Var(u"n").AsInteger(), 3);
  EXPECT_EQ(Var(u"m").AsInteger(), 2);
  EXPECT_EQ(Var(u"k").AsInteger(), 0);  // a mask without a folder lists nothing
  EXPECT_EQ(list.Count(), 0);
}

// The script the editor starts with compiles and runs to its end; without its
// folder the file list is empty, and the string list it made is freed.
TEST_F(HostRun, DemonstrationScriptRunsToTheEnd) {
  std::vector<String> shown;
  TvxShowMessageHandler saved = vxSetShowMessageHandler([&](const String& m) { shown.push_back(m); });
  const bool compiled = Host.RunCommand(vxDefaultScriptText());
  vxSetShowMessageHandler(saved);
  ASSERT_TRUE(compiled) << (Surface.Messages.empty() ? String() : Surface.Messages[0]).toUtf8();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], String(u"Список файлов:\n"));
  EXPECT_EQ(shown[3], String(u"Speed of light= 299792458"));
  EXPECT_EQ(Surface.Cursors, (std::vector<TvxCursor>{crHourGlass, crDefault, crDefault}));
  EXPECT_EQ(Var(u"Список").AsInteger(), 0);
}

TEST_F(HostRun, ConstantsUnderEveryAlias) {
  ASSERT_TRUE(Host.RunCommand(u"var a, b, c: Extended;\n"
                              u"begin\n"
                              u"  a := Ускорение_свободного_падения;\n"
                              u"  b := Скорость_света;\n"
                              u"  c := speed_of_light\n"
                              u"end."));
  EXPECT_DOUBLE_EQ(Var(u"a").AsDouble(), 9.8);
  EXPECT_DOUBLE_EQ(Var(u"b").AsDouble(), 299792458.0);
  EXPECT_DOUBLE_EQ(Var(u"c").AsDouble(), 299792458.0);
}

TEST_F(HostRun, CompileErrorShowsTheMessageBox) {
  struct Case {
    const char16_t* Text;
    const char16_t* Message;
  };
  const Case cases[] = {
      {u"begin x := 1 end.", u"Ошибка компиляции скрипта: Undeclared identifier: 'x'"},
      {u"begin Screen_Cursor('a', 'b') end.", u"Ошибка компиляции скрипта: Too many actual parameters"},
      {u"begin Files_List_Get end.", u"Ошибка компиляции скрипта: Not enough actual parameters"},
      {u"begin", u"Ошибка компиляции скрипта: ';' expected"},  // the grammar's text for a missing END
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Text).toUtf8());
    Surface.Messages.clear();
    EXPECT_FALSE(Host.RunCommand(c.Text));
    ASSERT_EQ(Surface.Messages.size(), 1u);
    EXPECT_EQ(Surface.Messages[0], String(c.Message));
  }
}

TEST_F(HostRun, RuntimeErrorsPropagate) {
  EXPECT_THROW(Host.RunCommand(u"var a: Integer; begin a := 0; a := 1 div a end."), Exception);
  EXPECT_EQ(Host.Script().ErrorPos(), String(u"1:31"));
  // The next run starts from a cleared script object.
  EXPECT_TRUE(Host.RunCommand(u"var a: Integer; begin a := 2 end."));
  EXPECT_EQ(Var(u"a").AsInteger(), 2);
}

}  // namespace
}  // namespace vx
