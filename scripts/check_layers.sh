#!/usr/bin/env bash
# Fails when SDL, ImGui, FFmpeg or OS headers appear outside src/platform.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|imgui|windows\.h|unistd\.h|dlfcn\.h|sys/|fontconfig|ft2build|iconv\.h|fcntl\.h|dirent\.h|spawn\.h|pthread\.h|signal\.h|libav|libsw)'
if hits=$(grep -rnE "$pattern" src --include='*.h' --include='*.cpp' | grep -v '^src/platform/'); then
  echo "Platform headers outside src/platform:" >&2
  echo "$hits" >&2
  exit 1
fi
