#!/usr/bin/env bash
# Renders the Markdown documents under docs/ to HTML with pandoc, one page each, with a table of
# contents and one shared stylesheet: docs/X.md becomes OUT/X.html, links between the documents
# point at the pages, and the manual's pictures and tutorial game are copied beside its pages.
#   scripts/make_docs.sh [OUT_DIR]      (default: build/docs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/docs}"
command -v pandoc >/dev/null || { echo "make_docs: pandoc is not installed (scripts/packages.txt lists it)" >&2; exit 1; }
mkdir -p "$out"
cp "$root/docs/style.css" "$out/style.css"
cd "$root/docs"
count=0
while IFS= read -r -d '' page; do
  rel="${page#./}"
  dir="$(dirname "$rel")"
  up=""
  [ "$dir" = "." ] || up="$(echo "$dir" | sed 's|[^/]*|..|g')/"
  title="$(grep -m1 '^# ' "$rel" | sed 's/^# //; s/`//g')"
  [ -n "$title" ] || title="$(basename "$rel" .md)"
  mkdir -p "$out/$dir"
  pandoc --from gfm --to html5 --standalone --toc --toc-depth=3 --fail-if-warnings \
    --lua-filter "$root/scripts/docs_links.lua" --css "${up}style.css" \
    --metadata title="$title" --metadata lang=en --variable pagetitle="$title — Talemill" \
    --shift-heading-level-by=0 --output "$out/${rel%.md}.html" "$rel"
  count=$((count + 1))
done < <(find . -name '*.md' -not -path './manual/tutorial-game/*' -print0 | sort -z)
for folder in manual/tutorial-game manual/images; do
  rm -rf "${out:?}/$folder"
  cp -r "$root/docs/$folder" "$out/$folder"
done
echo "make_docs: $count pages in $out"
