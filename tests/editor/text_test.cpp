// Text, caret and selection: caret placement and scrolling, the whole-text
// mapping, reading and replacing the selection, navigation keys and the mouse.
#include "synmodel_fixture.h"

namespace vx::test {
namespace {

TEST_F(SynModel, SetPosMakesOneViewAdjustment) {
  std::vector<String> lines(100, String(u"x"));
  memo.SetLines(lines);
  memo.SetWindowSize(10, 5);
  struct {
    int X, Y;
    TvxPoint Pos, Offset;
  } steps[] = {
      {30, 50, {30, 50}, {20, 0}},      // horizontal scroll only, line 50 stays out of view
      {30, 50, {30, 50}, {20, 45}},     // the next placement scrolls down
      {30, 20, {30, 20}, {20, 19}},     // up: the line becomes the top line
      {5, 20, {5, 20}, {4, 19}},        // left: the column becomes the first column
      {2000, 500, {1024, 100}, {1014, 19}},
      {0, 0, {1, 1}, {0, 19}},
      {1, 1, {1, 1}, {0, 0}},
  };
  for (auto& s : steps) {
    memo.SetPos(s.X, s.Y);
    EXPECT_EQ(memo.GetPos(), s.Pos) << s.X << "," << s.Y;
    EXPECT_EQ(memo.Offset(), s.Offset) << s.X << "," << s.Y;
  }
}

TEST_F(SynModel, PlainTextMapping) {
  Load("ab  |c||def");  // stored lengths 4, 1, 0, 3
  struct {
    TvxPoint Pos;
    int Index;
  } cases[] = {{{1, 1}, 1}, {{4, 1}, 4}, {{1, 2}, 7}, {{0, 2}, 6}, {{1, 4}, 12}, {{3, 4}, 14}};
  for (auto& c : cases) {
    EXPECT_EQ(memo.GetPlainTextPos(c.Pos.X, c.Pos.Y), c.Index);
    if (c.Pos.X > 0) {
      EXPECT_EQ(memo.GetPosPlainText(c.Index), c.Pos);
    }
  }
  EXPECT_EQ(memo.GetPosPlainText(5), (TvxPoint{5, 1}));  // CR: after the last character
  EXPECT_EQ(memo.GetPosPlainText(6), (TvxPoint{5, 1}));  // LF
  EXPECT_EQ(memo.GetPosPlainText(10), (TvxPoint{1, 3}));  // the empty line's CR
  EXPECT_EQ(memo.GetPosPlainText(0), (TvxPoint{0, 1}));
  EXPECT_EQ(memo.GetPosPlainText(99), (TvxPoint{4, 4}));
}

TEST_F(SynModel, SelectedText) {
  Load("abc|de|fgh");
  struct {
    TvxPoint Anchor, End;
    const char* Text;
  } cases[] = {
      {{2, 1}, {3, 1}, "b"},
      {{3, 1}, {2, 1}, "b"},                 // either direction
      {{2, 1}, {2, 3}, "bc\r\nde\r\nf"},
      {{1, 1}, {1, 2}, "abc\r\n"},           // up to column 1: the line break is selected
      {{9, 1}, {2, 2}, "d"},                 // a start beyond its line begins on the next line
      {{2, 2}, {9, 2}, "e"},                 // an end beyond its line stops at its end
      {{5, 3}, {9, 3}, ""},                  // all in virtual space
      {{2, 2}, {2, 2}, ""},
  };
  for (auto& c : cases) {
    Select(c.Anchor, c.End);
    EXPECT_EQ(Str(memo.GetSelText()), c.Text);
  }
  memo.ClearSel();
  EXPECT_EQ(Str(memo.GetSelText()), "");
}

TEST_F(SynModel, ReplacingText) {
  struct {
    const char* Text;
    TvxPoint Anchor, End;  // anchor X 0: no selection, caret at End
    const char* Value;
    const char* Result;
    TvxPoint Caret;
  } cases[] = {
      {"abc", {0, 0}, {2, 1}, "X", "aXbc", {3, 1}},
      {"abc", {0, 0}, {6, 1}, "X", "abc  X", {7, 1}},         // virtual space is filled with spaces
      {"abc|def", {2, 1}, {2, 2}, "", "aef", {2, 1}},
      {"abc|def", {2, 2}, {2, 1}, "X\r\nY", "aX|Yef", {2, 2}},
      {"abc|def", {1, 1}, {1, 2}, "", "def", {1, 1}},         // whole line through its break
      {"ab", {0, 0}, {3, 1}, "1\n2\r3", "ab1|2|3", {2, 3}},   // any line break splits
      {"ab", {0, 0}, {3, 1}, "x\r\n", "abx|", {1, 2}},        // a trailing break leaves an empty line
      {"abc", {6, 1}, {8, 1}, "Z", "abc  Z", {7, 1}},         // a selection all in virtual space
  };
  for (auto& c : cases) {
    Load(c.Text);
    if (c.Anchor.X)
      Select(c.Anchor, c.End);
    else
      memo.SetPos(c.End.X, c.End.Y);
    memo.SetSelText(String::fromUtf8(c.Value));
    EXPECT_EQ(Text(), c.Result) << c.Text << " <- " << c.Value;
    EXPECT_EQ(memo.GetPos(), c.Caret) << c.Text << " <- " << c.Value;
    EXPECT_FALSE(memo.HasSelection());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(memo.Modified());
  }
}

TEST_F(SynModel, LinesFromOutside) {
  Load("ab   |cd", 4, 2);
  Type("x");
  Select({1, 1}, {2, 1});
  changes = 0;
  memo.SetLines({});
  EXPECT_EQ(memo.LineCount(), 1);
  EXPECT_EQ(memo.UndoCount(), 0);
  EXPECT_FALSE(memo.HasSelection());
  EXPECT_EQ(memo.GetPos(), (TvxPoint{2, 1}));  // placed again, clamped to the text
  EXPECT_EQ(changes, 0);

  memo.SetLines({u"a\r\nb", u"c"});  // a host line with a break becomes two lines
  EXPECT_EQ(Text(), "a|b|c");
  memo.SetLines({u"x  ", u"y"});
  EXPECT_EQ(Stored(), "x  |y");
  EXPECT_EQ(Text(), "x|y");
  EXPECT_EQ(Stored(), "x|y");  // reading the lines trims the stored text too
}

TEST_F(SynModel, NavigationKeys) {
  Load("first line|  second|third", 5, 2);
  struct {
    int Key;
    TShiftState Shift;
    TvxPoint Pos;
  } steps[] = {
      {vkEnd, 0, {9, 2}},   {vkHome, 0, {1, 2}},  {vkLeft, 0, {1, 2}},      {vkRight, 0, {2, 2}},
      {vkUp, 0, {2, 1}},    {vkUp, 0, {2, 1}},    {vkDown, 0, {2, 2}},      {vkEnd, ssCtrl, {6, 3}},
      {vkDown, 0, {6, 3}},  {vkHome, ssCtrl, {1, 1}}, {vkLeft, ssCtrl, {1, 1}},
  };
  for (auto& s : steps) {
    Key(s.Key, s.Shift);
    EXPECT_EQ(memo.GetPos(), s.Pos) << "key " << s.Key;
  }
  memo.SetPos(1024, 1);
  Key(vkRight);
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1024, 1}));
}

