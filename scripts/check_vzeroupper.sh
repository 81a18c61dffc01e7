#!/bin/sh
# Every function of the binary that uses 256- or 512-bit registers must clear their upper halves
# (vzeroupper) before it returns or calls out: left in use, they slow down every instruction of
# the older SSE encoding that runs next, in our code or in a library's. Helpers that take or give
# vector values (`Dv` in their names) hand them over in those registers and are left out.
# Usage: check_vzeroupper.sh BINARY    (exit 77, skipped, without objdump)
set -eu
bin=$1
command -v objdump >/dev/null 2>&1 || { echo "objdump not found: skipped"; exit 77; }
missing=$(objdump -d --no-show-raw-insn "$bin" | awk '
  /^[0-9a-f]+ <.*>:$/ { fn = $2 }
  /%[yz]mm/ { wide[fn] = 1 }
  /vzeroupper/ { cleared[fn] = 1 }
  END { for (f in wide) if (!(f in cleared) && f !~ /Dv[0-9]/) print f }')
if [ -n "$missing" ]; then
  echo "functions that leave the upper register halves in use (add _mm256_zeroupper()):"
  echo "$missing"
  exit 1
fi
