#!/usr/bin/env python3
"""Writes the benchmark documents as plain HTML, for timing an HTML-to-PDF renderer on the same
invoices and report that velmora-pdf renders.

    html_documents.py DIR [ZOOM] [--upright | --turned]

reads DIR/shop.json, DIR/bill-14.json, DIR/bill-200.json and DIR/report-5000.json (written by
`bench_documents --fixtures DIR`) and writes DIR/invoice-14.html, DIR/invoice-200.html and
DIR/report-5000.html. The pages carry the same texts, in the same fonts and sizes (points), in
the same blocks and tables as the PDF documents: a plain HTML table per table, the browser's own
automatic column widths, and the UPI code as an SVG of the same number of modules. The page
margins are left to the renderer's options. ZOOM (default 1) scales the whole page, for a
renderer that prints CSS sizes smaller or larger than they are.

With --upright or --turned the report sets its own page as the report document does: A4 upright
or turned to landscape, the document's margins with the room of its running header and footer
added (a browser prints neither), and its figures, dates and codes kept on one line, as the
document keeps them; the invoices are left as they are.
"""

import datetime
import html
import json
import sys
from pathlib import Path

# The bills are set in Noto Sans, which has the rupee sign; the report in Liberation Sans.
INVOICE_FONT = "'Noto Sans'"
REPORT_FONT = "'Liberation Sans'"


def esc(value):
    return html.escape("" if value is None else str(value))


def grouped(value):
    """Indian digit grouping with two decimals: 1,23,456.00."""
    negative = value < 0
    whole, frac = f"{abs(value):.2f}".split(".")
    head, tail = whole[:-3], whole[-3:]
    groups = []
    while len(head) > 2:
        groups.insert(0, head[-2:])
        head = head[:-2]
    if head:
        groups.insert(0, head)
    text = ",".join(groups + [tail]) + "." + frac
    return ("-" if negative else "") + text


def rs(value):
    return ("-Rs. " if value < 0 else "Rs. ") + grouped(abs(value))


def nice_date(ymd):
    return datetime.date.fromisoformat(ymd).strftime("%d %b %Y")


ONES = ("Zero One Two Three Four Five Six Seven Eight Nine Ten Eleven Twelve Thirteen Fourteen "
        "Fifteen Sixteen Seventeen Eighteen Nineteen").split()
TENS = "_ _ Twenty Thirty Forty Fifty Sixty Seventy Eighty Ninety".split()


