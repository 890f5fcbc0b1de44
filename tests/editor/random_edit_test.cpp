// Long random sequences of keys, characters, mouse actions and host calls must
// keep the model consistent: at least one line, no line breaks inside lines, the
// caret and the view inside the text, one attribute per stored character. Run
// under the sanitizers this also checks every index the commands compute.
#include <random>

#include "synmodel_fixture.h"

namespace vx::test {
namespace {

// Drives one model through 20000 randomly chosen actions and checks its invariants after each, so
// a failure names the first step that broke one. State carries over from step to step, which lets
// undo, bookmarks, selections and syntax types meet in combinations no table lists. The final read
// of the selection has no expected value; it just has to run on whatever ends the step left.
TEST_F(SynModel, RandomEditingKeepsTheModelConsistent) {
  std::mt19937 rng(20240611);
  // Gives 0 to n - 1; n must be above 0, which holds for the line count because each step asserts
  // at least one line.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const int keys[] = {vkBack, vkTab, vkReturn, vkPrior, vkNext, vkEnd, vkHome, vkLeft, vkUp,
                      vkRight, vkDown, vkInsert, vkDelete, vkF3, 'A', 'F', 'Y', '0', '3', '9'};
  const char32_t chars[] = {3, 9, 21, 22, 24, 26, 8, 13, 127, U' ', U'a', U'Z', U'_', U'1', U'\'', U'"',
                            U'{', U'}', U'(', U'*', U')', U'/', U'-', U'ж', U'ё', 0x1F600};
  const TShiftState shifts[] = {0, ssShift, ssCtrl, ssCtrl | ssShift, ssAlt};
  const char* texts[] = {"", "x", "a\r\nb", "  {\r\n(*", "'q''q'\n\n", "   "};
  Load("program p;|begin|  x := 'a';|end.");
  for (int step = 0; step < 20000; ++step) {
    // The bounds below act as percentages: 40 keys, 40 characters, 6 mouse, 4 selections, and so
    // on down to 1 for a new text.
    const int op = pick(100);
    if (op < 40) {
      Key(keys[pick(std::size(keys))], shifts[pick(std::size(shifts))]);
    } else if (op < 80) {
      clipboard.Text = String::fromUtf8(texts[pick(std::size(texts))]);
      memo.KeyPress(chars[pick(std::size(chars))]);
    } else if (op < 86) {
      const int x = pick(40) - 5, y = pick(memo.LineCount() + 6) - 3;
      // For 83 to 85 the mouse moves, and at 85 double-clicks, without a press before it.
      if (op < 83) memo.MouseDown(x, y);
      memo.MouseMove(x + pick(5), y + pick(3));
      if (op == 85) memo.DoubleClick();
      memo.MouseUp();
    } else if (op < 90) {
      memo.SetSelection({pick(30), pick(memo.LineCount() + 4)}, {pick(30) + 1, pick(memo.LineCount() + 4)});
    } else if (op < 93) {
      // Goes past the column limit and the last line on purpose, to exercise the clamping.
      memo.SetPos(pick(1100), pick(memo.LineCount() + 3));
    } else if (op < 95) {
      prompt.Answer = String::fromUtf8(texts[pick(std::size(texts))]);
      memo.Find(prompt.Answer);
    } else if (op < 97) {
      memo.ScrollTo(pick(memo.LineCount() + 5) - 2);
      memo.SetWindowSize(pick(12), pick(6));
    } else if (op < 98) {
      memo.SetSyntaxType(static_cast<TSyntaxType>(pick(6)));
    } else if (op < 99) {
      memo.AddBookmark(pick(memo.LineCount()), pick(10));
    } else {
      memo.SetLines({String::fromUtf8(texts[pick(std::size(texts))])});
    }

    ASSERT_GE(memo.LineCount(), 1) << "step " << step;
    ASSERT_EQ(memo.SynStrings().Count(), memo.LineCount()) << "step " << step;
    for (int i = 0; i < memo.LineCount(); ++i) {
      ASSERT_EQ(memo.Line(i).find(u'\r'), String::npos) << "step " << step;
      ASSERT_EQ(memo.Line(i).find(u'\n'), String::npos) << "step " << step;
      ASSERT_EQ(memo.SynStrings().Line(i).size(), memo.Line(i).size()) << "step " << step;
    }
    const TvxPoint pos = memo.GetPos();
    // The caret may stand in virtual space, so its column is bounded by the maximum length and not
    // by the line's own.
    ASSERT_TRUE(pos.X >= 1 && pos.X <= TvxSynMemoModel::FMaxLength) << "step " << step;
    ASSERT_TRUE(pos.Y >= 1 && pos.Y <= memo.LineCount()) << "step " << step;
    ASSERT_TRUE(memo.Offset().Y >= 0 && memo.Offset().Y < memo.LineCount()) << "step " << step;
    ASSERT_GE(memo.Offset().X, 0) << "step " << step;
    (void)memo.GetSelText();
  }
}

}  // namespace
}  // namespace vx::test
