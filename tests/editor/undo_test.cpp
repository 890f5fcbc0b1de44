// Undo snapshots, bookmarks and their movement, search, and the clipboard.
#include "synmodel_fixture.h"

namespace vx::test {
namespace {

// Exercises the commands that depend on what the model remembers between keys: undo records,
// bookmark slots, the last sought text and the clipboard. Each test loads a text, acts through
// key-downs, character events or host calls, and reads text, caret or slots back. Steps within a
// test build on each other, so their order matters, while the table tests load afresh for each
// case.
TEST_F(SynModel, UndoRestoresTextAndCaretOneCharacterAtATime) {
  Load("");
  Type("ab");
  memo.KeyPress(26);
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{2, 1}));
  memo.KeyPress(26);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 1}));
  EXPECT_EQ(memo.UndoCount(), 0);
  changes = 0;
  memo.KeyPress(26);
  EXPECT_EQ(changes, 0);  // nothing left to undo
}

TEST_F(SynModel, UndoKeepsThe32LatestRecords) {
  Load("");
  Type("abcdefghijklmnopqrstuvwxyz0123456789ABCD");  // 40 characters
  EXPECT_EQ(memo.UndoCount(), 32);
  // Of the 40 one-character records the 8 oldest are gone, so 32 undos stop at the first 8 letters
  // and a further one finds nothing.
  for (int i = 0; i < 32; ++i) memo.Undo();
  EXPECT_EQ(Text(), "abcdefgh");
  memo.Undo();
  EXPECT_EQ(Text(), "abcdefgh");
}

TEST_F(SynModel, UndoRestoresMultiLineEditsAndWorksReadOnly) {
  Load("    foo bar|end", 9, 1);
  // Leaves two undo records, the split and then the indentation of the new line, which is why
  // "bar" stands at column 1 after the second undo.
  Key(vkReturn);
  // Must leave no record either, or the undo counts below would be off by one.
  Key(vkDelete, ssShift);  // no selection: cut does nothing
  Type("x");
  memo.SetReadOnly(true);
  memo.Undo();
  EXPECT_EQ(Text(), "    foo|    bar|end");
  memo.Undo();  // the indentation
  EXPECT_EQ(Text(), "    foo|bar|end");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 2}));
  Load("a|b|c", 1, 2);
  memo.SetReadOnly(false);
  Key('Y', ssCtrl);
  memo.Undo();
  EXPECT_EQ(Text(), "a|b|c");
}

TEST_F(SynModel, BookmarkKeys) {
  Load("a|b|c|d", 1, 2);
  Key('3', ssCtrl | ssShift);
  EXPECT_EQ(memo.Bookmark(3), 1);
  EXPECT_EQ(memo.IsBookmark(1), 3);
  Key('5', ssCtrl | ssShift);  // the line holds bookmark 3: nothing
  EXPECT_EQ(memo.Bookmark(5), -1);
  memo.SetPos(4, 4);
  Key('3', ssCtrl);
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 2}));
  Key('3', ssCtrl | ssShift);  // again: removed
  EXPECT_EQ(memo.Bookmark(3), -1);
  memo.SetPos(2, 4);
  Key('3', ssCtrl);  // empty slot: nothing
  EXPECT_EQ(memo.GetPos(), (TvxPoint{2, 4}));
  Key('3', ssCtrl | ssAlt | ssShift);  // other modifiers: nothing
  EXPECT_EQ(memo.Bookmark(3), -1);
  memo.AddBookmark(2, 0);
  memo.AddBookmark(2, 7);
  EXPECT_EQ(memo.IsBookmark(2), 0);
  memo.AddBookmark(3, 10);  // no slot 10
  EXPECT_EQ(memo.IsBookmark(3), -1);
}

// Bookmarks after the edited line follow their text.
TEST_F(SynModel, BookmarksMoveWithTheirLines) {
  struct {
    const char* Name;
    TvxPoint Anchor, End;  // anchor X 0: no selection
    int Key;
    const char* Paste;
    // Ctrl+Y on index 1 moves 2 and 4 to 1 and 3. When indexes 1 and 2 are deleted, slot 2 goes
    // from 4 to 2 while slot 1, whose line is removed, stays at 2, so two slots can end on one
    // line.
    int Expected[3];  // slots 0..2, first set to lines 0, 2 and 4
  } cases[] = {
      {"paste two lines over a one-line selection", {1, 2}, {2, 2}, 0, "x\r\ny", {0, 3, 5}},
      {"enter", {0, 0}, {1, 2}, vkReturn, "", {0, 3, 5}},
      {"backspace at a line start", {0, 0}, {1, 2}, vkBack, "", {0, 1, 3}},
      {"ctrl+y", {0, 0}, {1, 2}, 'Y', "", {0, 1, 3}},
      {"delete joining two lines", {0, 0}, {9, 2}, vkDelete, "", {0, 1, 3}},
      {"deleting lines selected downwards", {1, 2}, {1, 4}, vkDelete, "", {0, 2, 2}},
      {"deleting lines selected upwards", {1, 4}, {1, 2}, vkDelete, "", {0, 2, 2}},
      {"typing on a line", {0, 0}, {1, 3}, 0, "z", {0, 2, 4}},
  };
  for (auto& c : cases) {
    Load("l0|l1|l2|l3|l4|l5");
    for (int n = 0; n < 3; ++n) memo.AddBookmark(2 * n, n);
    if (c.Anchor.X)
      Select(c.Anchor, c.End);
    else
      memo.SetPos(c.End.X, c.End.Y);
    if (c.Key) {
      Key(c.Key, c.Key == 'Y' ? ssCtrl : 0);
    } else {
      // Key 0 pastes here, so "typing on a line" is really a paste of one character; having no
      // line break, it moves no bookmark.
      clipboard.Text = String::fromUtf8(c.Paste);
      memo.PasteFromClipboard();
    }
    for (int n = 0; n < 3; ++n) EXPECT_EQ(memo.Bookmark(n), c.Expected[n]) << c.Name << " slot " << n;
  }
}

