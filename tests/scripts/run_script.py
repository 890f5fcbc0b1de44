#!/usr/bin/env python3
"""Runs one script test through `vexlang run` and checks it against the
expectations written in the script itself.

Expectations are comments that stand beside the code:

    ShowMessage(1 + 2);   // expect: 3
    x := 1 div 0;         // expect runtime error: 4:3: Division by zero
    y := ;                // expect error: 5:8: Expression expected
    uses 'bad.pas';       // expect error in bad.pas: 3:14: ')' expected

`expect:` lines give standard output, one line each, in order (the rest of the
comment after "expect: " is the whole line, so trailing blanks count; an
`expect:` with nothing after it is an empty line). A script with `expect error`
must fail to compile (exit status 1) with exactly that diagnostic on standard
error and nothing on standard output; with `expect runtime error` it must stop
with exit status 2, that diagnostic, and the output expected before it. The
position may be left out for errors that have none. Otherwise the script must
succeed (exit status 0) with nothing on standard error. A script without any
expectation is a mistake of the test, not a pass.

The script runs in its own folder under its bare file name, so the names in
diagnostics are stable; every run has a time limit and never hangs the suite.
"""
import argparse
import os
import re
import subprocess
import sys

EXPECT = re.compile(r"//\s*expect(?:\s+(runtime error|error)(?:\s+in\s+(\S+))?)?:(?: (.*))?$")


def expectations(path):
    out, diag = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = EXPECT.search(line.rstrip("\r\n"))
            if not m:
                continue
            kind, unit, text = m.group(1), m.group(2), m.group(3) or ""
            if kind is None:
                out.append(text)
            elif diag is not None:
                raise SystemExit(f"{path}: more than one error expectation")
            else:
                diag = (kind, unit, text)
    return out, diag


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--vexlang", required=True)
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--include", action="append", default=[])
    ap.add_argument("script")
    a = ap.parse_args()

    folder, name = os.path.split(os.path.abspath(a.script))
    out, diag = expectations(a.script)
    if not out and diag is None:
        print(f"{a.script}: no expectations in the script", file=sys.stderr)
        return 1

    cmd = [a.vexlang, "run"]
    for d in a.include:  # relative to the script, so messages do not name this machine's folders
        cmd += ["-I", os.path.relpath(os.path.abspath(d), folder)]
    cmd.append(name)
    env = dict(os.environ, LC_ALL="C.UTF-8")
    try:
        p = subprocess.run(cmd, cwd=folder, capture_output=True, timeout=a.timeout, env=env)
    except subprocess.TimeoutExpired:
        print(f"{name}: no result within {a.timeout:g} s", file=sys.stderr)
        return 1

    got_out = p.stdout.decode("utf-8", "replace")
    got_err = p.stderr.decode("utf-8", "replace")
    want_out = "".join(line + "\n" for line in out)
    want_rc, want_err = 0, ""
    if diag:
        kind, unit, text = diag
        want_rc = 1 if kind == "error" else 2
        pos_msg = re.match(r"(\d+:\d+|\*): (.*)$", text)
        where = f"{unit or name}:{pos_msg.group(1)}" if pos_msg else (unit or name)
        msg = pos_msg.group(2) if pos_msg else text
        want_err = f"{where}: {kind}: {msg}\n"

    failures = []
    if p.returncode != want_rc:
        failures.append(f"exit status {p.returncode}, expected {want_rc}")
    if got_out != want_out:
        failures.append(diff("standard output", want_out, got_out))
    if diag and diag[2].startswith("*: "):  # any position
        want_re = re.escape(want_err).replace(re.escape(":*:"), r":\d+:\d+:", 1)
        if re.fullmatch(want_re, got_err):
            want_err = got_err
    if got_err != want_err:
        failures.append(diff("standard error", want_err, got_err))
    if failures:
        print(f"{a.script}:", file=sys.stderr)
        for f in failures:
            print(f, file=sys.stderr)
        return 1
    return 0


def diff(what, want, got):
    w, g = want.splitlines(), got.splitlines()
    lines = [f"{what} differs ({len(w)} lines expected, {len(g)} got):"]
    shown = 0
    for i in range(max(len(w), len(g))):
        wi = w[i] if i < len(w) else "<none>"
        gi = g[i] if i < len(g) else "<none>"
        if wi != gi and shown < 12:
            lines.append(f"  line {i + 1}: expected {wi!r}, got {gi!r}")
            shown += 1
    return "\n".join(lines)


if __name__ == "__main__":
    sys.exit(main())
