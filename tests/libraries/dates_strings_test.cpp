// The date and string functions, called as a script calls them; var arguments
// are checked in the parameter the routine wrote back.
#include <gtest/gtest.h>

#include <cmath>

#include "sys_fixture.h"

using namespace vx;
using namespace vxtest;

using SysDates = SysLib;

// 45351 is the number of days from 30 December 1899 to 29 February 2024, and 18 of 24 hours is
// 0.75. The type is checked apart from the number because a plain double with the same value would
// not count as a date.
TEST_F(SysDates, EncodeGivesDatesAndImpossibleOnesFail) {
  Variant d = Call(u"EncodeDate", {Variant(2024), Variant(2), Variant(29)});
  EXPECT_EQ(d.VarType(), varDate);
  EXPECT_EQ(d.RawDouble(), 45351.0);
  Variant t = Call(u"EncodeTime", {Variant(18), Variant(0), Variant(0), Variant(0)});
  EXPECT_EQ(t.VarType(), varDate);
  EXPECT_EQ(t.RawDouble(), 0.75);
  struct Case {
    const char16_t* function;
    // Each list only points at its elements. They live as long as the array because they are
    // written directly in its initializer; a list assigned later from a temporary would be left
    // dangling.
    std::initializer_list<Variant> args;
  } bad[] = {
      {u"EncodeDate", {Variant(2023), Variant(2), Variant(29)}},
      {u"EncodeDate", {Variant(2023), Variant(13), Variant(1)}},
      {u"EncodeDate", {Variant(0), Variant(1), Variant(1)}},
      {u"EncodeTime", {Variant(24), Variant(0), Variant(0), Variant(0)}},
      {u"EncodeTime", {Variant(0), Variant(60), Variant(0), Variant(0)}},
      {u"EncodeTime", {Variant(0), Variant(0), Variant(0), Variant(1000)}},
  };
  // Each row has one field out of range, the first value past the limit for hour, minute and
  // millisecond. None of them may roll over into the next unit.
  for (const Case& c : bad) EXPECT_EQ(Raises(c.function, c.args), u"EConvertError");
}

// The value to decode is parameter 0, so the parts come back in parameters 1 onwards, while the
// call itself returns Empty. The arguments go in as integer zeros and must come back typed as
// words, which shows that the routine replaced them.
TEST_F(SysDates, DecodeWritesWordsIntoTheVarArguments) {
  // Seven milliseconds have no exact binary fraction of a day, so decoding has to round; cutting
  // off could give 6.
  const double t = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 7);
  EXPECT_TRUE(Call(u"DecodeDate", {Variant::FromDate(t), Variant(0), Variant(0), Variant(0)}).IsEmpty());
  int expectDate[] = {1999, 12, 31};
  // Out counts from the first argument of the call, which is the date itself, so the expected
  // array is one position behind.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Out(i).VarType(), varWord);
    EXPECT_EQ(Out(i).AsInteger(), expectDate[i - 1]);
  }
  Call(u"DecodeTime", {Variant(t), Variant(0), Variant(0), Variant(0), Variant(0)});
  int expectTime[] = {23, 59, 58, 7};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(Out(i).VarType(), varWord);
    EXPECT_EQ(Out(i).AsInteger(), expectTime[i - 1]);
  }
}

// DayOfWeek counts from Sunday as 1 to Saturday as 7. The years cover the Gregorian rule: 1900 is
// divisible by 100 but not by 400 and is no leap year, while 2000 is one. DaysInMonth has to
// agree, with 28 and 29 days for their Februaries.
TEST_F(SysDates, WeekdaysLeapYearsAndMonthLengths) {
  Check({
      // 30 December 1899 was a Saturday.
      {u"DayOfWeek", {Variant::FromDate(0)}, Variant::FromWord(7)},
      {u"DayOfWeek", {Variant(EncodeDate(2024, 3, 3))}, Variant::FromWord(1)},
      {u"IsLeapYear", {Variant(2024)}, Variant(true)},
      {u"IsLeapYear", {Variant(2023)}, Variant(false)},
      {u"IsLeapYear", {Variant(1900)}, Variant(false)},
      {u"IsLeapYear", {Variant(2000)}, Variant(true)},
      // The year is a Word: 67536 is read as 2000.
      {u"IsLeapYear", {Variant(65536 + 2000)}, Variant(true)},
      {u"DaysInMonth", {Variant(2024), Variant(2)}, Variant(29)},
      {u"DaysInMonth", {Variant(1900), Variant(2)}, Variant(28)},
      {u"DaysInMonth", {Variant(2000), Variant(2)}, Variant(29)},
      {u"DaysInMonth", {Variant(2023), Variant(4)}, Variant(30)},
      {u"DaysInMonth", {Variant(2023), Variant(12)}, Variant(31)},
  });
  // A month the table has no entry for.
  EXPECT_EQ(Raises(u"DaysInMonth", {Variant(2023), Variant(0)}), u"ERangeError");
  // Month 13 is checked as well as 0, so both ends of the table are guarded.
  EXPECT_EQ(Raises(u"DaysInMonth", {Variant(2023), Variant(13)}), u"ERangeError");
}

