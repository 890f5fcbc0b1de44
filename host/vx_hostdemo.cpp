// vx_hostdemo: the demonstration script the editor starts with.
//
// Forty-three lines, the last one empty, each kept exactly (leading blanks
// included; the file mask holds single backslashes).
#include "host/vx_hostlogic.h"

namespace vx {

// Holds the start script as a table of lines and joins it into one text on request.
// vxDefaultScriptText reads the table through vxDefaultScriptLines, so both forms have the same
// content. The table is built on the first call and then kept, so the returned reference stays
// valid between calls.
const std::vector<String>& vxDefaultScriptLines() {
  // The script uses names that TvxHost::RegisterExtensions adds, such as Экран_Курсор and
  // Скорость_света; an alias renamed there must be renamed here too.
  static const std::vector<String> lines = {
      u"#language PascalScript",
      u"",
      u"Const",
      u"  //Vexlang позволяет легко",
      u"  //локализовать (применительно к кириллице)",
      u"  //имена констант",
      u"  МаскаФайлов = 'D:\\vx_test\\*.*'; //Эта папка должна существовать на момент выполнения скрипта",
      u"",
      u"Var",
      u"  //Vexlang позволяет легко",
      u"  //локализовать (применительно к кириллице)",
      u"  //имена переменных",
      u"  Список: TStrings;",
      u"",
      u"BEGIN",
      u"",
      u"  Список := TStringList.Create;",
      u"  TRY",
      u"    //Новая процедура",
      u"    Экран_Курсор('crHourGlass');",
      u"    //Новая функция (папка МаскаФайлов должна существовать на момент выполнения скрипта)",
      u"    Файлы_Список_Получить(",
      u"                          Список,",
      u"                          МаскаФайлов",
      u"                         );",
      u"    Экран_Курсор('crDefault');",
      u"    ShowMessage('Список файлов:'+#10+Список.Text);",
      u"",
      u"    //........................................",
      u"    //Новые константы",
      u"    ShowMessage('Ускор_своб_паден= '+FloatToStr(Ускорение_свободного_падения));",
      u"    ShowMessage('Скорость света= '+FloatToStr(Скорость_света));",
      u"    ShowMessage('Speed of light= '+FloatToStr(Speed_of_light));",
      u"    //........................................",
      u"",
      u"  FINALLY",
      u"    Список.Free;",
      u"    Список:=nil;",
      u"    Экран_Курсор('crDefault');",
      u"  END;",
      u"",
      u"END.",
      u"",
  };
  return lines;
}

String vxDefaultScriptText() {
  String text;
  const std::vector<String>& lines = vxDefaultScriptLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    // The break goes before each line except the first. Lines A, B and an empty one give A, break,
    // B, break, so the table's empty last entry is what ends the text with a line feed.
    if (i) text += u'\n';
    text += lines[i];
  }
  return text;
}

}  // namespace vx
