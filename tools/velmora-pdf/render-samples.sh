#!/usr/bin/env bash
# Renders every sample document as PDF and as PNG pages (80 dpi) into the folder given.
#   tools/velmora-pdf/render-samples.sh OUT_DIR [path/to/velmora-pdf]
set -euo pipefail

out=${1:?usage: render-samples.sh OUT_DIR [velmora-pdf]}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tool=${2:-}
if [ -z "$tool" ]; then
  for candidate in "$root/build/tools/velmora-pdf/velmora-pdf" "$root/build-test/tools/velmora-pdf/velmora-pdf"; do
    if [ -x "$candidate" ]; then tool=$candidate; break; fi
  done
fi
[ -n "$tool" ] && [ -x "$tool" ] || { echo "render-samples.sh: velmora-pdf not built (pass its path)" >&2; exit 2; }
command -v pdftoppm >/dev/null || { echo "render-samples.sh: pdftoppm (poppler-utils) is needed" >&2; exit 2; }

s=$here/samples
mkdir -p "$out"
common=(--shop "$s/shop.json" --meta "$s/meta.json")

"$tool" invoice --bill "$s/bill-a4.json" "${common[@]}" --logo "$s/logo.svg" -o "$out/invoice-a4.pdf"
"$tool" invoice --bill "$s/bill-multipage.json" "${common[@]}" --logo "$s/logo.svg" -o "$out/invoice-multipage.pdf"
"$tool" invoice --bill "$s/bill-thermal.json" "${common[@]}" --logo "$s/logo.svg" --thermal -o "$out/receipt-thermal.pdf"
"$tool" report --data "$s/report-sales.json" "${common[@]}" --title "Sales Register" \
  --from 2024-11-01 --to 2024-11-30 -o "$out/report-sales.pdf"
"$tool" report --data "$s/report-gst.json" "${common[@]}" --title "GST Summary" \
  --from 2024-11-01 --to 2024-11-30 -o "$out/report-gst.pdf"

for pdf in "$out"/*.pdf; do
  pdftoppm -png -r 80 "$pdf" "${pdf%.pdf}"
done
ls "$out"
