// The PascalScript grammar text and its registration.
//
// How to read the rules: a rule body is a sequence; `switch` tries alternatives in
// order, `optional`/`optionalswitch`/`optionalloop` may match nothing, `loop` repeats
// (with `text` as the separator character), and any other element name refers to
// the rule of that name. `add` emits an intermediate-program leaf after a matched
// token, `node` wraps what a rule produced in an element, `err` names the message
// recorded when the element fails. Element and attribute order matters: the
// alternatives of a switch are tried top to bottom. Inside attribute values "<" and
// ">" are written as character references, as the XML writer would write them.
#include "frontend/vx_ipascal.h"

#include "engine/vx_itools.h"

namespace vx {

namespace {

// Kept as bytes: the translator reads the document straight from them.
constexpr char kGrammar[] = R"GRAMMAR(<?xml version="1.0"?>
<language text="PascalScript">
  <parser>
    <commentline1 text="//"/>
    <commentblock1 text="{,}"/>
    <commentblock2 text="(*,*)"/>
    <stringquotes text="'"/>
    <hexsequence text="$"/>
    <keywords>
      <and/><array/><begin/><break/><case/><const/><continue/><div/><do/><downto/>
      <else/><end/><except/><exit/><finally/><for/><function/><goto/><if/><in/>
      <is/><label/><mod/><not/><of/><or/><procedure/><program/><repeat/><shl/>
      <shr/><then/><to/><try/><until/><uses/><var/><while/><with/><xor/>
    </keywords>
    <errors>
      <err1 text="Identifier expected"/>
      <err2 text="Expression expected"/>
      <err3 text="Statement expected"/>
      <err4 text="':' expected"/>
      <err5 text="';' expected"/>
      <err6 text="'.' expected"/>
      <err7 text="')' expected"/>
      <err8 text="']' expected"/>
      <err9 text="'=' expected"/>
      <err10 text="'BEGIN' expected"/>
      <err11 text="'END' expected"/>
      <err12 text="'OF' expected"/>
      <err13 text="'THEN' expected"/>
      <err14 text="'UNTIL' expected"/>
      <err15 text="'TO' or 'DOWNTO' expected"/>
      <err16 text="'DO' expected"/>
      <err17 text="'FINALLY' or 'EXCEPT' expected"/>
      <err18 text="'[' expected"/>
      <err19 text="'..' expected"/>
      <err20 text="'&#62;' expected"/>
    </errors>
  </parser>
  <types/>
  <empty/>
  <program>
    <optional>
      <keyword text="PROGRAM"/>
      <ident err="err1"/>
      <char text=";" err="err5"/>
    </optional>
    <optional>
      <usesclause/>
    </optional>
    <block/>
    <char text="." err="err6"/>
  </program>
  <usesclause node="uses">
    <keyword text="USES"/>
    <loop text=",">
      <string add="file" err="err1"/>
    </loop>
    <char text=";" err="err5"/>
  </usesclause>
  <block>
    <optionalloop>
      <declsection/>
    </optionalloop>
    <compoundstmt err="err10"/>
  </block>
  <declsection>
    <switch>
      <constsection/>
      <varsection/>
      <proceduredeclsection/>
    </switch>
  </declsection>
  <constsection>
    <keyword text="CONST"/>
    <loop>
      <constantdecl/>
    </loop>
  </constsection>
  <constantdecl node="const">
    <ident add="ident" err="err1" term="1"/>
    <char text="=" err="err9"/>
    <expression err="err2"/>
    <char text=";" err="err5"/>
  </constantdecl>
  <varsection>
    <keyword text="VAR"/>
    <loop>
      <varlist/>
      <char text=";" err="err5"/>
    </loop>
  </varsection>
  <varlist node="var">
    <loop text=",">
      <ident add="ident" err="err1" term="1"/>
    </loop>
    <char text=":" err="err4"/>
    <typeident err="err1"/>
    <optional>
      <initvalue/>
    </optional>
  </varlist>
  <typeident>
    <optional>
      <array/>
    </optional>
    <ident add="type"/>
  </typeident>
  <array node="array">
    <keyword text="ARRAY"/>
    <optional>
      <char text="["/>
      <loop text=",">
        <arraydim err="err2"/>
      </loop>
      <char text="]" err="err8"/>
    </optional>
    <keyword text="OF" err="err12"/>
  </array>
  <arraydim node="dim">
    <switch>
      <sequence>
        <expression/>
        <char text="."/>
        <char text="." skip="0"/>
        <expression/>
      </sequence>
      <expression/>
    </switch>
  </arraydim>
  <initvalue node="init">
    <char text="="/>
    <expression err="err2"/>
  </initvalue>
  <expression node="expr">
    <simpleexpression/>
    <optionalloop>
      <relop/>
      <simpleexpression/>
    </optionalloop>
  </expression>
  <simpleexpression>
    <optional>
      <char text="-" add="op" addtext="unminus"/>
    </optional>
    <term/>
    <optionalloop>
      <addop/>
      <term/>
    </optionalloop>
  </simpleexpression>
  <term>
    <factor/>
    <optionalloop>
      <mulop/>
      <factor/>
    </optionalloop>
  </term>
  <factor>
    <switch>
      <designator/>
      <number add="number"/>
      <string add="string"/>
      <sequence>
        <char text="(" add="op"/>
        <expression err="err2"/>
        <char text=")" add="op" err="err7"/>
      </sequence>
      <sequence>
        <keyword text="NOT" add="op" addtext="not"/>
        <factor err="err2"/>
      </sequence>
      <sequence>
        <char text="["/>
        <setconstructor err="err2"/>
        <char text="]" err="err8"/>
      </sequence>
      <sequence>
        <char text="&#60;"/>
        <frstring/>
        <char text="&#62;" err="err20"/>
      </sequence>
    </switch>
  </factor>
  <setconstructor node="set">
    <loop text=",">
      <setnode/>
    </loop>
  </setconstructor>
  <setnode>
    <expression/>
    <optional>
      <char text="." add="range"/>
      <char text="." err="err6"/>
      <expression/>
    </optional>
  </setnode>
  <relop>
    <switch>
      <sequence>
        <char text="&#62;"/>
        <char text="=" skip="0" add="op" addtext="&#62;="/>
      </sequence>
      <sequence>
        <char text="&#60;"/>
        <char text="&#62;" skip="0" add="op" addtext="&#60;&#62;"/>
      </sequence>
      <sequence>
        <char text="&#60;"/>
        <char text="=" skip="0" add="op" addtext="&#60;="/>
      </sequence>
      <char text="&#62;" add="op" addtext="&#62;"/>
      <char text="&#60;" add="op" addtext="&#60;"/>
      <char text="=" add="op" addtext="="/>
      <keyword text="IN" add="op" addtext="in"/>
      <keyword text="IS" add="op" addtext="is"/>
    </switch>
  </relop>
  <addop>
    <switch>
      <char text="+" add="op"/>
      <char text="-" add="op"/>
      <keyword text="OR" add="op" addtext="or"/>
      <keyword text="XOR" add="op" addtext="xor"/>
    </switch>
  </addop>
  <mulop>
    <switch>
      <char text="*" add="op"/>
      <char text="/" add="op"/>
      <keyword text="DIV" add="op" addtext="div"/>
      <keyword text="MOD" add="op" addtext="mod"/>
      <keyword text="AND" add="op" addtext="and"/>
      <keyword text="SHL" add="op" addtext="shl"/>
      <keyword text="SHR" add="op" addtext="shr"/>
    </switch>
  </mulop>
  <designator node="dsgn">
    <optional>
      <char text="@" add="addr"/>
    </optional>
    <ident add="node"/>
    <optionalloop>
      <switch>
        <sequence>
          <char text="."/>
          <keyword add="node" err="err1"/>
        </sequence>
        <sequence>
          <char text="[" add="node"/>
          <exprlist err="err2"/>
          <char text="]" err="err8"/>
        </sequence>
        <sequence>
          <char text="("/>
          <exprlist err="err2"/>
          <char text=")" err="err7"/>
        </sequence>
      </switch>
    </optionalloop>
  </designator>
  <exprlist>
    <optionalloop text=",">
      <expression/>
    </optionalloop>
  </exprlist>
  <statement>
    <optionalswitch>
      <simplestatement/>
      <structstmt/>
    </optionalswitch>
  </statement>
  <stmtlist>
    <loop text=";">
      <statement/>
    </loop>
  </stmtlist>
  <simplestatement>
    <switch>
      <assignstmt/>
      <callstmt/>
      <switch>
        <keyword text="BREAK" node="break"/>
        <keyword text="CONTINUE" node="continue"/>
        <keyword text="EXIT" node="exit"/>
      </switch>
    </switch>
  </simplestatement>
  <assignstmt node="assignstmt">
    <designator/>
    <char text=":"/>
    <char text="=" skip="0" err="err9"/>
    <expression err="err2"/>
  </assignstmt>
  <callstmt node="callstmt">
    <designator/>
  </callstmt>
  <structstmt>
    <switch>
      <compoundstmt/>
      <conditionalstmt/>
      <loopstmt/>
      <trystmt/>
      <withstmt/>
    </switch>
  </structstmt>
  <compoundstmt node="compoundstmt">
    <keyword text="BEGIN"/>
    <stmtlist/>
    <keyword text="END" err="err5"/>
  </compoundstmt>
  <conditionalstmt>
    <switch>
      <ifstmt/>
      <casestmt/>
    </switch>
  </conditionalstmt>
  <ifstmt node="ifstmt">
    <keyword text="IF"/>
    <expression err="err2"/>
    <keyword text="THEN" err="err13"/>
    <statement node="thenstmt"/>
    <optional>
      <keyword text="ELSE"/>
      <statement node="elsestmt"/>
    </optional>
  </ifstmt>
  <casestmt node="casestmt">
    <keyword text="CASE"/>
    <expression err="err2"/>
    <keyword text="OF" err="err12"/>
    <loop text=";" skip="1">
      <caseselector/>
    </loop>
    <optional>
      <keyword text="ELSE"/>
      <statement/>
    </optional>
    <optional>
      <char text=";"/>
    </optional>
    <keyword text="END" err="err11"/>
  </casestmt>
  <caseselector node="caseselector">
    <setconstructor err="err2"/>
    <char text=":" err="err4"/>
    <statement/>
  </caseselector>
  <loopstmt>
    <switch>
      <repeatstmt/>
      <whilestmt/>
      <forstmt/>
    </switch>
  </loopstmt>
  <repeatstmt node="repeatstmt">
    <keyword text="REPEAT"/>
    <stmtlist/>
    <keyword text="UNTIL" err="err14"/>
    <expression err="err2"/>
  </repeatstmt>
  <whilestmt node="whilestmt">
    <keyword text="WHILE"/>
    <expression err="err2"/>
    <keyword text="DO" err="err16"/>
    <statement/>
  </whilestmt>
  <forstmt node="forstmt">
    <keyword text="FOR"/>
    <ident add="ident" err="err1"/>
    <char text=":" err="err4"/>
    <char text="=" skip="0" err="err9"/>
    <expression err="err2"/>
    <switch err="err15">
      <keyword text="TO"/>
      <keyword text="DOWNTO" add="downto"/>
    </switch>
    <expression err="err2"/>
    <keyword text="DO" err="err16"/>
    <statement/>
  </forstmt>
  <trystmt node="trystmt">
    <keyword text="TRY"/>
    <stmtlist/>
    <switch err="err17">
      <sequence>
        <keyword text="FINALLY"/>
        <stmtlist node="finallystmt"/>
      </sequence>
      <sequence>
        <keyword text="EXCEPT"/>
        <stmtlist node="exceptstmt"/>
      </sequence>
    </switch>
    <keyword text="END" err="err11"/>
  </trystmt>
  <withstmt node="with">
    <keyword text="WITH"/>
    <loop text=",">
      <designator err="err2"/>
    </loop>
    <keyword text="DO" err="err16"/>
    <statement/>
  </withstmt>
  <proceduredeclsection>
    <switch>
      <proceduredecl/>
      <functiondecl/>
    </switch>
  </proceduredeclsection>
  <proceduredecl node="procedure">
    <procedureheading/>
    <char text=";" err="err5"/>
    <block/>
    <char text=";" err="err5"/>
  </proceduredecl>
  <procedureheading>
    <keyword text="PROCEDURE"/>
    <ident add="name" err="err1"/>
    <optional>
      <formalparameters/>
    </optional>
  </procedureheading>
  <functiondecl node="function">
    <functionheading/>
    <char text=";" err="err5"/>
    <block/>
    <char text=";" err="err5"/>
  </functiondecl>
  <functionheading>
    <keyword text="FUNCTION"/>
    <ident add="name" err="err1"/>
    <optional>
      <formalparameters/>
    </optional>
    <char text=":" err="err4"/>
    <ident add="type" err="err1"/>
  </functionheading>
  <formalparameters node="parameters">
    <char text="("/>
    <optionalloop text=";">
      <formalparam/>
    </optionalloop>
    <char text=")" err="err7"/>
  </formalparameters>
  <formalparam>
    <optionalswitch>
      <keyword text="VAR" node="varparams"/>
      <keyword text="CONST"/>
    </optionalswitch>
    <varlist/>
  </formalparam>
</language>
)GRAMMAR";

// Walks the bytes and answers false at the first one with its top bit set, so an empty view counts
// as ASCII. It is constexpr so that the static_assert below can run it over the grammar during the
// build: a stray accented letter then stops compilation instead of reaching a script translation.
// The widening in vxPascalGrammar depends on this result. For example, é is the two bytes C3 A9 in
// UTF-8, and widening byte by byte would make two characters, U+00C3 and U+00A9, where decoding
// gives one.
constexpr bool AllAscii(std::string_view s) {
  // The cast in the test matters because plain char is signed on some platforms. There the byte C3
  // reads as -61, and -61 >= 0x80 is false, so without the cast every non-ASCII byte would slip
  // through. As unsigned char it is 195, which is not below 128, and the scan ends with false. The
  // highest byte let through is 7F (127).
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  // Reached only when no byte was turned down. The answer covers the top bit and nothing else:
  // control characters and NUL pass as well, since their codes lie below 0x80. The line feeds
  // between the grammar's elements rely on that. The assertion hands over sizeof(kGrammar) - 1
  // bytes, so it checks exactly the range that the two functions below give out, without the
  // literal's terminating NUL.
  return true;
}
// Every byte is a character of its own, so the text and its UTF-8 bytes are
// the same units.
static_assert(AllAscii({kGrammar, sizeof(kGrammar) - 1}));

}  // namespace

