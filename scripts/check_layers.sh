#!/usr/bin/env bash
# The layering check (CI runs it with every test run):
#  1. SDL, ImGui, FFmpeg and OS headers appear only in src/platform.
#  2. Outside src/platform, only the platform's interface headers are included.
#  3. Each folder of src/ includes only the folders the matrix below allows: core at the bottom,
#     the subsystems above it, the shell on top. A new upward or sideways include fails here;
#     a call that must go that way is a hook (upward, to the shell) or a registration (sideways).
#  4. tools/ never reaches into src/shell.
#  5. Narrow literals the build cannot store as CP932: none in headers, no plain non-ASCII ones in
#     src/platform (scripts/cp932_literals.py lint).
set -euo pipefail
cd "$(dirname "$0")/.."
failed=0
fail() {
  echo "$1" >&2
  shift
  printf '%s\n' "$@" >&2
  failed=1
}

# 1. OS headers.
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|imgui|windows\.h|unistd\.h|dlfcn\.h|sys/|fontconfig|ft2build|iconv\.h|fcntl\.h|dirent\.h|spawn\.h|pthread\.h|signal\.h|libav|libsw)'
if hits=$(grep -rnE "$pattern" src --include='*.h' --include='*.cpp' | grep -v '^src/platform/'); then
  fail "Platform headers outside src/platform:" "$hits"
fi

# 2. The platform's interface: what engine code may include of src/platform. The back ends
#    (SDL window, ImGui, headless timeline and frames, font engine) stay behind it.
platform_interface='platform|files|process|cp932|json|dynlib|font|font_list|instance_lock|audio_decode|audio_output|picture_decode|movie_decode|leftovers'
if hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*"platform/' src tools --include='*.h' --include='*.cpp' |
          grep -v '^src/platform/' | grep -vE "\"platform/(${platform_interface})\.h\""); then
  fail "Platform back-end headers outside src/platform (use the interface, or add a header that is part of it to platform_interface in scripts/check_layers.sh):" "$hits"
fi

# 3. The folder matrix: each folder and the folders it may include (itself included).
#    Read a line as "FOLDER may include ...". Folders on one row do not include each other
#    unless listed: graphics and sound, for instance, know nothing of each other.
declare -A may_include=(
  [core]="core"
  [platform]="platform core"
  [script]="script core platform"
  [archive]="archive core platform script"
  [graphics]="graphics core platform script archive"
  [sound]="sound core platform script archive"
  [text]="text core platform script archive graphics sound"
  [input]="input core platform script archive graphics sound text"
  [system]="system core platform script archive graphics sound text input"
  [plugin]="plugin core platform script archive graphics sound text input system"
  [shell]="shell core platform script archive graphics sound text input system plugin"
)
hits=""
while IFS= read -r line; do
  file=${line%%:*}
  from=${file#src/}
  from=${from%%/*}
  [[ "$line" =~ include[[:space:]]*\"([a-z_0-9]+)/ ]] || continue
  to=${BASH_REMATCH[1]}
  [[ -n "${may_include[$to]:-}" ]] || continue  # not a folder of src/
  allowed=${may_include[$from]:-}
  [[ " $allowed " == *" $to "* ]] && continue
  # EngineState gathers every subsystem's record: core/engine_state.h alone may include the
  # records' headers (src/<sub>/<sub>_state.h), which include only core and other records.
  if [[ "$file" == src/core/engine_state.h && "$line" =~ \"[a-z]+/[a-z]+_state\.h\" ]]; then continue; fi
  hits+="$line ($from may not include $to)"$'\n'
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_0-9]+/' src --include='*.h' --include='*.cpp')
if [[ -n "$hits" ]]; then
  fail "Includes against the folder matrix in scripts/check_layers.sh:" "${hits%$'\n'}"
fi

# 4. Tools link the engine's libraries but not the shell.
if hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*"shell/' tools --include='*.h' --include='*.cpp'); then
  fail "Tools include the shell:" "$hits"
fi

# 5. Literals.
if ! python3 scripts/cp932_literals.py lint src tests bench fuzz tools; then
  fail "Literals the build cannot store as CP932 (see above)."
fi

exit $failed
