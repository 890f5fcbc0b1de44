// vx_hostlogic: the desktop host's logic, without a window.
//
// The host extends the script language with one procedure, one function and
// two constants, each under several alias names (Cyrillic and English), and
// answers both methods in one dispatcher. Everything here is plain logic: the
// alias splitting, the signature building, the dispatcher, the cursor-name
// table, the file listing and the run sequence. What the logic needs from its
// surroundings (a message box, the application cursor, letting pending UI
// events be processed) goes through TvxHostSurface, so the Qt window and the
// command-line runner share this code; the runner's surface does nothing.
#pragma once

#include <vector>

#include "engine/vx_iinterpreter.h"
#include "rtl/vx_classes.h"

namespace vx {

// --- Surroundings ------------------------------------------------------------------------

// Application cursor codes (the platform's cursor numbering the host sets).
enum TvxCursor : int {
  crDefault = 0,
  crArrow = -2,
  crHourGlass = -11,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHandPoint = -21,
};

// The four operations the logic needs from the window around it.
class TvxHostSurface {
public:
  virtual ~TvxHostSurface() = default;
  virtual void ShowMessageBox(const String& Text) = 0;
  // A box that reports an error (the error icon where there is one).
  virtual void ShowErrorBox(const String& Text) { ShowMessageBox(Text); }
  // A yes-or-no question; true for yes. Without someone to ask: yes.
  virtual bool Confirm(const String& Text) { return true; }
  virtual void SetScreenCursor(TvxCursor Cursor) = 0;
  // Lets pending UI events be processed; nothing where there is no event loop.
  virtual void ProcessMessages() = 0;
};

// A surface without a window: the cursor and the event pump do nothing, a
// message box's text goes to standard error (standard output belongs to the
// script's ShowMessage).
class TvxHeadlessSurface : public TvxHostSurface {
public:
  void ShowMessageBox(const String& Text) override;
  void SetScreenCursor(TvxCursor) override {}
  void ProcessMessages() override {}
};

// --- Helper routines ---------------------------------------------------------------------

// Removes blanks and control characters (codes up to 32) from both ends.
String vxTrim(const String& S);

// The number of words in Sx: maximal runs of characters none of which occurs in
// UnChar (a text whose characters are the separators). With YesAllTrim_Before,
// Sx is trimmed first. An empty Sx gives 0.
int Get_CountWords_In_String(const String& Sx, const String& UnChar, bool YesAllTrim_Before);
// The NumWord-th word (from 1) in the same sense; empty when Sx is empty,
// NumWord < 1 or there are fewer words.
String Get_Word_From_String(const String& Sx, int NumWord, const String& UnChar, bool YesAllTrim_Before);

// The cursor of a name of the cursor table ("crDefault", "crHourGlass",
// "crSQLWait", "crAppStart", "crHandPoint", "crArrow", "crNo"), compared
// without regard to (ASCII) case after trimming. An empty or unknown name gives
// crDefault.
TvxCursor vxCursorByName(const String& sCurs);
// Sets the application's cursor by name (vxCursorByName) through Surface.
void Screen_Cursor_Set(const String& sCurs, TvxHostSurface& Surface);

// Fills List with the files that match FullNameMask: a folder (the text up to
// and including the last path separator, "/" or "\") and a pattern of "*" and
// "?" ("*.*", also when the pattern is empty, matches every name, with or
// without a dot). Every file counts, hidden ones included; directories do not.
// Names are added in ascending order, bare when YesFileNamesOnly, else behind
// the folder as written. A missing List gives 0; otherwise List is cleared and
// an empty mask, a mask without a folder part or a folder that does not exist
// give 0. Returns the number of lines in List. Surface (when given) processes
// pending events after each entry.
int Files_ToStrings(TStrings* List, const String& FullNameMask, bool YesFileNamesOnly,
                    TvxHostSurface* Surface = nullptr);
// Whether Name matches Pattern ("*": any run, "?": any one character; the rest
// compares exactly).
bool vxMatchesMask(std::u16string_view Name, std::u16string_view Pattern);

// Registers one host method under every alias of sListFuncNames (separated by
// blanks, tabs or semicolons): per alias the signature sWhat + " " + alias +
// ["(" + sFuncScript + ")"] + [":" + sFuncRes] + ";" goes to AddMethod with
// fCallMethod. False when vxScr or fCallMethod is missing, sWhat or the alias
// list is empty, or an alias is empty (registration stops there).
bool MyFunc_AddToVX(TvxScript* vxScr, const String& sWhat, const String& sFuncRes, const String& sListFuncNames,
                    const String& sFuncScript, const TvxCallMethodEvent& fCallMethod);
// Registers one constant of type sConstType and value sConstVal (a text,
// converted by the typed write) under every alias of sListConstNames. False
// when vxScr is missing or one of the texts is empty.
bool MyConst_AddToVX(TvxScript* vxScr, const String& sListConstNames, const String& sConstType,
                     const String& sConstVal);

// How a value reads where a host shows it (a watch, vexlang eval): arrays
// element by element in brackets, Null as "Null", everything else as its text.
String vxValueText(const Variant& v);

// The editor's initial text: the demonstration script, 43 lines (the last one
// empty), each kept exactly.
const std::vector<String>& vxDefaultScriptLines();
// The same lines joined with line feeds.
String vxDefaultScriptText();

// --- The host ------------------------------------------------------------------------------

// The window's script object and its run command. The message box, the cursor
// and the event pump go through the surface.
class TvxHost {
public:
  static constexpr std::u16string_view SCompileErrorPrefix = u"Ошибка компиляции скрипта: ";

  explicit TvxHost(TvxHostSurface& Surface);
  ~TvxHost();
  TvxHost(const TvxHost&) = delete;
  TvxHost& operator=(const TvxHost&) = delete;

  TvxScript& Script() noexcept { return *FScript; }
  TvxHostSurface& Surface() noexcept { return FSurface; }

  // Everything of the run command before Compile: process pending events,
  // Clear, Text into Lines, Parent := vxGlobalUnit, SyntaxType "PascalScript",
  // the include path (UnitFolder), then the extensions (RegisterExtensions).
  void Prepare(const String& Text);
  // The folder where a used unit is looked for first: the folder of the script's
  // own file. Empty (the default) leaves only the current directory.
  void SetUnitFolder(const String& Folder) { FUnitFolder = Folder; }
  const String& UnitFolder() const noexcept { return FUnitFolder; }
  // The procedure, the function and the two constants, in that order, each
  // under all its aliases, bound to vxCallMethod.
  void RegisterExtensions();
  // The run command: Prepare, Compile; on success Execute, else a message box
  // with SCompileErrorPrefix + ErrorMsg. Returns whether it compiled; run-time
  // errors propagate.
  bool RunCommand(const String& Text);

  // The dispatcher of both methods. MethodName arrives in upper case; an
  // unknown name gives the Byte 0.
  Variant vxCallMethod(TObject* Instance, const TClass* ClassType, const String& MethodName, Variant& Params);

private:
  TvxHostSurface& FSurface;
  std::unique_ptr<TvxScript> FScript;
  String FUnitFolder;
};

}  // namespace vx
