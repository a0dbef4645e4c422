#!/usr/bin/env bash
# Times velmora-pdf against wkhtmltopdf on the same documents, whole processes (start-up
# included), and counts the pages each makes. wkhtmltopdf is only a yardstick: install it
# (apt-get install wkhtmltopdf) to run this; nothing in the build or the tests needs it.
#
#   tests/bench/compare_wkhtmltopdf.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is a plain (not sanitized) build with bench_documents and velmora-pdf. The HTML is
# written by html_documents.py from the same JSON that velmora-pdf reads. wkhtmltopdf built on
# an unpatched Qt prints CSS sizes at 0.742 of their size and ignores --zoom, so the pages carry
# a CSS zoom that gives its text the size velmora-pdf's text has; its margins are the documents'
# margins (the report's also hold the room its running header and footer take).
set -euo pipefail

build=${1:?usage: compare_wkhtmltopdf.sh BUILD_DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
command -v wkhtmltopdf >/dev/null || { echo "wkhtmltopdf is not installed" >&2; exit 2; }
command -v pdfinfo >/dev/null || { echo "pdfinfo (poppler-utils) is needed" >&2; exit 2; }
tool=$build/tools/velmora-pdf/velmora-pdf
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen

"$build/tests/bench/bench_documents" --fixtures "$dir" 2>/dev/null
python3 "$here/html_documents.py" "$dir" "${ZOOM:-1.3474}"

# The median wall time of a command over the runs, in milliseconds.
median_ms() {
  local times=() i start end
  "$@" >/dev/null 2>&1 # one run to warm the caches
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p"
}
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

compare() { # name | velmora-pdf args | wkhtmltopdf args
  local name=$1 ours_args=$2 wk_args=$3 ours wk
  # shellcheck disable=SC2086
  ours=$(median_ms "$tool" $ours_args -o "$dir/ours.pdf")
  # shellcheck disable=SC2086
  wk=$(median_ms wkhtmltopdf -q $wk_args "$dir/wk.pdf")
  printf '%-22s velmora-pdf %5d ms %4d pages   wkhtmltopdf %5d ms %4d pages   %.1fx faster, %.2fx the pages\n' \
    "$name" "$ours" "$(pages "$dir/ours.pdf")" "$wk" "$(pages "$dir/wk.pdf")" \
    "$(echo "$wk / $ours" | bc -l)" "$(echo "$(pages "$dir/ours.pdf") / $(pages "$dir/wk.pdf")" | bc -l)"
}

invoice_margins="-s A4 -T 22pt -B 24pt -L 24pt -R 24pt"
compare "A4 invoice, 14 lines" "invoice --bill $dir/bill-14.json --shop $dir/shop.json" \
  "$invoice_margins $dir/invoice-14.html"
compare "A4 invoice, 200 lines" "invoice --bill $dir/bill-200.json --shop $dir/shop.json" \
  "$invoice_margins $dir/invoice-200.html"
compare "Report, 5,000 rows" \
  "report --data $dir/report-5000.json --shop $dir/shop.json --title Sales --from 2024-11-01 --to 2024-11-30" \
  "-s A4 -T 51pt -B 55pt -L 28pt -R 28pt $dir/report-5000.html"
