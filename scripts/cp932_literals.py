#!/usr/bin/env python3
"""Narrow string literals in our sources are written in UTF-8 and stored as CP932 (Shift-JIS).

No compiler does this alike (GCC's -fexec-charset goes through iconv, clang has no such switch),
so every build does it the same way here, before the compiler sees a source file: each plain
narrow literal ("..." or '...', no prefix) that holds non-ASCII text has those characters
replaced by octal escapes of their CP932 bytes. u8"", u"", U"", L"" and raw literals are left
as they are, and so are comments. The converted copy starts with a #line naming the source file,
so diagnostics, __FILE__ and debug information point at the source as written.

  cp932_literals.py compile ROOT OUTDIR -- COMPILER ARGS...
      The build's compiler launcher (CMAKE_CXX_COMPILER_LAUNCHER): converts the source file of
      the command when it lies under ROOT and needs converting, then runs the compiler on the copy.
  cp932_literals.py convert IN OUT       one file (for tests)
  cp932_literals.py lint PATHS...        refuses what the launcher cannot convert: a header with
      a non-ASCII narrow literal (headers are read by the compiler itself), and in src/platform,
      which speaks UTF-8 to the OS, a plain non-ASCII literal (write u8"..." there).

The characters come out as Windows stores them: where CP932 has a character twice, the NEC
selection of IBM extensions (0xED, 0xEE) is never used, its IBM extension code (0xFA40 onwards) is.
"""
import os
import sys

_IDENT = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
_PREFIXES = {"u8", "u", "U", "L"}


def _ibm_preferred():
    table = {}
    for lead in range(0xFA, 0xFD):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            code = bytes([lead, trail])
            try:
                table[code.decode("cp932")] = code
            except UnicodeDecodeError:
                pass
    return table


_IBM = _ibm_preferred()


class LiteralError(Exception):
    pass


def encode_char(ch, where):
    try:
        code = ch.encode("cp932")
    except UnicodeEncodeError:
        raise LiteralError(f"{where}: {ch!r} (U+{ord(ch):04X}) has no Shift-JIS code") from None
    # Never the NEC selection of IBM extensions (0xED, 0xEE): the IBM extension's code instead.
    return _IBM.get(ch, code) if code[0] in (0xED, 0xEE) else code


def literals(text):
    """Yields (start, end, prefix, quote) of every string and character literal's body (the text
    between the quotes), skipping comments, raw literals' insides and digit separators."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            continue
        if c.isdigit() and (i == 0 or text[i - 1] not in _IDENT):
            # A pp-number: digit separators (1'000) are no character literals.
            j = i + 1
            while j < n and (text[j] in _IDENT or text[j] in ".'" or
                             (text[j] in "+-" and text[j - 1] in "eEpP")):
                j += 1
            i = j
            continue
        if c in _IDENT:
            j = i
            while j < n and text[j] in _IDENT:
                j += 1
            word = text[i:j]
            if j < n and text[j] == '"' and word.endswith("R") and word[:-1] in _PREFIXES | {""}:
                # A raw literal: R"delim( ... )delim"; nothing inside is escaped.
                open_paren = text.find("(", j)
                delim = text[j + 1:open_paren]
                close = text.find(")" + delim + '"', open_paren)
                if close < 0:
                    raise LiteralError("unterminated raw string literal")
                yield open_paren + 1, close, word, "R"
                i = close + len(delim) + 2
                continue
            if j < n and text[j] in "\"'" and word in _PREFIXES:
                i = j
                prefix = word
            else:
                i = j
                continue
        else:
            prefix = ""
        c = text[i] if i < n else ""
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == "\\":
                    j += 1
                elif text[j] == "\n":
                    break  # not a literal after all (an apostrophe in a #error, say)
                j += 1
            yield i + 1, j, prefix, c
            i = j + 1
            continue
        i += 1


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def convert(text, name):
    """The text with every plain narrow non-ASCII literal stored as CP932 escapes, or None when
    nothing needs converting."""
    out, last, changed = [], 0, False
    for start, end, prefix, quote in literals(text):
        body = text[start:end]
        if prefix or quote == "R" or body.isascii():
            continue
        escaped = []
        for ch in body:
            if ord(ch) < 0x80:
                escaped.append(ch)
            else:
                # Octal escapes end after three digits, so a digit after one stays a digit.
                escaped.extend(f"\\{b:03o}" for b in encode_char(ch, f"{name}:{line_of(text, start)}"))
        out.append(text[last:start])
        out.append("".join(escaped))
        last, changed = end, True
    if not changed:
        return None
    out.append(text[last:])
    path = os.path.abspath(name).replace("\\", "\\\\").replace('"', '\\"')
    return f'#line 1 "{path}"\n' + "".join(out)


def read_source(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def compile_command(root, outdir, command):
    args = list(command)
    if "-c" in args:
        k = args.index("-c") + 1
        source = os.path.abspath(args[k]) if k < len(args) else ""
        root = os.path.abspath(root)
        if source.startswith(root + os.sep) and source.endswith((".cpp", ".cc", ".cxx")):
            try:
                converted = convert(read_source(source), source)
            except (LiteralError, UnicodeDecodeError) as e:
                sys.stderr.write(f"{source}: {e}\n")
                return 1
            if converted is not None:
                copy = os.path.join(os.path.abspath(outdir), os.path.relpath(source, root))
                os.makedirs(os.path.dirname(copy), exist_ok=True)
                old = None
                if os.path.exists(copy):
                    with open(copy, encoding="utf-8") as f:
                        old = f.read()
                if old != converted:
                    with open(copy, "w", encoding="utf-8") as f:
                        f.write(converted)
                # Quoted includes are looked for beside the source file first, as the compiler
                # would for the file itself.
                args[k:k + 1] = [copy]
                args[1:1] = ["-iquote", os.path.dirname(source)]
    os.execvp(args[0], args)


def lint(paths):
    problems = []
    for top in paths:
        for folder, _, files in os.walk(top):
            for f in sorted(files):
                path = os.path.join(folder, f)
                is_header = f.endswith((".h", ".hpp"))
                in_platform = "src/platform" in path.replace("\\", "/")
                if not (is_header or (in_platform and f.endswith(".cpp"))):
                    continue
                text = read_source(path)
                for start, end, prefix, quote in literals(text):
                    body = text[start:end]
                    if prefix or quote == "R" or body.isascii():
                        continue
                    where = f"{path}:{line_of(text, start)}"
                    if in_platform:
                        problems.append(f"{where}: a plain non-ASCII literal in the platform layer "
                                        "(write u8\"...\" for UTF-8 text)")
                    else:
                        problems.append(f"{where}: a non-ASCII narrow literal in a header "
                                        "(move it to a source file, where it is stored as CP932)")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    if len(argv) >= 4 and argv[0] == "compile" and argv[3] == "--":
        return compile_command(argv[1], argv[2], argv[4:])
    if len(argv) == 3 and argv[0] == "convert":
        text = read_source(argv[1])
        converted = convert(text, argv[1])
        with open(argv[2], "w", encoding="utf-8") as f:
            f.write(text if converted is None else converted)
        return 0
    if argv and argv[0] == "lint":
        return lint(argv[1:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except LiteralError as e:
        sys.stderr.write(f"{e}\n")
        sys.exit(1)