// The length comes from the array size, less one for the terminating NUL, so nothing is measured
// at run time and the NUL never becomes part of the document. The view owns nothing; it points
// into static storage and stays valid for the whole run. Its data() is never null, and the
// registry depends on that: a non-null Carried pointer is how vxGetLanguage and vxGetLanguageText
// tell this entry from one a host registered. Languages() calls this function while building the
// registry, so it must not look up a language itself, which would re-enter that initialiser.
std::string_view vxPascalGrammarBytes() { return {kGrammar, sizeof(kGrammar) - 1}; }

// Gives the same document as vxPascalGrammarBytes in 16-bit units. The iterator-range constructor
// turns each char into one char16_t without decoding, so '<' (3C) becomes 003C and both forms have
// the same number of units. The static is local to the function, so the language guarantees a
// single construction even when several threads arrive together, as they can from vxGetLanguage,
// which holds the registry lock only for reading. One thread builds the string and the others
// wait. If the allocation throws, the static stays unbuilt and the next call tries again.
std::u16string_view vxPascalGrammar() {
  // Widened once, on first request: the translator reads the bytes instead.
  static const std::u16string text(kGrammar, kGrammar + sizeof(kGrammar) - 1);
  // Hands out a view of the static string, not a copy, so repeated calls cost nothing and return
  // the same address. The string is const and never reassigned, which is why readers need no lock
  // once it is built. The view must not be used after static objects are destroyed at program
  // exit. vxGetLanguage makes its own String from it on each call, so no reference count is shared
  // between threads through this text.
  return text;
}

// Only the side effect of the lookup is wanted; the returned text is dropped. The call goes
// through Languages(), whose first use creates the registry with the carried grammar already in
// it, so the name is found even if nothing else has touched the registry. Entries are replaced but
// never removed, so later lookups find it too. Creating further objects registers nothing again
// and leaves the serial as it was, and a grammar that a host has registered under this name stays
// in force. For the carried entry, the first such lookup also builds the widened text in
// vxPascalGrammar. The constructor stores nothing in the object, so the registration does not
// depend on how long the marker lives.
TvxPascal::TvxPascal() { vxGetLanguage(vxPascalScriptName); }

}  // namespace vx