TEST_F(SynModel, ShiftExtendsSelectionFromThePositionBeforeTheKey) {
  Load("abc def|ghi", 2, 1);
  Key(vkRight, ssShift);
  Key(vkRight, ssShift);
  EXPECT_EQ(memo.SelStart(), (TvxPoint{2, 1}));
  EXPECT_EQ(Str(memo.GetSelText()), "bc");
  Key(vkDown, ssShift);
  EXPECT_EQ(Str(memo.GetSelText()), "bc def\r\nghi");
  Key(vkLeft);
  EXPECT_FALSE(memo.HasSelection());

  Key('A', ssCtrl);
  EXPECT_EQ(Str(memo.GetSelText()), "abc def\r\nghi");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{4, 2}));
  Key(vkF3);  // not a navigation key: the selection stays
  EXPECT_TRUE(memo.HasSelection());
}

TEST_F(SynModel, WordMovement) {
  Load("  foo_1 (bar)  |x|ёж, a|last word");
  struct {
    TvxPoint From;
    bool Right;
    TvxPoint To;
  } cases[] = {
      {{3, 1}, true, {10, 1}},   // over the word, over "(" to "bar"
      {{10, 1}, true, {16, 1}},  // to the end of the line (its stored end)
      {{16, 1}, true, {1, 2}},   // beyond the line end: the next line's first word
      {{40, 2}, true, {1, 3}},
      {{1, 3}, true, {5, 3}},    // characters above 126 are word characters
      {{6, 4}, true, {10, 4}},
      {{10, 4}, true, {10, 4}},  // at the end of the text it stays there
      {{10, 1}, false, {3, 1}},
      {{12, 1}, false, {10, 1}},
      {{3, 1}, false, {1, 1}},   // nothing before on the first line
      {{1, 2}, false, {16, 1}},  // at a line start: end of the previous line
      {{40, 3}, false, {5, 3}},  // beyond the line: from its end, so a one-letter word counts
      {{2, 4}, false, {1, 4}},
  };
  for (auto& c : cases) {
    memo.SetPos(c.From.X, c.From.Y);
    Key(c.Right ? vkRight : vkLeft, ssCtrl);
    EXPECT_EQ(memo.GetPos(), c.To) << c.From.X << "," << c.From.Y << (c.Right ? " right" : " left");
  }
}