// The clock cannot be fixed here, so the checks are relations between the three values. Date must
// be called before Now, or a midnight between the calls could make the date larger than the
// moment.
TEST_F(SysDates, CurrentDateAndTime) {
  Variant date = Call(u"Date");
  Variant now = Call(u"Now");
  Variant time = Call(u"Time");
  for (const Variant& v : {date, now, time}) EXPECT_EQ(v.VarType(), varDate);
  // A date without a time is a whole number.
  EXPECT_EQ(date.RawDouble(), std::floor(date.RawDouble()));
  EXPECT_GT(date.RawDouble(), EncodeDate(2020, 1, 1));
  // Taken one after the other: now lies within the day (unless midnight passed).
  EXPECT_GE(now.RawDouble(), date.RawDouble());
  // The upper bound leaves a margin of about 0.09 seconds past the end of the day.
  EXPECT_LT(now.RawDouble(), date.RawDouble() + 1.0 + 1e-6);
  EXPECT_GE(time.RawDouble(), 0.0);
  // Time carries no day part, so it stays below one full day.
  EXPECT_LT(time.RawDouble(), 1.0);
}

using SysStrings = SysLib;

// Positions count from 1. Copy raises a start below 1 to 1 without shortening the count, so -5
// with count 2 still gives ab. The count 2147483647 would overflow a 32-bit sum of start and
// count. Pos is case-sensitive and gives 0 for an empty search text. Length of an array counts its
// first dimension: -2 to 2 is 5.
TEST_F(SysStrings, CopyPosAndLength) {
  Check({
      {u"Copy", {Variant(u"abcdef"), Variant(0), Variant(2)}, Variant(u"ab")},
      {u"Copy", {Variant(u"abcdef"), Variant(-5), Variant(2)}, Variant(u"ab")},
      {u"Copy", {Variant(u"abc"), Variant(5), Variant(1)}, Variant(u"")},
      {u"Copy", {Variant(u"abc"), Variant(4), Variant(1)}, Variant(u"")},
      {u"Copy", {Variant(u"abc"), Variant(3), Variant(1)}, Variant(u"c")},
      {u"Copy", {Variant(u"abc"), Variant(2), Variant(100)}, Variant(u"bc")},
      {u"Copy", {Variant(u"abc"), Variant(2), Variant(2147483647)}, Variant(u"bc")},
      {u"Copy", {Variant(u"abc"), Variant(1), Variant(-1)}, Variant(u"")},
      {u"Copy", {Variant(12345), Variant(2), Variant(3)}, Variant(u"234")},
      {u"Pos", {Variant(u""), Variant(u"abc")}, Variant(0)},
      {u"Pos", {Variant(u"a"), Variant(u"")}, Variant(0)},
      {u"Pos", {Variant(u"c"), Variant(u"abcabc")}, Variant(3)},
      {u"Pos", {Variant(u"bc"), Variant(u"abcabc")}, Variant(2)},
      {u"Pos", {Variant(u"C"), Variant(u"abc")}, Variant(0)},
      {u"Pos", {Variant(u"abcd"), Variant(u"abc")}, Variant(0)},
      {u"Length", {Variant(u"")}, Variant(0)},
      {u"Length", {Variant(12345)}, Variant(5)},
      {u"Length", {Variant(u"Привет")}, Variant(6)},
      {u"Length", {Variant::CreateArray({TVarArrayBound{1, 5}}, varInteger)}, Variant(5)},
      {u"Length", {Variant::CreateArray({TVarArrayBound{-2, 2}, TVarArrayBound{0, 9}})}, Variant(5)},
  });
}