TEST_F(SynModel, FindSearchesTheLinesAfterTheCaret) {
  struct {
    const char* Text;
    TvxPoint From;
    const char* Sought;
    bool Found;
    TvxPoint At;
  } cases[] = {
      {"x end|begin|  end.", {1, 1}, "END", true, {3, 3}},
      {"x end|begin|  end.", {1, 3}, "END", false, {1, 3}},  // from the last line
      {"end end", {1, 1}, "end", false, {1, 1}},             // a one-line text
      {"a|b", {1, 1}, "", false, {1, 1}},
      {"a|Ёж", {1, 1}, "ёж", false, {1, 1}},                 // only ASCII letters fold
      {"a|Ёж", {1, 1}, "Ёж", true, {1, 2}},
  };
  for (auto& c : cases) {
    Load(c.Text, c.From.X, c.From.Y);
    EXPECT_EQ(memo.Find(String::fromUtf8(c.Sought)), c.Found) << c.Text << " / " << c.Sought;
    // A hit puts the caret on the first character of the match, column 3 in "  end."; a miss
    // leaves it where it was.
    EXPECT_EQ(memo.GetPos(), c.At) << c.Text << " / " << c.Sought;
    EXPECT_EQ(Str(memo.Message()), c.Found ? "" : "Text \"" + std::string(c.Sought) + "\" not found.");
    EXPECT_FALSE(memo.HasSelection());
  }
  memo.SetPos(1, 1);  // the next caret placement clears the message
  EXPECT_EQ(Str(memo.Message()), "");
}

TEST_F(SynModel, SearchDialogAndF3) {
  Load("a|b|x|b", 1, 1);
  prompt.Answer = u"B";
  Key('F', ssCtrl);
  EXPECT_EQ(prompt.Shown, 1);
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 2}));
  Key(vkF3);
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 4}));
  Key(vkF3);
  EXPECT_EQ(Str(memo.Message()), "Text \"B\" not found.");

  prompt.Ok = false;
  prompt.Answer = u"x";
  memo.SetPos(1, 1);
  Key('F', ssCtrl);  // cancelled: no search, but the text is remembered
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 1}));
  Key(vkF3);
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 3}));
}

TEST_F(SynModel, ClipboardCommands) {
  Load("abc|def", 1, 1);
  Select({2, 1}, {2, 2});
  memo.KeyPress(3);
  EXPECT_EQ(Str(clipboard.Text), "bc\r\nd");
  EXPECT_EQ(Text(), "abc|def");
  Key(vkDelete, ssShift);
  EXPECT_EQ(Text(), "aef");
  memo.SetPos(4, 1);
  memo.KeyPress(22);
  EXPECT_EQ(Text(), "aefbc|d");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{2, 2}));

  // Emptied so that the "a" expected next can only come from the cut.
  clipboard.Text = u"";
  Select({1, 1}, {2, 1});
  memo.KeyPress(24);
  EXPECT_EQ(Str(clipboard.Text), "a");
  // The cut left the caret at column 1, so pasting "a" there restores the text exactly.
  Key(vkInsert, ssShift);
  EXPECT_EQ(Text(), "aefbc|d");
  Select({1, 2}, {2, 2});
  Key(vkInsert, ssCtrl);
  EXPECT_EQ(Str(clipboard.Text), "d");

  clipboard.Text = u"keep";
  // "d" is still selected after the copy above, and would replace "keep".
  memo.ClearSel();
  memo.KeyPress(3);  // no selection: the clipboard is untouched
  memo.KeyPress(24);
  EXPECT_EQ(Str(clipboard.Text), "keep");
  memo.SetReadOnly(true);
  Select({1, 1}, {3, 1});
  memo.KeyPress(24);
  EXPECT_EQ(Text(), "aefbc|d");
  memo.KeyPress(3);  // copying works read-only
  EXPECT_EQ(Str(clipboard.Text), "ae");
}

TEST_F(SynModel, DropInsertsAtTheDropCell) {
  Load("ab|cd", 1, 1);
  // The cell counts, not the caret at {1, 1}: "XY" goes in before "d" and the caret ends behind
  // it, at 2 + 2 = 4.
  memo.DropText(2, 2, u"XY");
  EXPECT_EQ(Text(), "ab|cXYd");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{4, 2}));
}

}  // namespace
}  // namespace vx::test