TEST_F(SynModel, PageUpAndDown) {
  std::vector<String> lines(30, String(u"line"));
  memo.SetLines(lines);
  memo.SetWindowSize(10, 10);
  memo.SetPos(1, 3);
  struct {
    int Key;
    TvxPoint Pos;
    int Top;
  } steps[] = {
      {vkNext, {1, 12}, 9},   {vkNext, {1, 21}, 18},  {vkNext, {1, 30}, 27},
      {vkNext, {1, 30}, 29},  // past the last page the last line is the top line
      {vkPrior, {1, 21}, 20}, {vkPrior, {1, 12}, 11}, {vkPrior, {1, 3}, 2},
      {vkPrior, {1, 1}, 0},
  };
  for (auto& s : steps) {
    Key(s.Key);
    EXPECT_EQ(memo.GetPos(), s.Pos) << "key " << s.Key;
    EXPECT_EQ(memo.Offset().Y, s.Top) << "key " << s.Key;
  }
}

TEST_F(SynModel, MouseSelectsByDragAndDoubleClick) {
  Load("alpha beta|gamma", 1, 1);
  memo.MouseDown(3, 1);
  EXPECT_EQ(memo.GetPos(), (TvxPoint{3, 1}));
  memo.MouseMove(3, 1);
  EXPECT_FALSE(memo.HasSelection());
  memo.MouseMove(2, 2);
  memo.MouseMove(4, 2);
  EXPECT_EQ(Str(memo.GetSelText()), "pha beta\r\ngam");
  memo.MouseUp();
  memo.MouseMove(5, 2);
  EXPECT_EQ(memo.GetPos(), (TvxPoint{4, 2}));
  memo.MouseDown(1, 1);
  EXPECT_FALSE(memo.HasSelection());

  struct {
    TvxPoint At;
    const char* Word;
  } words[] = {{{8, 1}, "beta"}, {{7, 1}, "beta"}, {{1, 1}, "alpha"}, {{6, 1}, "alpha"}, {{30, 1}, "beta"}};
  for (auto& w : words) {
    memo.MouseDown(w.At.X, w.At.Y);
    memo.MouseUp();
    memo.DoubleClick();
    EXPECT_EQ(Str(memo.GetSelText()), w.Word) << w.At.X;
  }
}

}  // namespace
}  // namespace vx::test