// Delete, DeleteStr and Insert write the result into their var argument,
// also when nothing changes.
TEST_F(SysStrings, DeleteAndInsertWriteBack) {
  struct Case {
    const char16_t* function;
    std::initializer_list<Variant> args;
    // Index of the parameter that is written back: 0 for Delete and DeleteStr, 1 for Insert, whose
    // first argument is the text to put in.
    int varArg;
    const char16_t* result;
  } cases[] = {
      {u"Delete", {Variant(u"abcdef"), Variant(0), Variant(1)}, 0, u"abcdef"},
      {u"Delete", {Variant(u"abcdef"), Variant(2), Variant(100)}, 0, u"a"},
      {u"Delete", {Variant(u"abcdef"), Variant(2), Variant(2)}, 0, u"adef"},
      {u"Delete", {Variant(u"abcdef"), Variant(6), Variant(1)}, 0, u"abcde"},
      {u"Delete", {Variant(u"abcdef"), Variant(7), Variant(1)}, 0, u"abcdef"},
      {u"Delete", {Variant(u"abcdef"), Variant(1), Variant(0)}, 0, u"abcdef"},
      {u"Delete", {Variant(u"abcdef"), Variant(1), Variant(-3)}, 0, u"abcdef"},
      {u"DeleteStr", {Variant(u"abcdef"), Variant(1), Variant(3)}, 0, u"def"},
      {u"Insert", {Variant(u"X"), Variant(u"abc"), Variant(0)}, 1, u"Xabc"},
      {u"Insert", {Variant(u"X"), Variant(u"abc"), Variant(10)}, 1, u"abcX"},
      {u"Insert", {Variant(u"X"), Variant(u"abc"), Variant(4)}, 1, u"abcX"},
      {u"Insert", {Variant(u"XY"), Variant(u"abc"), Variant(2)}, 1, u"aXYbc"},
      {u"Insert", {Variant(u""), Variant(u"abc"), Variant(2)}, 1, u"abc"},
      {u"Insert", {Variant(u"X"), Variant(u""), Variant(1)}, 1, u"X"},
  };
  // Out of range positions are handled differently. Delete at 0 or past the end changes nothing,
  // unlike Copy, which would move the start to 1. Insert moves the position to the nearest end, so
  // 0 gives Xabc and 10 gives abcX.
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.function).toUtf8() + " -> " + String(c.result).toUtf8());
    Variant v = Call(c.function, c.args);
    EXPECT_TRUE(v.IsEmpty());
    // The type is checked even for rows that leave the text as it was.
    EXPECT_EQ(Out(c.varArg).VarType(), varUString);
    EXPECT_EQ(Out(c.varArg).AsString(), c.result);
  }
}

// Case mapping may change the length, as ß becomes SS. Trim removes control characters up to the
// space but keeps the no-break space U+00A0. NameCase starts a word only after a space, so the m
// in Anna-maria stays small, and it lowers the remaining letters. Chr keeps the low 16 bits, so
// 65536 + 0x416 gives the character 0x416.
TEST_F(SysStrings, CaseTrimAndCompare) {
  Check({
      {u"Uppercase", {Variant(u"abc Привет ß")}, Variant(u"ABC ПРИВЕТ SS")},
      {u"Lowercase", {Variant(u"ABC ПРИВЕТ")}, Variant(u"abc привет")},
      {u"Trim", {Variant(u" \t\r\n ab c \x1f")}, Variant(u"ab c")},
      {u"Trim", {Variant(u"   ")}, Variant(u"")},
      {u"Trim", {Variant(u"\u00a0x\u00a0")}, Variant(u"\u00a0x\u00a0")},
      {u"NameCase", {Variant(u"hello  wORLD")}, Variant(u"Hello  World")},
      {u"NameCase", {Variant(u"anna-maria de la cruz")}, Variant(u"Anna-maria De La Cruz")},
      {u"NameCase", {Variant(u"")}, Variant(u"")},
      {u"NameCase", {Variant(u"x ")}, Variant(u"X ")},
      // The first character is the first word's start even when it is a space.
      {u"NameCase", {Variant(u" lead")}, Variant(u" lead")},
      {u"NameCase", {Variant(u"a b")}, Variant(u"A B")},
      {u"NameCase", {Variant(u"иван ПЕТРОВ")}, Variant(u"Иван Петров")},
      {u"Chr", {Variant(65)}, Variant(u"A")},
      {u"Chr", {Variant(65536 + 0x416)}, Variant(u"Ж")},
      {u"Ord", {Variant(u"Ж")}, Variant::FromWord(0x416)},
      {u"Ord", {Variant(u"abc")}, Variant::FromWord(97)},
  });
  // Only the sign of the result is fixed. By character code B (66) would come before a (97), so a
  // negative result here proves that case is ignored.
  EXPECT_LT(Call(u"CompareText", {Variant(u"apple"), Variant(u"BANANA")}).AsInteger(), 0);
  EXPECT_EQ(Call(u"CompareText", {Variant(u"Привет"), Variant(u"пРИВЕТ")}).AsInteger(), 0);
  EXPECT_GT(Call(u"CompareText", {Variant(u"b"), Variant(u"A")}).AsInteger(), 0);
  // An empty text has no first character to give a code for.
  EXPECT_EQ(Raises(u"Ord", {Variant(u"")}), u"ERangeError");
}

