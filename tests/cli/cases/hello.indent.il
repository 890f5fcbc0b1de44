<?xml version="1.0"?>
<program>
  <var pos="2:5">
    <ident text="total" pos="2:10"/>
    <type text="Integer" pos="2:19"/>
    <init pos="2:20">
      <expr pos="2:22" pos1="2:23">
        <number text="0" pos="2:23"/>
      </expr>
    </init>
  </var>
  <function pos="4:1">
    <name text="Square" pos="4:16"/>
    <parameters pos="4:16">
      <var pos="4:17">
        <ident text="x" pos="4:18"/>
        <type text="Integer" pos="4:27"/>
      </var>
    </parameters>
    <type text="Integer" pos="4:37"/>
    <compoundstmt pos="5:1">
      <assignstmt pos="6:3">
        <dsgn pos="6:3">
          <node text="Result" pos="6:9"/>
        </dsgn>
        <expr pos="6:13" pos1="6:18">
          <dsgn pos="6:13">
            <node text="x" pos="6:14"/>
          </dsgn>
          <op text="*" pos="6:16"/>
          <dsgn pos="6:17">
            <node text="x" pos="6:18"/>
          </dsgn>
        </expr>
      </assignstmt>
    </compoundstmt>
  </function>
  <var pos="9:5">
    <ident text="i" pos="9:6"/>
    <type text="Integer" pos="9:15"/>
  </var>
  <compoundstmt pos="10:1">
    <forstmt pos="11:3">
      <ident text="i" pos="11:8"/>
      <expr pos="11:12" pos1="11:13">
        <number text="1" pos="11:13"/>
      </expr>
      <expr pos="11:17" pos1="11:18">
        <number text="3" pos="11:18"/>
      </expr>
      <assignstmt pos="12:5">
        <dsgn pos="12:5">
          <node text="total" pos="12:10"/>
        </dsgn>
        <expr pos="12:14" pos1="12:31">
          <dsgn pos="12:14">
            <node text="total" pos="12:19"/>
          </dsgn>
          <op text="+" pos="12:21"/>
          <dsgn pos="12:22">
            <node text="Square" pos="12:28"/>
            <expr pos="12:29" pos1="12:30">
              <dsgn pos="12:29">
                <node text="i" pos="12:30"/>
              </dsgn>
            </expr>
          </dsgn>
        </expr>
      </assignstmt>
    </forstmt>
    <callstmt pos="13:3">
      <dsgn pos="13:3">
        <node text="ShowMessage" pos="13:14"/>
        <expr pos="13:15" pos1="13:43">
          <string text="'total = '" pos="13:25"/>
          <op text="+" pos="13:27"/>
          <dsgn pos="13:28">
            <node text="IntToStr" pos="13:36"/>
            <expr pos="13:37" pos1="13:42">
              <dsgn pos="13:37">
                <node text="total" pos="13:42"/>
              </dsgn>
            </expr>
          </dsgn>
        </expr>
      </dsgn>
    </callstmt>
  </compoundstmt>
  <types/>
</program>
