// Editing commands: typing, Enter, Tab, Backspace, Delete, Ctrl+Y and indenting
// the selected lines. Texts are written with "|" between lines; `Stored` keeps
// trailing spaces where indentation matters.
#include "synmodel_fixture.h"

namespace vx::test {
namespace {

// Checks what single editing commands leave behind in the stored text and the caret. Tables of
// cases go through SynEdit::Run, which loads each text, sends one key-down or some characters and
// compares; tests that need a selection or a check after each edit load their texts themselves.
// Between cases Load resets text, caret, change count and modified flag, but not the read-only
// switch or the clipboard, so those hold for a whole table.
struct TEditCase {
  const char* Name;
  const char* Text;
  TvxPoint Caret;
  int Key;  // a key-down, or 0 to type `Chars`
  TShiftState Shift;
  const char* Chars;
  const char* Stored;  // expected stored text
  TvxPoint After;
};

class SynEdit : public SynModel {
protected:
  void Run(const TEditCase* cases, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const TEditCase& c = cases[i];
      Load(c.Text, c.Caret.X, c.Caret.Y);
      // Just the key-down is sent, with no character event after it, so the Enter and Tab cases
      // show the work of the key-down alone.
      if (c.Key)
        Key(c.Key, c.Shift);
      else
        Type(c.Chars);
      // The host's view would trim trailing spaces, and "enter keeps indentation" expects the
      // space after "foo" to stay.
      EXPECT_EQ(Stored(), c.Stored) << c.Name;
      EXPECT_EQ(memo.GetPos(), c.After) << c.Name;
    }
  }
};

TEST_F(SynEdit, TypingEnterTabBackspaceDelete) {
  // Columns count UTF-16 units from 1 and may lie beyond the line end: typing at column 10 of an
  // empty line stores nine spaces first, and the emoji moves the caret from 2 to 4. Tab fills up
  // to the next word start above: "x" is at column 8, so seven spaces go in from column 1.
  // Backspace in leading space returns to the indentation above, 9 to 5 under four spaces, or one
  // column if that is no smaller.
  static const TEditCase cases[] = {
      {"type into virtual space", "", {10, 1}, 0, 0, "x", "         x", {11, 1}},
      {"type past 1103", "a", {2, 1}, 0, 0, "ёїє", "aёїє", {5, 1}},
      {"type outside the BMP", "a", {2, 1}, 0, 0, "😀", "a😀", {4, 1}},
      {"DEL is typed like any character", "a", {2, 1}, 0, 0, "\x7f", "a\x7f", {3, 1}},
      {"enter keeps indentation", "    foo bar", {9, 1}, vkReturn, 0, "", "    foo |    bar", {5, 2}},
      {"enter on a blank line", "", {5, 1}, vkReturn, 0, "", "|    ", {5, 2}},
      {"enter beyond the line end", "  x", {9, 1}, vkReturn, 0, "", "  x|  ", {3, 2}},
      {"enter at column 1", "ab", {1, 1}, vkReturn, 0, "", "|ab", {1, 2}},
      {"enter with a modifier", "ab", {2, 1}, vkReturn, ssShift, "", "ab", {2, 1}},
      {"tab to the next word above", "begin  x := 1;|", {1, 2}, vkTab, 0, "", "begin  x := 1;|       ", {8, 2}},
      {"tab from a space above", "a   b|", {2, 2}, vkTab, 0, "", "a   b|    ", {5, 2}},
      {"tab skips short lines", "if x then|a|", {4, 3}, vkTab, 0, "", "if x then|a|     ", {6, 3}},
      {"tab without a line above", "ab", {2, 1}, vkTab, 0, "", "ab", {2, 1}},
      {"tab at the end of the word above", "abc|", {3, 2}, vkTab, 0, "", "abc|   ", {4, 2}},
      {"backspace un-indents", "    y|        x", {9, 2}, vkBack, 0, "", "    y|    x", {5, 2}},
      {"backspace skips blank lines", "  y||      x", {7, 3}, vkBack, 0, "", "  y||  x", {3, 3}},
      {"backspace in a blank line", "  y|", {6, 2}, vkBack, 0, "", "  y|  ", {3, 2}},
      {"backspace never deletes rightwards", "        z|    x", {5, 2}, vkBack, 0, "", "        z|   x", {4, 2}},
      {"backspace inside a word", "ab", {3, 1}, vkBack, 0, "", "a", {2, 1}},
      {"backspace joins lines", "ab  |cd", {1, 2}, vkBack, 0, "", "abcd", {3, 1}},
      {"backspace at the start", "ab", {1, 1}, vkBack, 0, "", "ab", {1, 1}},
      {"delete a character", "abc", {2, 1}, vkDelete, 0, "", "ac", {2, 1}},
      {"delete joins at the line end", "ab|cd  ", {3, 1}, vkDelete, 0, "", "abcd", {3, 1}},
      {"delete joins from virtual space", "ab|cd", {5, 1}, vkDelete, 0, "", "ab  cd", {5, 1}},
      {"delete at the end of the text", "ab|cd", {3, 2}, vkDelete, 0, "", "ab|cd", {3, 2}},
      {"ctrl+y deletes the line", "a|b|c", {1, 2}, 'Y', ssCtrl, "", "a|c", {1, 2}},
      {"ctrl+y empties the last line", "a|b", {2, 2}, 'Y', ssCtrl, "", "a|", {1, 2}},
      {"ctrl+y of a single line", "abc", {3, 1}, 'Y', ssCtrl, "", "", {1, 1}},
  };
  Run(cases, std::size(cases));
}

TEST_F(SynEdit, ReadOnlyIgnoresEveryEdit) {
  static const TEditCase cases[] = {
      {"typing", "ab", {2, 1}, 0, 0, "x", "ab", {2, 1}},
      {"enter", "ab", {2, 1}, vkReturn, 0, "", "ab", {2, 1}},
      {"tab", "ab|", {1, 2}, vkTab, 0, "", "ab|", {1, 2}},
      {"backspace", "ab", {2, 1}, vkBack, 0, "", "ab", {2, 1}},
      {"delete", "ab", {1, 1}, vkDelete, 0, "", "ab", {1, 1}},
      {"ctrl+y", "a|b", {1, 1}, 'Y', ssCtrl, "", "a|b", {1, 1}},
      {"paste", "ab", {1, 1}, vkInsert, ssShift, "", "ab", {1, 1}},
  };
  memo.SetReadOnly(true);
  // With an empty clipboard the paste case would pass even if read-only did not stop it.
  clipboard.Text = u"zz";
  Run(cases, std::size(cases));
  // Load clears the count and the flag before each case, so these two describe the state after the
  // last one, the paste.
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(memo.Modified());
  EXPECT_EQ(memo.UndoCount(), 0);
}

// Every edit reports itself, Ctrl+Y too; an edit that changes nothing (Delete at
// the end of the text, Tab with no line above) still counts as a change.
TEST_F(SynEdit, EveryEditReportsAChange) {
  const struct {
    const char* Text;
    TvxPoint Caret;
    int Key;
    TShiftState Shift;
  } cases[] = {
      {"ab|cd", {3, 2}, vkDelete, 0}, {"ab", {2, 1}, vkTab, 0},     {"a|b", {1, 1}, 'Y', ssCtrl},
      {"a|b", {1, 2}, 'Y', ssCtrl},   {"ab", {3, 1}, vkBack, 0},    {"ab", {1, 1}, vkReturn, 0},
  };
  for (auto& c : cases) {
    Load(c.Text, c.Caret.X, c.Caret.Y);
    Key(c.Key, c.Shift);
    EXPECT_TRUE(memo.Modified()) << c.Text << " key " << c.Key;
    EXPECT_GE(changes, 1) << c.Text << " key " << c.Key;
  }
}

TEST_F(SynEdit, EnterReplacesTheSelection) {
  Load("abcdef", 1, 1);
  Select({2, 1}, {5, 1});
  Key(vkReturn);
  EXPECT_EQ(Text(), "a|ef");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{1, 2}));
}

