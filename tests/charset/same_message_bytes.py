#!/usr/bin/env python3
"""The shipped build (the configured compiler) and the fuzz build (clang) compile every message of
the engine to the same bytes, and those bytes are CP932.

Every plain non-ASCII literal of src/ goes into one probe program, which is compiled through
scripts/cp932_literals.py with each compiler (as both builds compile the engine) and prints the
bytes of each literal. The two outputs must agree with each other and with the bytes worked out
here from the literals' text.

  same_message_bytes.py SOURCE_DIR WORK_DIR SHIPPED_CXX CLANG_CXX
"""
import itertools
import os
import subprocess
import sys

source_dir, work, shipped, clang = sys.argv[1:5]
sys.path.insert(0, os.path.join(source_dir, "scripts"))
import cp932_literals  # noqa: E402

launcher = os.path.join(source_dir, "scripts", "cp932_literals.py")
os.makedirs(work, exist_ok=True)

# The literals as written, with the bytes each must become.
messages = []
for folder, _, files in sorted(os.walk(os.path.join(source_dir, "src"))):
    for name in sorted(files):
        if not name.endswith(".cpp"):
            continue
        text = cp932_literals.read_source(os.path.join(folder, name))
        for start, end, prefix, quote in cp932_literals.literals(text):
            body = text[start:end]
            if quote != '"' or prefix or body.isascii():
                continue
            messages.append(body)
messages = sorted(set(messages))
if len(messages) < 100:
    sys.exit(f"only {len(messages)} messages found in {source_dir}/src")

probe = os.path.join(work, "probe.cpp")
with open(probe, "w", encoding="utf-8") as f:
    f.write("#include <cstdio>\n#include <cstring>\nstatic const char* const kMessages[] = {\n")
    for body in messages:
        f.write(f'    "{body}",\n')
    f.write("};\nint main() {\n  for (const char* m : kMessages) {\n"
            "    for (size_t i = 0; i < std::strlen(m); ++i) std::printf(\"%02x\", static_cast<unsigned char>(m[i]));\n"
            "    std::printf(\"\\n\");\n  }\n}\n")


def bytes_from(compiler, tag):
    obj, exe = os.path.join(work, f"probe_{tag}.o"), os.path.join(work, f"probe_{tag}")
    subprocess.run([sys.executable, launcher, "compile", work, os.path.join(work, f"cp932_{tag}"), "--", compiler,
                    "-std=c++20", "-c", probe, "-o", obj], check=True)
    subprocess.run([compiler, obj, "-o", exe], check=True)
    return subprocess.run([exe], check=True, capture_output=True, text=True).stdout.split()


# What the text means, worked out apart from the converter: its escapes read as C reads them, its
# Japanese through iconv's CP932 (the mapping GCC's -fexec-charset=CP932 used).
def expected(body):
    out = b""
    for ascii_run, chars in itertools.groupby(body, key=lambda ch: ord(ch) < 0x80):
        run = "".join(chars)
        if ascii_run:
            out += run.encode("ascii").decode("unicode_escape").encode("latin-1")
        else:
            out += subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=run.encode("utf-8"), check=True,
                                  capture_output=True).stdout
    return out.hex()


want = [expected(b) for b in messages]
shipped_bytes = bytes_from(shipped, "shipped")
clang_bytes = bytes_from(clang, "clang")
failures = 0
for body, w, s, c in zip(messages, want, shipped_bytes, clang_bytes):
    if not (w == s == c):
        failures += 1
        print(f'"{body}": expected {w}, shipped build {s}, clang build {c}')
if len(shipped_bytes) != len(messages) or len(clang_bytes) != len(messages):
    sys.exit("a probe printed the wrong number of lines")
print(f"{len(messages)} messages, {failures} differ")
sys.exit(1 if failures else 0)