def two(n):
    if n < 20:
        return ONES[n]
    return TENS[n // 10] + ("" if n % 10 == 0 else " " + ONES[n % 10])


def words(amount):
    rupees, paise = int(amount), int(round((amount - int(amount)) * 100))
    parts = []
    for size, name in ((10**7, "Crore"), (10**5, "Lakh"), (1000, "Thousand"), (100, "Hundred")):
        if rupees >= size:
            parts.append(two(rupees // size) + " " + name)
            rupees %= size
    if rupees:
        parts.append(two(rupees))
    text = " ".join(parts) or "Zero"
    if paise:
        text += " and " + two(paise) + " Paise"
    return text


def qr_svg(text, modules=33, size=62):
    """A code of as many modules as the UPI code, drawn as SVG rectangles."""
    seed = sum(ord(c) * (i + 1) for i, c in enumerate(text))
    cell = size / modules
    rects = []
    for y in range(modules):
        for x in range(modules):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            finder = (x < 7 or x >= modules - 7) and y < 7 or x < 7 and y >= modules - 7
            if (seed >> 16) & 1 or finder:
                rects.append(f'<rect x="{x * cell:.2f}" y="{y * cell:.2f}" '
                             f'width="{cell:.2f}" height="{cell:.2f}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}pt" height="{size}pt" '
            f'viewBox="0 0 {size} {size}">{"".join(rects)}</svg>')


ZOOM = 1.0
# The report's page: None (the renderer's), "upright" or "turned".
REPORT_PAGE = None
# The report document's margins (points) and the room its running header (from the second
# page on) and footer take inside them.
MARGINS = (26, 28, 30, 28)
HEADER_ROOM = 25
FOOTER_ROOM = 25


def page(title, style, body, font):
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{esc(title)}</title>
<style>
html {{ zoom: {ZOOM}; }}
body {{ margin: 0; font-family: {font}; font-size: 8.5pt; color: #000; }}
table {{ border-collapse: collapse; width: 100%; }}
thead {{ display: table-header-group; }}
tr {{ page-break-inside: avoid; }}
{style}
</style></head><body>
{body}
</body></html>
"""


def item_name(item):
    p = item.get("product") or {}
    brand = (p.get("brand") or {}).get("name", "")
    name = p.get("name", "")
    extra = " \u00b7 ".join(x for x in (p.get("variant"), p.get("color")) if x)
    title = name if name.lower().startswith(brand.lower()) else f"{brand} {name}".strip()
    return f"{title} ({extra})" if extra else title


def invoice(shop, bill):
    items = bill["items"]
    rows = []
    buckets = {}
    for n, item in enumerate(items, 1):
        imei = item.get("imei") or {}
        imei_text = " / ".join(v for v in (imei.get("imei1"), imei.get("imei2")) if v)
        desc = f'<div class="name">{esc(item_name(item))}</div>'
        if imei_text:
            desc += f'<div class="sub">IMEI: {esc(imei_text)}</div>'
        rows.append(
            f'<tr><td>{n}</td><td>{desc}</td><td class="hsn">{esc(item["hsn"])}</td>'
            f'<td class="r">{item["gst_percent"]}%</td><td class="r">{item["qty"]} pcs</td>'
            f'<td class="r">{grouped(item["rate"])}</td>'
            f'<td class="r b">{grouped(item["total"])}</td></tr>')
        b = buckets.setdefault(item["hsn"], [item["gst_percent"], 0.0, 0.0, 0.0])
        b[1] += item["taxable"]
        b[2] += item["cgst"]
        b[3] += item["sgst"]
    hsn_rows = "".join(
        f'<tr><td>{esc(h)}</td><td class="r">{b[0]}%</td><td class="r">{grouped(b[1])}</td>'
        f'<td class="r">{grouped(b[2])}</td><td class="r">{grouped(b[3])}</td>'
        f'<td class="r">{grouped(b[2] + b[3])}</td></tr>' for h, b in buckets.items())
    c = bill["customer"]
    tax = bill["cgst"] + bill["sgst"]
    style = """
h1 { font-size: 13pt; letter-spacing: 2pt; text-align: center; color: #0A1A44; margin: 0; }
.orig { text-align: right; font-size: 7.5pt; color: #4B5563; }
.box { border: 0.7pt solid #1F2937; padding: 7pt; }
.grid { display: table; width: 100%; border-collapse: collapse; }
.grid > div { display: table-cell; border: 0.7pt solid #1F2937; padding: 7pt; vertical-align: top; }
.shop { font-size: 14pt; font-weight: bold; color: #0A1A44; }
.cap { font-size: 7.5pt; color: #4B5563; }
.kv td { padding: 0 4pt 1pt 0; font-size: 8.5pt; }
.items { border: 0.7pt solid #1F2937; }
.items th { background: #0A1A44; color: #fff; font-weight: normal; text-align: left; }
.items th, .items td { padding: 3.5pt 4pt; border-left: 0.5pt solid #1F2937; vertical-align: top; }
.items .name { font-size: 9pt; font-weight: bold; }
.sub { font-size: 7.5pt; color: #4B5563; }
.hsn { font-size: 7pt; }
.r { text-align: right; }
.b { font-weight: bold; }
.sum td { padding: 1.2pt 0; }
.total { background: #EFF2F8; font-size: 10pt; font-weight: bold; padding: 2pt 4pt; }
.hsnt th { background: #EFF2F8; font-size: 8pt; }
.hsnt th, .hsnt td { border: 0.5pt solid #1F2937; padding: 2.5pt 5pt; font-size: 8pt; }
.foot { text-align: center; font-size: 7pt; color: #4B5563; margin-top: 4pt; }
.mark { position: absolute; top: 380pt; left: 40pt; font-size: 54pt; font-weight: bold;
        color: #0A1A44; opacity: 0.06; }
"""
    body = f"""<div class="sheet">
<div class="mark">{esc(shop["shop_name"].upper())}</div>
<h1>TAX INVOICE</h1><div class="orig">Original for Recipient</div>
<div class="grid"><div style="width:55%">
<div class="shop">{esc(shop["shop_name"].upper())}</div>
<div>{esc(shop["address"])}, {esc(shop["city"])}, {esc(shop["pincode"])}</div>
<div>State: {esc(shop["state_code"])}</div>
<div class="b">GSTIN/UIN: {esc(shop["gstin"])}</div>
<div>Ph: {esc(shop["mobile"])}&nbsp;&nbsp;&nbsp;{esc(shop["email"])}</div>
</div><div><table class="kv">
<tr><td>Invoice No.</td><td class="b">{esc(bill["invoice_no"])}</td></tr>
<tr><td>Dated</td><td>{nice_date(bill["invoice_date"])}</td></tr>
<tr><td>Payment</td><td>Cash</td></tr>
<tr><td>Place of supply</td><td>{esc(c["state_code"])}</td></tr>
</table></div></div>
<div class="box"><div class="cap">Buyer (Bill to)</div>
<div style="font-size:10.5pt" class="b">{esc(c["name"])}</div>
<div>{esc(c["address"])}</div><div>Mobile: {esc(c["mobile"])}</div>
<div>State: {esc(c["state_code"])}</div><div class="b">GSTIN/UIN: {esc(c["gstin"])}</div></div>
<table class="items"><thead><tr><th style="width:18pt">Sl</th><th>Description of Goods</th>
<th style="width:44pt">HSN</th><th class="r" style="width:30pt">GST %</th>
<th class="r" style="width:34pt">Qty</th><th class="r" style="width:52pt">Rate</th>
<th class="r" style="width:60pt">Amount</th></tr></thead><tbody>
{"".join(rows)}
</tbody></table>
<div class="grid"><div style="width:60%"><div class="cap">Amount Chargeable (in words)</div>
<div class="b" style="font-size:9pt">INR {words(bill["total"])} Only</div></div>
<div><table class="sum">
<tr><td>Taxable Value</td><td class="r">{grouped(bill["taxable"])}</td></tr>
<tr><td>CGST</td><td class="r">{grouped(bill["cgst"])}</td></tr>
<tr><td>SGST</td><td class="r">{grouped(bill["sgst"])}</td></tr></table>
<div class="total">TOTAL <span style="float:right">&#8377;{grouped(bill["total"])}</span></div>
<table class="sum"><tr><td>Received</td><td class="r">{grouped(bill["paid"])}</td></tr>
<tr><td class="b">Balance Due</td><td class="r b">{grouped(bill["due"])}</td></tr></table>
</div></div>
<table class="hsnt" style="margin-top:6pt"><thead><tr><th>HSN/SAC</th><th class="r">GST %</th>
<th class="r">Taxable Value</th><th class="r">CGST</th><th class="r">SGST</th>
<th class="r">Total Tax</th></tr></thead><tbody>{hsn_rows}
<tr class="b"><td>Total</td><td></td><td class="r">{grouped(bill["taxable"])}</td>
<td class="r">{grouped(bill["cgst"])}</td><td class="r">{grouped(bill["sgst"])}</td>
<td class="r">{grouped(tax)}</td></tr></tbody></table>
<div style="font-size:8pt">Tax Amount (in words): INR {words(tax)} Only</div>
<div class="grid" style="margin-top:8pt"><div style="width:60%">
<div class="b" style="font-size:8pt">Company's Bank Details</div>
<div style="font-size:8pt">{esc(shop["bank_details"]).replace(chr(10), "<br>")}</div>
<table><tr><td style="width:66pt">{qr_svg(shop["upi_id"] + str(bill["due"]))}</td>
<td style="font-size:8pt"><div class="b">UPI: {esc(shop["upi_id"])}</div>
<div>Scan to pay balance &#8377;{grouped(bill["due"])}</div></td></tr></table>
<div class="b" style="font-size:8pt">Declaration / Terms</div>
<div style="font-size:7.5pt">{esc(shop["invoice_terms"])}</div></div>
<div><div class="b r">for {esc(shop["shop_name"].upper())}</div>
<div style="height:40pt"></div><div class="r" style="font-size:8pt">Authorised Signatory</div>
</div></div>
<div class="foot">This is a computer generated invoice</div>
</div>"""
    return page(bill["invoice_no"], style, body, INVOICE_FONT)


def cell(key, value):
    if value is None:
        return ""
    money = any(w in key for w in ("amount", "total", "taxable", "gst", "paid", "due"))
    if isinstance(value, (int, float)) and money and "gstin" not in key:
        return rs(value)
    if "date" in key:
        return nice_date(value)
    return str(value)


def report(shop, data):
    rows = data["rows"]
    keys = [k for k in rows[0] if k != "id"]
    right = {k for k in keys if isinstance(rows[0][k], (int, float))}
    # Dates and codes, kept on one line as figures are.
    kept = {k for k in keys if "date" in k or k.endswith("_no") or k.endswith("gstin")}
    head = "".join(f'<th class="{"r" if k in right else ""}">'
                   f'{esc(k.replace("_", " ").capitalize())}</th>' for k in keys)
    body = []
    for i, r in enumerate(rows):
        cells = "".join(
            f'<td class="{"r" if k in right else "k" if k in kept else ""}">'
            f'{esc(cell(k, r.get(k)))}</td>' for k in keys)
        body.append(f'<tr class="{"z" if i % 2 else ""}">{cells}</tr>')
    totals = "".join(
        f'<td class="r">{rs(sum(r[k] for r in rows))}</td>' if k in right and k != "status"
        else "<td></td>" for k in keys[1:])
    cards = "".join(
        f'<div class="card"><div class="lab">{esc(f["label"])}</div>'
        f'<div class="val">{esc(rs(f["value"]) if "Bill" not in f["label"] else f["value"])}'
        f'</div></div>' for f in data["summary"])
    modes = data["payment_modes"]
    whole = sum(modes.values())
    mode_rows = "".join(
        f'<tr><td>{esc(k.upper() if k == "upi" else k.capitalize())}</td>'
        f'<td class="r">{v / whole * 100:.1f}%</td><td class="r">{rs(v)}</td></tr>'
        for k, v in modes.items())
    page_rule = ""
    if REPORT_PAGE:
        top, right, bottom, left = MARGINS
        size = "A4 landscape" if REPORT_PAGE == "turned" else "A4"
        page_rule = (f"@page {{ size: {size}; margin: {top + HEADER_ROOM}pt {right}pt "
                     f"{bottom + FOOTER_ROOM}pt {left}pt; }}\n"
                     "td.r, td.k { white-space: nowrap; }\n")
    style = page_rule + """
.banner { background: #0B1F4D; border-radius: 6pt; padding: 13pt 16pt; color: #fff;
          display: table; width: 507pt; }
.banner > div { display: table-cell; vertical-align: middle; }
.shop { font-size: 16pt; font-weight: bold; }
.light { color: #E0E0E0; font-size: 8.5pt; }
.title { font-size: 12pt; font-weight: bold; letter-spacing: 1pt; text-align: right; }
h2 { font-size: 11.5pt; color: #0B1F4D; margin: 16pt 0 6pt 0;
     border-left: 3pt solid #1749D6; padding-left: 6pt; }
.card { display: inline-block; width: 107pt; border: 1pt solid #E3E8F4; border-radius: 5pt;
        padding: 7pt 9pt 8pt 9pt; margin: 0 8pt 8pt 0; vertical-align: top; }
.lab { color: #6B7489; font-size: 8pt; }
.val { color: #0B1F4D; font-size: 11.5pt; font-weight: bold; margin-top: 2pt; }
th { background: #0B1F4D; color: #fff; font-weight: bold; text-align: left; }
th, td { padding: 4pt; border-bottom: 0.5pt solid #E3E8F4; vertical-align: top; }
tr.z td { background: #F6F8FD; }
.r { text-align: right; }
tr.t td { font-weight: bold; }
"""
    addr = f'{shop["address"]}, {shop["city"]}, {shop["state_code"]}, {shop["pincode"]}'
    html_body = f"""<div class="sheet">
<div class="banner"><div><div class="shop">{esc(shop["shop_name"].upper())}</div>
<div class="light">{esc(addr)}</div>
<div class="light">Ph: {esc(shop["mobile"])}&nbsp;&nbsp;&nbsp;GSTIN: {esc(shop["gstin"])}</div></div>
<div><div class="title">SALES REGISTER REPORT</div>
<div class="light" style="text-align:right;margin-top:4pt">01 Nov 2024 to 30 Nov 2024</div></div>
</div>
<h2>Summary</h2><div>{cards}</div>
<h2>Payment modes</h2>
<table><thead><tr><th>Mode</th><th class="r">Share</th><th class="r">Amount</th></tr></thead>
<tbody>{mode_rows}<tr class="t"><td>Total</td><td class="r">100%</td><td class="r">{rs(whole)}</td></tr>
</tbody></table>
<h2>Details ({len(rows)})</h2>
<table><thead><tr>{head}</tr></thead><tbody>
{"".join(body)}
<tr class="t"><td>Total</td>{totals}</tr>
</tbody></table>
</div>"""
    return page("Sales Register report", style, html_body, REPORT_FONT)


def main():
    global ZOOM, REPORT_PAGE
    args = sys.argv[1:]
    for flag in ("--upright", "--turned"):
        if flag in args:
            args.remove(flag)
            REPORT_PAGE = flag[2:]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    folder = Path(args[0])
    if len(args) == 2:
        ZOOM = float(args[1])
    load = lambda name: json.loads((folder / name).read_text(encoding="utf-8"))
    shop = load("shop.json")
    for n in (14, 200):
        (folder / f"invoice-{n}.html").write_text(invoice(shop, load(f"bill-{n}.json")),
                                                   encoding="utf-8")
    (folder / "report-5000.html").write_text(report(shop, load("report-5000.json")),
                                             encoding="utf-8")


if __name__ == "__main__":
    main()