// A text is cut or padded with spaces to the new length, and a negative length counts as 0. The
// wide and narrow string kinds are accepted as well as the default one.
TEST_F(SysStrings, SetLengthOnTextsAndArrays) {
  struct Case {
    Variant value;
    int length;
    const char16_t* result;
  } texts[] = {
      {Variant(u"abcdef"), 2, u"ab"},
      {Variant(u"ab"), 4, u"ab  "},
      {Variant(u"ab"), 0, u""},
      {Variant(u"ab"), -1, u""},
      {Variant::FromOleStr(u"wide"), 1, u"w"},
      {Variant::FromAnsiString(u"narrow"), 3, u"nar"},
  };
  for (const Case& c : texts) {
    Call(u"SetLength", {c.value, Variant(c.length)});
    EXPECT_EQ(Out(0).AsString(), c.result);
  }

  Variant a = Variant::CreateArray({TVarArrayBound{0, 4}});
  // Each element gets a value of its own, so a shifted or lost element would show after resizing.
  for (int i = 0; i <= 4; ++i) a.SetElement({i}, Variant(i * 10));
  Call(u"SetLength", {a, Variant(10)});
  // Kept in a variable because the next call puts its own result in Out(0), and this array is used
  // again as input below.
  Variant grown = Out(0);
  ASSERT_TRUE(grown.IsArray());
  EXPECT_EQ(grown.LowBound(1), 0);
  EXPECT_EQ(grown.HighBound(1), 9);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(grown.GetElement({i}).AsInteger(), i * 10);
  // Index 7 lies beyond the old high bound of 4, so it is a new element and starts out Empty.
  EXPECT_TRUE(grown.GetElement({7}).IsEmpty());
  // The caller's array keeps its own bounds: the value was copied on write.
  EXPECT_EQ(a.HighBound(1), 4);

  // Shrinking keeps the front: length 2 leaves indexes 0 and 1, with 10 still at index 1.
  Call(u"SetLength", {grown, Variant(2)});
  EXPECT_EQ(Out(0).HighBound(1), 1);
  EXPECT_EQ(Out(0).GetElement({1}).AsInteger(), 10);

  // The last dimension of a two-dimensional array; its high bound becomes
  // L - 1 whatever its low bound.
  Variant m = Variant::CreateArray({TVarArrayBound{1, 2}, TVarArrayBound{1, 2}});
  // The marked element is in the last row and column, where a wrong layout after resizing would
  // move it.
  m.SetElement({2, 2}, Variant(22));
  Call(u"SetLength", {m, Variant(4)});
  // The first dimension is left alone.
  EXPECT_EQ(Out(0).HighBound(1), 2);
  // From low bound 1, length 4 gives the bounds 1 to 3, which is three elements.
  EXPECT_EQ(Out(0).HighBound(2), 3);
  EXPECT_EQ(Out(0).GetElement({2, 2}).AsInteger(), 22);

  // A number is not resized through its text form, although Length accepts one. Null is refused in
  // the same way instead of counting as an empty text.
  EXPECT_EQ(Raises(u"SetLength", {Variant(5), Variant(2)}), u"EVariantArrayError");
  EXPECT_EQ(Raises(u"SetLength", {Variant::Null(), Variant(2)}), u"EVariantArrayError");
}
