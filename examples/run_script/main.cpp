// Runs scripts from strings and reads their errors.
//
// A script object compiles its Lines and runs them. A compile error is not an
// exception: Compile returns false and the object describes the error with
// ErrorMsg, ErrorPos ("line:column") and ErrorUnit (the unit it lies in, empty
// for the main text). A run-time error is an exception of class vx::Exception
// that leaves Execute; ErrorPos then names the statement that was running.
#include <cstdio>
#include <string>

#include <vexlang/vexlang.h>

using namespace vx;

static void Print(const std::string& line) { std::printf("%s\n", line.c_str()); }

// Compiles and runs Source; says what happened.
static void RunText(TvxScript& script, const char16_t* Source) {
  script.Clear();  // forget the previous program (library items stay)
  script.Lines()->SetText(Source);
  if (!script.Compile()) {
    Print("compile error at " + script.ErrorPos().toUtf8() + ": " + script.ErrorMsg().toUtf8());
    return;
  }
  try {
    script.Execute();
    Print("ran to its end");
  } catch (const Exception& e) {
    Print("runtime error at " + script.ErrorPos().toUtf8() + ": " + e.ClassName().toUtf8() + ": " +
          e.Message().toUtf8());
  }
}

int main() {
  Print(std::string("Vexlang ") + VEXLANG_VERSION_STRING);
  // ShowMessage goes where the host says; here, to standard output with a prefix.
  vxSetShowMessageHandler([](const String& Text) { Print("script says: " + Text.toUtf8()); });

  TvxScript script;
  script.SetParent(vxGlobalUnit());  // the system and classes libraries

  RunText(script,
          u"var i, sum: Integer;\n"
          u"begin\n"
          u"  sum := 0;\n"
          u"  for i := 1 to 10 do sum := sum + i;\n"
          u"  ShowMessage('sum = ' + IntToStr(sum));\n"
          u"end.");
  // A syntax error, with the grammar's message.
  RunText(script, u"begin\n  ShowMessage('a'\nend.");
  // A build error: the name is unknown.
  RunText(script, u"begin\n  Missing := 1;\nend.");
  // A run-time error the script does not catch...
  RunText(script, u"var a: Integer;\nbegin\n  a := 0;\n  ShowMessage(IntToStr(10 div a));\nend.");
  // ...and one it catches itself.
  RunText(script,
          u"begin\n"
          u"  try\n"
          u"    RaiseException('boom');\n"
          u"  except\n"
          u"    ShowMessage(ExceptionClassName + ': ' + ExceptionMessage);\n"
          u"  end;\n"
          u"end.");
  return 0;
}