TEST_F(SynEdit, TabKeyReplacesSelectionAndItsCharacterFindsNone) {
  Load("ab  cd|xyz", 1, 2);
  Select({1, 2}, {3, 2});
  // The distance is measured from the caret at column 3, before the selection goes: 5 - 3 = 2
  // spaces replace "xy", and the caret ends at 1 + 2 = 3.
  Key(vkTab);   // target: the next word above, column 5
  // Character 9 indents selected lines, so it does nothing here just because the key-down has
  // already used up the selection.
  memo.KeyPress(9);
  EXPECT_EQ(Stored(), "ab  cd|  z");
  EXPECT_EQ(memo.GetPos(), (TvxPoint{3, 2}));
}

TEST_F(SynEdit, IndentAndUnindentSelectedLines) {
  struct {
    TvxPoint Anchor, End;
    // 9 indents by two spaces. 21 takes off the smallest indentation of the non-blank lines, but
    // at most two: with 3, 1 and 3 spaces each line loses one, with 4 and 4 each loses two.
    char16_t Ch;
    const char* Before;
    const char* After;
  } cases[] = {
      {{1, 1}, {2, 3}, 9, "a|b|c", "  a|  b|  c"},
      {{1, 3}, {1, 5}, 9, "a|b|c|d|e", "a|b|  c|  d|e"},        // a lower end at column 1 leaves its line out
      {{1, 5}, {1, 3}, 9, "a|b|c|d|e", "a|b|  c|  d|e"},        // whichever end is the anchor
      {{2, 5}, {1, 3}, 9, "a|b|c|d|ee", "a|b|  c|  d|  ee"},
      {{1, 1}, {2, 3}, 9, "a||c", "  a|  |  c"},                // blank lines too
      {{1, 1}, {1, 1}, 9, "a|b", "a|b"},                        // no line: unchanged
      {{1, 1}, {2, 3}, 21, "   a| b|   c", "  a|b|  c"},        // by the smallest indentation
      {{1, 1}, {2, 3}, 21, "    a||    c", "  a||  c"},         // blank lines do not count
      {{1, 1}, {2, 2}, 21, "\ta|  b", "\ta|  b"},               // a leading tab stops the count
      {{1, 3}, {1, 5}, 21, "  a|  b|  c|  d|  e", "  a|  b|c|d|  e"},
  };
  for (auto& c : cases) {
    Load(c.Before);
    Select(c.Anchor, c.End);
    memo.KeyPress(c.Ch);
    EXPECT_EQ(Stored(), c.After) << c.Before << (c.Ch == 9 ? " indent" : " unindent");
    EXPECT_EQ(memo.GetPos(), c.End);
    EXPECT_EQ(memo.SelStart(), c.Anchor);
    // One report for the whole block, even where no text changes. An empty selection at {1, 1}
    // thus differs from none at all, which reports nothing below.
    EXPECT_EQ(changes, 1);
  }
  Load("a|b");
  memo.KeyPress(9);  // without a selection the character does nothing
  EXPECT_EQ(Stored(), "a|b");
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace vx::test
