// The system library as compiled scripts see it: calls written in script
// syntax, var arguments that land in script variables, defaults the builder
// fills in, errors a script's try ... except catches. ShowMessage output is
// collected through the message handler.
#include <string>

#include "script_fixture.h"

using namespace vx;

namespace {

using SysScript = testing_support::ScriptFixture;
using Case = testing_support::ScriptCase;

// Each row is a name, a script and the exact text Run must return. Messages are joined by "|", so
// the order of the ShowMessage calls counts. Positions in texts start at 1: Delete(s, 2, 100) on
// 'abcdef' removes from 'b' to the end and leaves "a", while Insert at 10 into 'abc' appends. In
// the Inc and Dec row i goes 10, 11, 16, 15, 5, and 15 is not shown. Halves round to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4. Where a result may be empty, a row appends '.' to
// make it visible.
const Case kCases[] = {
    {"var arguments reach the variables",
     "var s, t: String; begin s := 'abcdef'; Delete(s, 2, 100); t := 'abc'; Insert('X', t, 10);"
     " ShowMessage(s); ShowMessage(t) end.",
     "a|abcX"},
    {"delete leaves the text when nothing goes",
     "var s: String; begin s := 'abcdef'; Delete(s, 0, 1); DeleteStr(s, 1, 2); ShowMessage(s) end.", "cdef"},
    {"inc and dec, with the step defaulted",
     "var i: Integer; begin i := 10; Inc(i); ShowMessage(i); Inc(i, 5); ShowMessage(i); Dec(i); Dec(i, 10);"
     " ShowMessage(i) end.",
     "11|16|5"},
    {"decode writes three and four variables",
     "var y, m, d, h, n, s, ms: Word; begin DecodeDate(EncodeDate(2024, 2, 29), y, m, d);"
     " DecodeTime(EncodeTime(13, 14, 15, 16), h, n, s, ms);"
     " ShowMessage(Format('%d-%d-%d %d:%d:%d.%d', [y, m, d, h, n, s, ms])) end.",
     "2024-2-29 13:14:15.16"},
    {"set length of a text and of an array",
     "var s: String; a: Variant; begin s := 'abcdef'; SetLength(s, 2); ShowMessage(s);"
     " a := VarArrayCreate([0, 4], varVariant); a[4] := 'last'; SetLength(a, 10);"
     " ShowMessage(Length(a)); ShowMessage(a[4]); SetLength(a, 2); ShowMessage(Length(a)) end.",
     "ab|10|last|2"},
    {"arrays, lengths and kinds",
     "var a: Variant; begin a := VarArrayCreate([1, 5], varInteger); ShowMessage(Length(a));"
     " ShowMessage(Length('')); ShowMessage(Length(12345)); ShowMessage(VarType('abc'));"
     " ShowMessage(VarType(Null)); ShowMessage(VarType(VarArrayCreate([0, 1], varVariant))) end.",
     "5|0|5|258|1|8204"},
    {"conversions", "begin ShowMessage(BoolToStr(True) + ' ' + BoolToStr(False)); ShowMessage(IntToStr(StrToInt('41') + 1));"
     " ShowMessage(FloatToStr(StrToFloat('2.5') * 2)); ShowMessage(VarToStr(Null) + '.') end.",
     "-1 0|42|5|."},
    // A text reaches Round (and a date ValidDate) through a Variant: the
    // compiler accepts no text for a real parameter, nor a real for a text.
    {"maths", "var v: Variant; begin v := '2.7'; ShowMessage(Round(2.5)); ShowMessage(Round(3.5)); ShowMessage(Round(-2.5)); ShowMessage(Trunc(-3.7));"
     " ShowMessage(Int(3.7)); ShowMessage(Round(v)); ShowMessage(FormatFloat('0.0', Frac(-3.7))) end.",
     "2|4|-2|-3|3|3|-0.7"},
    {"strings", "begin ShowMessage(Copy('abcdef', 0, 2)); ShowMessage(Copy('abc', 2, 100) + Copy('abc', 5, 1));"
     " ShowMessage(Pos('c', 'abcabc')); ShowMessage(Pos('', 'abc'));"
     " ShowMessage(NameCase('anna-maria de la cruz')); ShowMessage(Uppercase('привет')) end.",
     "ab|bc|3|0|Anna-maria De La Cruz|ПРИВЕТ"},
    {"dates", "var v: Variant; begin v := Now; ShowMessage(DaysInMonth(2024, 2)); ShowMessage(DayOfWeek(0)); ShowMessage(IsLeapYear(1900));"
     " ShowMessage(ValidDate(v)); ShowMessage(FormatDateTime('yyyy-mm-dd', EncodeDate(2024, 3, 5))) end.",
     "29|7|False|True|2024-03-05"},
    {"validity tests and paths",
     "begin ShowMessage(ValidInt('12a')); ShowMessage(ValidInt('2147483648')); ShowMessage(ValidFloat('1.5'));"
     " ShowMessage(ExtractFilePath('C:\\dir\\file.txt')); ShowMessage(ExtractFilePath('file.txt') + '.') end.",
     "False|False|True|C:\\dir\\|."},
    {"names are found in any case", "begin showmessage(inttostr(7)); SHOWMESSAGE(LENGTH('abc')) end.", "7|3"},
    {"raise exception is caught with its class name",
     "begin try RaiseException('boom'); ShowMessage('not here') except ShowMessage(ExceptionClassName + ': ' + "
     "ExceptionMessage) end end.",
     "Exception: boom"},
    {"a failed conversion is caught too",
     "var i: Integer; begin try i := StrToInt('12a') except ShowMessage(ExceptionClassName) end end.",
     "EConvertError"},
    {"an uncaught error ends the run", "begin ShowMessage('first'); ShowMessage(StrToInt('x')); ShowMessage('never') end.",
     "first|error: EConvertError: 'x' is not a valid integer value"},
    {"format with an array constructor", "begin ShowMessage(Format('%d-%s', [5, 'x'])) end.", "5-x"},
    {"an unknown automation class fails",
     "var o: Variant; begin try o := CreateOleObject('No.Such.Class') except ShowMessage(ExceptionClassName) end end.",
     "EOleError"},
};

}  // namespace

// The rows share one fixture and therefore one script object, whose parent is set to the global
// unit in SetUp. Run clears the script and the collected messages before it compiles, so a row
// sees no source or output of the row before. Prepare stays unset here: the scripts use just what
// the global unit offers.
TEST_F(SysScript, LibraryCallsInScripts) {
  for (const Case& c : kCases) {
    // The rows are compared by one and the same statement, so a failure message needs the row's
    // name to tell which script went wrong.
    SCOPED_TRACE(c.name);
    // A script that does not compile gives a text beginning with "compile error at", and an error
    // raised while it runs becomes the last message, so both show up here as a plain mismatch.
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The output is
    // compared as a whole, so an extra message fails the row too.
    EXPECT_EQ(Run(c.source), c.output);
  }
}
