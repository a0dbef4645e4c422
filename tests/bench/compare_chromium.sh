#!/usr/bin/env bash
# Counts the pages of the 5,000-row sales register as velmora-pdf lays it out and as headless
# Chromium prints the same table at the same type size, on the same page: A4 upright or turned,
# whichever the document chose, with the document's margins and the room of its running header
# and footer, and its figures, dates and codes on one line (html_documents.py --upright or
# --turned). Chromium is only a yardstick: install it, with the report's face for it to set the
# table in (apt-get install chromium fonts-liberation2), to run this; nothing in the build or
# the tests needs either.
#
#   tests/bench/compare_chromium.sh BUILD_DIR
#
# BUILD_DIR is a plain (not sanitized) build with bench_documents and velmora-pdf.
set -euo pipefail

build=${1:?usage: compare_chromium.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
command -v chromium >/dev/null || { echo "chromium is not installed" >&2; exit 2; }
command -v pdfinfo >/dev/null || { echo "pdfinfo (poppler-utils) is needed" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen

"$build/tests/bench/bench_documents" --fixtures "$dir" 2>/dev/null
"$build/tools/velmora-pdf/velmora-pdf" report --data "$dir/report-5000.json" \
  --shop "$dir/shop.json" --title "Sales Register" --from 2024-11-01 --to 2024-11-30 \
  -o "$dir/ours.pdf" 2>/dev/null
size=$(pdfinfo "$dir/ours.pdf" | awk '/^Page size:/ { print $3, $5 }')
read -r width height <<<"$size"
page=--upright
if awk -v w="$width" -v h="$height" 'BEGIN { exit !(w > h) }'; then page=--turned; fi
python3 "$here/html_documents.py" "$dir" 1 "$page"

start=$(date +%s%N)
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$dir/profile" --no-pdf-header-footer --print-to-pdf="$dir/chromium.pdf" \
  "file://$dir/report-5000.html" >/dev/null 2>&1
end=$(date +%s%N)

pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
ours=$(pages "$dir/ours.pdf")
theirs=$(pages "$dir/chromium.pdf")
printf 'Report, 5,000 rows (%s): velmora-pdf %d pages, Chromium %d pages (%d ms)\n' \
  "${page#--}" "$ours" "$theirs" "$(((end - start) / 1000000))"
[ "$ours" -le "$theirs" ]
