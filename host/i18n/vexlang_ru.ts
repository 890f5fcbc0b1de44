<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>vx::TForm1</name>
    <message>
        <source>Выполнить скрипт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скрипт: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка компиляции скрипта: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скрипты (*.pas *.vxs *.txt);;Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Без имени</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыт %1 (%2, %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В тексте есть символы, которых нет в кодировке %1; файл сохранён в UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранён %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть скрипт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить скрипт как</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить изменения в «%1»?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Несохранённые изменения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Открыть…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Недавние файлы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить &amp;как…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вы&amp;резать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вст&amp;авить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выделить &amp;всё</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>П&amp;оиск</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Найти…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти &amp;далее</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Перейти к строке…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Перейти к строке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Номер строки:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Запуск</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Панель &amp;вывода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Крупнее</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Мельче</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Обычный размер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vexlang: встраиваемый интерпретатор скриптов на диалекте PascalScript и его окно.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вывод</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Остановить скрипт (Esc, Ctrl+F2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Только компилировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точка останова</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаг с заходом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаг с обходом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполнить до выхода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Остановка…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполняется…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>основная программа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пауза: строка %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Компиляция прошла успешно</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполнено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполнение остановлено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Строка %1, столбец %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модуль %1, строка %2, столбец %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модуль %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка выполнения скрипта: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка выполнения (%1:%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка компиляции (%1:%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка выполнения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка компиляции</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Компиляция…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точка останова снята: строка %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точку останова можно поставить, когда скрипт компилируется без ошибок</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В строке %1 нет оператора: точка останова не поставлена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точка останова: строка %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скрипт ещё выполняется. Остановить его и закрыть окно?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vx::TvxDebugPanel</name>
    <message>
        <source>Выражение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Значение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Новое выражение…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить выражение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить выбранное выражение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Наблюдение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Процедура</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Позиция</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Стек вызовов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(вычисляется при следующей остановке)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(основная программа)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vx::TvxSynMemoSearch</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Text to find</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>vx::TvxSyntaxMemo</name>
    <message>
        <source>Text &quot;%1&quot; not found.</source>
        <translation>Текст «%1» не найден.</translation>
    </message>
    <message>
        <source>Search continued from the top.</source>
        <translation>Поиск продолжен с начала текста.</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
</context>
</TS>
