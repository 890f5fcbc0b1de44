// What a host may switch on over the classic editor: grouped undo and redo,
// the search that folds every script's case, continues on the same line,
// selects and wraps; and the breakpoint and error marks of the gutter. The
// classic behaviour stays the default.
#include "synmodel_fixture.h"

namespace vx::test {
namespace {

class SynOptions : public SynModel {
protected:
  SynOptions() { memo.Options = {true, true, true}; }
};

TEST_F(SynOptions, TypedWordsAreOneUndoStepEachAndRedoTakesUndoBack) {
  Load("");
  Type("begin x");
  EXPECT_EQ(memo.UndoCount(), 2);  // "begin " and "x"
  memo.KeyPress(26);
  EXPECT_EQ(Stored(), "begin ");
  memo.KeyPress(26);
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 1}));
  // Ctrl+Shift+Z redoes: its key-down redoes and its character 26 does not undo.
  Key('Z', ssCtrl | ssShift);
  memo.KeyPress(26);
  EXPECT_EQ(Stored(), "begin ");
  Key('Z', ssCtrl | ssShift);
  memo.KeyPress(26);
  EXPECT_EQ(Text(), "begin x");
  EXPECT_EQ(memo.RedoCount(), 0);
  // A new edit ends what redo could take back.
  memo.Undo();
  Type("y");
  memo.Redo();
  EXPECT_EQ(Text(), "begin y");
}

TEST_F(SynOptions, AnyOtherEditOrACaretJumpEndsTheTypedStep) {
  Load("");
  Type("ab");
  Key(vkReturn);
  Type("cd");
  memo.SetPos(1, 1);
  Type("X");
  memo.Undo();
  EXPECT_EQ(Text(), "ab|cd");
  memo.Undo();
  EXPECT_EQ(Text(), "ab|");
  memo.Undo();  // Enter, split and all
  EXPECT_EQ(Text(), "ab");
  memo.Undo();
  EXPECT_EQ(Text(), "");
}

TEST_F(SynModel, ClassicUndoIsPerCharacterAndCtrlShiftZUndoes) {
  Load("");
  Type("ab");
  EXPECT_EQ(memo.UndoCount(), 2);
  Key('Z', ssCtrl | ssShift);
  memo.KeyPress(26);
  EXPECT_EQ(Text(), "a");
}

TEST_F(SynOptions, SearchFoldsCyrillicSelectsAndFindsTheNextMatchOnTheLine) {
  Load("Скорость := скорость + СКОРОСТЬ;|x", 1, 1);
  struct Step {
    int X;
    const char* Message;
  };
  // From the caret on: the three matches of line 1 in turn, then around.
  const Step steps[] = {{1, ""}, {13, ""}, {24, ""}, {1, "Search continued from the top."}};
  for (const Step& s : steps) {
    ASSERT_TRUE(memo.Find(u"скорость"));
    EXPECT_EQ(memo.SelStart(), (TvxPoint{s.X, 1}));
    EXPECT_EQ(memo.GetPos(), (TvxPoint{s.X + 8, 1}));
    EXPECT_EQ(Str(memo.GetSelText()).size(), std::string("Скорость").size());
    EXPECT_EQ(Str(memo.Message()), s.Message);
  }
  EXPECT_FALSE(memo.Find(u"Ёж"));
  EXPECT_EQ(Str(memo.Message()), "Text \"Ёж\" not found.");
}

TEST_F(SynOptions, SearchWrapsToMatchesAboveAndBeforeTheCaret) {
  Load("end|x|END here", 1, 3);
  memo.SetPos(5, 3);  // after "END" of the caret line
  ASSERT_TRUE(memo.Find(u"end"));
  EXPECT_EQ(memo.GetPos(), (TvxPoint{4, 1}));
  EXPECT_FALSE(Str(memo.Message()).empty());
  ASSERT_TRUE(memo.Find(u"end"));
  EXPECT_EQ(memo.GetPos(), (TvxPoint{4, 3}));  // the one before the caret we started at
}

TEST_F(SynModel, ClassicSearchIsAsciiOnlyAndSelectsNothing) {
  Load("x|Скорость", 1, 1);
  EXPECT_FALSE(memo.Find(u"скорость"));
  EXPECT_TRUE(memo.Find(u"Скорость"));
  EXPECT_FALSE(memo.HasSelection());
}

TEST_F(SynModel, BreakpointsMoveWithTheirLinesAndGoWithThem) {
  Load("a|b|c|d|e", 1, 1);
  memo.SetBreakpoint(1, true);
  memo.SetBreakpoint(3, true);
  memo.SetBreakpoint(4, true);
  Key(vkReturn);  // a line before them all
  EXPECT_EQ(memo.Breakpoints(), (std::vector<int>{2, 4, 5}));
  memo.SetPos(1, 5);  // "d", index 4
  Key('Y', ssCtrl);
  EXPECT_EQ(memo.Breakpoints(), (std::vector<int>{2, 4}));
  memo.SetBreakpoint(2, false);
  EXPECT_FALSE(memo.IsBreakpoint(2));
  EXPECT_TRUE(memo.IsBreakpoint(4));
}

TEST_F(SynModel, AnEditTakesTheErrorMarkAway) {
  Load("begin|  x := ;|end.", 1, 1);
  memo.SetErrorLine(1);
  memo.SetPos(3, 2);
  EXPECT_EQ(memo.ErrorLine(), 1);
  Type("y");
  EXPECT_EQ(memo.ErrorLine(), -1);
}

}  // namespace
}  // namespace vx::test
