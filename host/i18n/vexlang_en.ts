<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>vx::TForm1</name>
    <message>
        <source>Выполнить скрипт</source>
        <translation>Run script</translation>
    </message>
    <message>
        <source>Скрипт: </source>
        <translation>Script: </translation>
    </message>
    <message>
        <source>Ошибка компиляции скрипта: </source>
        <translation>Script compile error: </translation>
    </message>
    <message>
        <source>Скрипты (*.pas *.vxs *.txt);;Все файлы (*)</source>
        <translation>Scripts (*.pas *.vxs *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1:
%2</source>
        <translation>Cannot open the file %1:
%2</translation>
    </message>
    <message>
        <source>Открыт %1 (%2, %3)</source>
        <translation>Opened %1 (%2, %3)</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>В тексте есть символы, которых нет в кодировке %1; файл сохранён в UTF-8.</source>
        <translation>The text has characters that encoding %1 lacks; the file was saved in UTF-8.</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1:
%2</source>
        <translation>Cannot save the file %1:
%2</translation>
    </message>
    <message>
        <source>Сохранён %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>Открыть скрипт</source>
        <translation>Open script</translation>
    </message>
    <message>
        <source>Сохранить скрипт как</source>
        <translation>Save script as</translation>
    </message>
    <message>
        <source>Сохранить изменения в «%1»?</source>
        <translation>Save the changes to “%1”?</translation>
    </message>
    <message>
        <source>Несохранённые изменения</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Открыть…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>&amp;Недавние файлы</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как…</source>
        <translation>Save &amp;as…</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Вы&amp;резать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Вст&amp;авить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Выделить &amp;всё</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>П&amp;оиск</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Найти…</source>
        <translation>&amp;Find…</translation>
    </message>
    <message>
        <source>Найти &amp;далее</source>
        <translation>Find &amp;next</translation>
    </message>
    <message>
        <source>&amp;Перейти к строке…</source>
        <translation>&amp;Go to line…</translation>
    </message>
    <message>
        <source>Перейти к строке</source>
        <translation>Go to line</translation>
    </message>
    <message>
        <source>Номер строки:</source>
        <translation>Line number:</translation>
    </message>
    <message>
        <source>&amp;Запуск</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Панель &amp;вывода</source>
        <translation>&amp;Output panel</translation>
    </message>
    <message>
        <source>&amp;Крупнее</source>
        <translation>Zoom &amp;in</translation>
    </message>
    <message>
        <source>&amp;Мельче</source>
        <translation>Zoom o&amp;ut</translation>
    </message>
    <message>
        <source>&amp;Обычный размер</source>
        <translation>&amp;Normal size</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Vexlang: встраиваемый интерпретатор скриптов на диалекте PascalScript и его окно.</source>
        <translation>Vexlang: an embeddable script engine for the PascalScript dialect, and its window.</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Вывод</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>&amp;Выполнить</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Остановить</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Продолжить</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>&amp;Точка останова</source>
        <translation>Toggle &amp;breakpoint</translation>
    </message>
    <message>
        <source>В строке %1 нет оператора: точка останова не поставлена</source>
        <translation>Line %1 has no statement: no breakpoint set</translation>
    </message>
    <message>
        <source>Выполнение остановлено</source>
        <translation>Run stopped</translation>
    </message>
    <message>
        <source>Выполнено</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Выполнить до в&amp;ыхода</source>
        <translation>Step o&amp;ut</translation>
    </message>
    <message>
        <source>Выполняется…</source>
        <translation>Running…</translation>
    </message>
    <message>
        <source>Компиляция прошла успешно</source>
        <translation>Compiled without errors</translation>
    </message>
    <message>
        <source>Компиляция…</source>
        <translation>Compiling…</translation>
    </message>
    <message>
        <source>Модуль %1</source>
        <translation>Unit %1</translation>
    </message>
    <message>
        <source>Модуль %1, строка %2, столбец %3</source>
        <translation>Unit %1, line %2, column %3</translation>
    </message>
    <message>
        <source>Остановить скрипт (Esc, Ctrl+F2)</source>
        <translation>Stop the script (Esc, Ctrl+F2)</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Остановка…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>Ошибка выполнения (%1:%2): %3</source>
        <translation>Run-time error (%1:%2): %3</translation>
    </message>
    <message>
        <source>Ошибка выполнения скрипта: %1</source>
        <translation>Script run-time error: %1</translation>
    </message>
    <message>
        <source>Ошибка выполнения</source>
        <translation>Run-time error</translation>
    </message>
    <message>
        <source>Ошибка компиляции (%1:%2): %3</source>
        <translation>Compile error (%1:%2): %3</translation>
    </message>
    <message>
        <source>Ошибка компиляции</source>
        <translation>Compile error</translation>
    </message>
    <message>
        <source>Пауза: строка %1 (%2)</source>
        <translation>Paused: line %1 (%2)</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2</source>
        <translation>Line %1, column %2</translation>
    </message>
    <message>
        <source>Только &amp;компилировать</source>
        <translation>&amp;Compile only</translation>
    </message>
    <message>
        <source>Точка останова снята: строка %1</source>
        <translation>Breakpoint removed: line %1</translation>
    </message>
    <message>
        <source>Точка останова: строка %1</source>
        <translation>Breakpoint: line %1</translation>
    </message>
    <message>
        <source>Точку останова можно поставить, когда скрипт компилируется без ошибок</source>
        <translation>Breakpoints can be set once the script compiles without errors</translation>
    </message>
    <message>
        <source>Шаг с &amp;заходом</source>
        <translation>Step &amp;into</translation>
    </message>
    <message>
        <source>Шаг с о&amp;бходом</source>
        <translation>Step &amp;over</translation>
    </message>
    <message>
        <source>основная программа</source>
        <translation>main program</translation>
    </message>
    <message>
        <source>Скрипт ещё выполняется. Остановить его и закрыть окно?</source>
        <translation>The script is still running. Stop it and close the window?</translation>
    </message>
</context>
<context>
    <name>vx::TvxSynMemoSearch</name>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text to find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vx::TvxSyntaxMemo</name>
    <message>
        <source>Text &quot;%1&quot; not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search continued from the top.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vx::TvxDebugPanel</name>
    <message>
        <source>(вычисляется при следующей остановке)</source>
        <translation>(evaluated at the next pause)</translation>
    </message>
    <message>
        <source>(основная программа)</source>
        <translation>(main program)</translation>
    </message>
    <message>
        <source>Выражение</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Добавить выражение</source>
        <translation>Add the expression</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Наблюдение</source>
        <translation>Watches</translation>
    </message>
    <message>
        <source>Новое выражение…</source>
        <translation>New expression…</translation>
    </message>
    <message>
        <source>Ошибка: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Позиция</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Процедура</source>
        <translation>Procedure</translation>
    </message>
    <message>
        <source>Стек вызовов</source>
        <translation>Call stack</translation>
    </message>
    <message>
        <source>Удалить выбранное выражение</source>
        <translation>Remove the selected expression</translation>
    </message>
</context>
</TS>
