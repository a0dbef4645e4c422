/*
 * Lays out the flowing A4 invoice as a list of blocks for the document to paginate. body stacks
 * the title, header row, buyer box, item table, totals row, optional GST summary and closing box,
 * each built from an InvoiceValues. Blocks that may start a page get a second variant in
 * atPageTop, drawn with its top edge closed. Every block that must not be split carries a tooTall
 * message made by cannotBeMade. closingBox measures itself in the given context against the page
 * from setup to word that message, and background returns a painter callback that draws a faint,
 * rotated watermark of the logo and shop name.
 */
#include "invoice/multi_page.h"

#include "base/format.h"
#include "doc/build.h"
#include "doc/column.h"
#include "doc/picture.h"
#include "doc/qr.h"
#include "doc/row.h"
#include "doc/table.h"
#include "doc/text.h"
#include "invoice/a4_parts.h"
#include "invoice/invoice_pdf.h"
#include "session/meta.h"

#include <QPainter>
#include <cmath>

namespace invoice::multiPage {

using namespace doc;
using namespace invoice::a4;

namespace {

// Slate draws the rules, mpGrey the small captions, and mpNavy the titles, the shop name and the
// item table's header fill.
const QColor slate{0x1F, 0x29, 0x37};
const QColor mpGrey{0x4B, 0x55, 0x63};
const QColor mpNavy{0x0A, 0x1A, 0x44};

// Printed under Declaration / Terms when the shop has no invoice terms of its own.
const QString declaration = QStringLiteral(
    "We declare that this invoice shows the actual price of the goods described and that all "
    "particulars are true and correct.");

// What the user is told when a box does not fit a page: the bill is not made, and which of
// the texts it holds is too long, with where that text is edited.
QString cannotBeMade(const QString &why)
{
    return QStringLiteral("The bill cannot be made: ") + why;
}

Ptr headerRow(const InvoiceValues &v)
{
    // The shop column holds only the lines that have values, except the contact line, which is
    // always added and joins phone and email with three spaces.
    std::vector<Ptr> shop{text(v.shopName.toUpper(), style(14, true, mpNavy))};
    if (!v.shopAddress.isEmpty())
        shop.push_back(text(v.shopAddress, style(8.5)));
    if (!v.shopState.isEmpty())
        shop.push_back(text(QStringLiteral("State: ") + v.shopState, style(8.5)));
    if (v.gstRegistered)
        shop.push_back(text(QStringLiteral("GSTIN/UIN: ") + common::str(v.settings, "gstin"),
                            style(8.5, true)));
    QStringList contact;
    if (const QString m = common::str(v.settings, "mobile"); !m.isEmpty())
        contact << QStringLiteral("Ph: ") + m;
    if (const QString e = common::str(v.settings, "email"); !e.isEmpty())
        contact << e;
    shop.push_back(text(contact.join(QStringLiteral("   ")), style(8.5)));
    std::vector<Row::Item> shopItems;
    // The logo, when there is one, takes a fixed 48-wide slot beside the shop texts, which take
    // the rest.
    if (!v.logo.isNull())
        shopItems.push_back(Row::fixed(picture(v.logo, 48, 48), 48));
    shopItems.push_back(Row::flex(column(shop, 1)));
    Ptr shopBox = box(row(std::move(shopItems), Row::Cross::Top, 8), true, true, true, true, 7);

    std::vector<Ptr> inv{
        kv(QStringLiteral("Invoice No."), common::str(v.bill, "invoice_no"), true),
        kv(QStringLiteral("Dated"), common::niceDate(common::str(v.bill, "invoice_date"))),
        kv(QStringLiteral("Payment"), v.paymentLabel)};
    // The reference line appears only when the bill has one, and place of supply always closes the
    // list.
    if (const QString ref = common::str(v.bill, "reference"); !ref.isEmpty())
        inv.push_back(kv(QStringLiteral("Reference"), ref));
    inv.push_back(kv(QStringLiteral("Place of supply"), v.placeOfSupply()));
    Ptr invBox = box(column(inv), true, true, true, false, 7);
    // Stretch makes both boxes as tall as the taller one. The width splits 6:5, so a 500-wide row
    // gives the shop box about 273 and the invoice box about 227.
    return row({Row::flex(shopBox, 6), Row::flex(invBox, 5)}, Row::Cross::Stretch);
}

// The buyer box hangs under the header row and closes at the top only where it starts a page.
Ptr buyerBox(const InvoiceValues &v, bool closed)
{
    const json::object &c = v.customer;
    // An empty customer object prints as a walk-in customer, while a customer present without a
    // name prints an empty name line.
    std::vector<Ptr> lines{
        text(QStringLiteral("Buyer (Bill to)"), style(7.5, false, mpGrey)),
        text(c.empty() ? QStringLiteral("Cash / Walk-in customer") : common::str(c, "name"),
             style(10.5, true))};
    customerLines(lines, c, QStringLiteral("GSTIN/UIN: "));
    return box(column(lines, 1), closed, true, true, true, 7);
}

Ptr itemTable(const InvoiceValues &v)
{
    const ItemColumns &ic = multiPageColumns;
    std::vector<Table::Column> columns;
    // Seven columns from multiPageColumns. A positive width is fixed, and any other width shares
    // the remaining room as flex.
    for (size_t i = 0; i < 7; ++i)
        columns.push_back(ic.widths[i] > 0 ? Table::fixed(ic.widths[i], ic.align[i])
                                           : Table::flex(1, ic.align[i]));
    Table::Look look;
    look.cellPad = QMarginsF(4, 3.5, 4, 3.5);
    look.headerFill = mpNavy;
    look.columnRule = Edge{0.5, slate};
    look.left = look.right = look.bottom = look.top = Edge{0.7, slate};
    // The header row prints only where the table starts, not again on pages the table continues
    // onto.
    look.repeatHeader = false;
    auto table = std::make_shared<Table>(columns, look);
    table->addHeader({"Sl", "Description of Goods", "HSN", "GST %", "Qty", "Rate", "Amount"},
                     style(8.5, false, Qt::white));
    // Lines are numbered from 1 in bill order.
    int n = 0;
    for (const json::object &item : v.items) {
        ++n;
        std::vector<Ptr> desc{text(InvoiceValues::itemName(item), style(9, true))};
        if (const QString imei = InvoiceValues::imeiOf(item); !imei.isEmpty())
            desc.push_back(text(QStringLiteral("IMEI: ") + imei, style(7.5, false, mpGrey)));
        // A line discount is noted under the description only when it is positive.
        if (const double d = InvoiceValues::parsed(item, "discount"); d > 0)
            desc.push_back(text(QStringLiteral("Discount: ") + InvoiceValues::n2(d),
                                style(7.5, false, mpGrey)));
        const Style body = style(8.5);
        // Every cell except the description is a Text::fitted cell with its column's alignment;
        // the description is a column of texts stacked under each other.
        auto fit = [&](int c, const QString &s, const Style &st) -> Ptr {
            return Text::fitted(s, st, ic.align[size_t(c)]);
        };
        table->addRow(
            {fit(0, QString::number(n), body), column(desc),
             fit(2, InvoiceValues::hsnOf(item), body), fit(3, rateOf(item), body),
             fit(4, InvoiceValues::qtyText(item) + QStringLiteral(" pcs"), body),
             fit(5, InvoiceValues::n2(json::at(item, "rate")), body),
             fit(6, InvoiceValues::n2(json::first(item, {"total", "amount"})), body.withBold())});
    }
    return table;
}

// The row closes the frame under the item table, and closes at the top only where it starts a
// page.
Ptr wordsAndTotals(const InvoiceValues &v, bool closed)
{
    std::vector<Ptr> left{
        text(QStringLiteral("Amount Chargeable (in words)"), style(7.5, false, mpGrey)),
        text(QStringLiteral("INR ") + InvoicePdf::_inWords(v.grandTotal) + QStringLiteral(" Only"),
             style(9, true))};
    // Each exchange prints its model, first IMEI and value after a minus in brackets, so value
    // 5000 gives "(-5,000.00)".
    if (!v.exchanges.empty()) {
        left.push_back(gap(4));
        for (const json::object &e : v.exchanges)
            left.push_back(text(QStringLiteral("Exchange: ") + common::str(e, "model") + u' ' +
                                    common::str(e, "imei1") + QStringLiteral(" (-") +
                                    InvoiceValues::n2(json::at(e, "value")) + u')',
                                style(8)));
    }
    const Style sum = style(8.5);
    std::vector<Ptr> right{InvoicePdf::_sumLine(QStringLiteral("Taxable Value"),
                                                InvoiceValues::n2(v.taxable), false, sum)};
    // The totals show either CGST and SGST, each only when above zero, or IGST alone, always; this
    // matches the column choice of the GST summary.
    if (!v.igstRule) {
        if (v.cgst > 0)
            right.push_back(InvoicePdf::_sumLine(QStringLiteral("CGST"), InvoiceValues::n2(v.cgst),
                                                 false, sum));
        if (v.sgst > 0)
            right.push_back(InvoicePdf::_sumLine(QStringLiteral("SGST"), InvoiceValues::n2(v.sgst),
                                                 false, sum));
    } else {
        right.push_back(
            InvoicePdf::_sumLine(QStringLiteral("IGST"), InvoiceValues::n2(v.igst), false, sum));
    }
    // This layout reads the bill's discount alone, never bill_discount, which the one-page
    // layout and the roll read first (the taxable value the server sends is already after the
    // bill discount).
    if (v.discount > 0)
        right.push_back(InvoicePdf::_sumLine(QStringLiteral("Less: Discount"),
                                             QStringLiteral("-") + InvoiceValues::n2(v.discount),
                                             false, sum));
    // Round off is shown only when non-zero, carrying its own sign from n2, so -0.4 prints as
    // -0.40.
    if (v.roundOff != 0)
        right.push_back(InvoicePdf::_sumLine(QStringLiteral("Round Off"),
                                             InvoiceValues::n2(v.roundOff), false, sum));
    right.push_back(gap(3));
    BoxStyle fill;
    fill.fill = pale;
    fill.pad = QMarginsF(4, 2, 4, 2);
    // The grand total sits in a pale filled band and goes through rs, so it gets the rupee sign
    // only when the document has a font for it.
    right.push_back(doc::box(
        row({Row::flex(text(QStringLiteral("TOTAL"), style(10, true))),
             Row::natural(text(v.rs(v.grandTotal), style(11, true, mpNavy), Qt::AlignRight))},
            Row::Cross::Center),
        fill));
    right.push_back(InvoicePdf::_sumLine(QStringLiteral("Received"), InvoiceValues::n2(v.received),
                                         false, sum));
    // Balance Due passes true as its third argument only when something remains due; with full
    // payment it is built like the other lines.
    right.push_back(InvoicePdf::_sumLine(QStringLiteral("Balance Due"), InvoiceValues::n2(v.due),
                                         v.due > 0, sum));
    // Both boxes take closed as their top edge, so the pair opens or closes together at a page
    // start; the width splits 6:4.
    return row({Row::flex(box(column(left, 1), closed, true, true, true, 7), 6),
                Row::flex(box(column(right), closed, true, true, false, 7), 4)},
               Row::Cross::Stretch);
}

std::vector<Ptr> gstSummary(const InvoiceValues &v)
{
    // With IGST the table has five columns (HSN, rate, taxable, IGST, total tax); otherwise it has
    // six, splitting the tax into CGST and SGST.
    const int n = v.igstRule ? 5 : 6;
    std::vector<Table::Column> columns{Table::natural(Qt::AlignLeft)};
    for (int i = 1; i < n; ++i)
        columns.push_back(Table::natural(Qt::AlignRight));
    Table::Look look;
    look.cellPad = QMarginsF(5, 2.5, 5, 2.5);
    look.headerFill = pale;
    const Edge line{0.5, slate};
    look.rowRule = look.headerRule = look.columnRule = line;
    look.left = look.top = look.right = look.bottom = line;
    look.ruleUnderLast = true;
    look.repeatHeader = true;
    // A "Total" with no rate above it on its page reads as a fault.
    look.totalsRow = true;
    auto table = std::make_shared<Table>(columns, look);
    table->tooTall =
        cannotBeMade(QStringLiteral("a row of its GST summary is too long to fit on one page."));
    table->addHeader(
        v.igstRule ? QStringList{"HSN/SAC", "GST %", "Taxable Value", "IGST", "Total Tax"}
                   : QStringList{"HSN/SAC", "GST %", "Taxable Value", "CGST", "SGST", "Total Tax"},
        style(8, true));
    double taxable = 0;
    for (const InvoiceValues::Bucket &b : v.buckets) {
        // Items without an HSN code were collected under an empty code, which shows here as a
        // dash.
        QStringList r{b.hsn.isEmpty() ? QStringLiteral("-") : b.hsn,
                      InvoiceValues::rateText(b.rate) + u'%', InvoiceValues::n2(b.taxable)};
        if (v.igstRule)
            r << InvoiceValues::n2(b.igst);
        else
            r << InvoiceValues::n2(b.cgst) << InvoiceValues::n2(b.sgst);
        // A row's total tax adds all three of its taxes, whichever columns are shown.
        r << InvoiceValues::n2(b.cgst + b.sgst + b.igst);
        table->addRow(r, style(8));
        // The Total row's taxable is summed from the buckets, so it matches the rows above even
        // where it differs from the bill's own taxable figure.
        taxable += b.taxable;
    }
    // The tax columns of the total come from the bill's own figures.
    QStringList total{QStringLiteral("Total"), QString(), InvoiceValues::n2(taxable)};
    if (v.igstRule)
        total << InvoiceValues::n2(v.igst);
    else
        total << InvoiceValues::n2(v.cgst) << InvoiceValues::n2(v.sgst);
    total << InvoiceValues::n2(v.totalTax);
    table->addRow(total, style(8, true));
    // Returned as loose blocks so body can append them in place, with gaps above the table and
    // before the tax-in-words line.
    return {gap(6), table, gap(2),
            text(QStringLiteral("Tax Amount (in words): INR ") + InvoicePdf::_inWords(v.totalTax) +
                     QStringLiteral(" Only"),
                 style(8))};
}

Ptr closingRow(const InvoiceValues &v, const QString &bank, const QString &terms)
{
    std::vector<Ptr> left;
    if (!bank.isEmpty()) {
        left.push_back(text(QStringLiteral("Company's Bank Details"), style(8, true)));
        left.push_back(text(bank, style(8)));
        left.push_back(gap(4));
    }
    if (const QString upi = common::str(v.settings, "upi_id"); !upi.isEmpty()) {
        std::vector<Row::Item> items;
        // The QR and the "Scan to pay" line appear only for a positive balance; with nothing due,
        // the UPI id prints alone.
        if (v.due > 0)
            items.push_back(Row::fixed(qr(v.upiLink(true), 62, 2), 62));
        std::vector<Ptr> words{text(QStringLiteral("UPI: ") + upi, style(8, true))};
        if (v.due > 0)
            words.push_back(text(QStringLiteral("Scan to pay balance ") + v.rs(v.due), style(8)));
        items.push_back(Row::flex(column(words)));
        left.push_back(row(std::move(items), Row::Cross::Center, 6));
        left.push_back(gap(4));
    }
    left.push_back(text(QStringLiteral("Declaration / Terms"), style(8, true)));
    left.push_back(text(terms.isEmpty() ? declaration : terms, style(7.5)));

    // The expanding empty space pushes Authorised Signatory to the bottom of the right box, which
    // Stretch makes as tall as the left one; gap(40) keeps room to sign under the shop name.
    Ptr right = column(
        {text(QStringLiteral("for ") + v.shopName.toUpper(), style(8.5, true), Qt::AlignRight),
         gap(40), expand(space(0, 0)),
         text(QStringLiteral("Authorised Signatory"), style(8), Qt::AlignRight)});
    return row({Row::flex(box(column(left), true, true, true, true, 7), 6),
                Row::flex(box(right, true, true, true, false, 7), 4)},
               Row::Cross::Stretch);
}

// The closing box with the shop's bank details and terms, and what to say when it is taller
// than a page: which of the two is too long, found by measuring the box with each alone.
Ptr closingBox(const InvoiceValues &v, const Context &ctx)
{
    const QString bank = common::str(v.settings, "bank_details");
    const QString terms = common::str(v.settings, "invoice_terms");
    Ptr box = closingRow(v, bank, terms);
    // The page's content rectangle is the most room any block gets, so a box taller than it can
    // never be placed.
    const QRectF page = setup().content();
    const double width = page.width();
    const double room = page.height();
    if (box->height(ctx, width) <= room)
        return box;
    // Each text is measured alone in a rebuilt row. Terms too tall alone while bank fits blames
    // only the terms, and the reverse blames only the bank. If both fail alone, or each fits alone
    // but not together, both are named.
    const bool bankAlone = closingRow(v, bank, QString())->height(ctx, width) > room;
    const bool termsAlone = closingRow(v, QString(), terms)->height(ctx, width) > room;
    if (termsAlone && !bankAlone)
        box->tooTall = cannotBeMade(QStringLiteral(
            "its terms & conditions are too long to fit on one page. Shorten them in Shop "
            "Settings, under Terms & conditions."));
    else if (bankAlone && !termsAlone)
        box->tooTall = cannotBeMade(QStringLiteral(
            "its bank details are too long to fit on one page. Shorten them in Shop Settings, "
            "under Bank details."));
    else
        box->tooTall = cannotBeMade(QStringLiteral(
            "its bank details and terms & conditions are too long to fit on one page. Shorten "
            "them in Shop Settings, under Bank details and Terms & conditions."));
    return box;
}

} // namespace

PageSetup setup()
{
    // Margins are left 24, top 22, right 24 and bottom 24, in the units of the A4 size.
    return {QSizeF(a4Width, a4Height), QMarginsF(24, 22, 24, 24)};
}

QString rateOf(const json::object &item)
{
    const json::value *g = json::first(item, {"gst_percent"});
    const double rate = common::numOf(g);
    // Whole numbers go through rateText, so "18.00" gives "18%", while others keep the text as
    // sent, so "12.50" stays "12.50%". An absent or unparsable value counts as 0 and prints "0%".
    if (std::fmod(rate, 1.0) == 0)
        return InvoiceValues::rateText(rate) + u'%';
    return common::str(g) + u'%';
}

std::vector<Ptr> body(const InvoiceValues &v, const Context &ctx)
{
    // Each box stays whole on one page and only the two tables are split between their rows;
    // a box taller than a page leaves the bill unmade, saying which text is too long, rather
    // than cut it off (or the signature under it).
    Ptr header = headerRow(v);
    header->tooTall = cannotBeMade(QStringLiteral(
        "the shop's name and address are too long to fit on one page. Shorten them in Shop "
        "Settings."));
    Ptr buyer = buyerBox(v, false);
    // The document uses atPageTop in place of the block where it lands at a page's top. Both
    // variants get the same tooTall text, so the message does not depend on which one overflowed.
    buyer->atPageTop = buyerBox(v, true);
    for (Block *b : {buyer.get(), buyer->atPageTop.get()})
        b->tooTall = cannotBeMade(QStringLiteral(
            "the customer's name and address are too long to fit on one page. Shorten them in "
            "the customer's details."));
    Ptr items = itemTable(v);
    items->tooTall =
        cannotBeMade(QStringLiteral("an item's description is too long to fit on one page."));
    Ptr totals = wordsAndTotals(v, false);
    totals->atPageTop = wordsAndTotals(v, true);
    for (Block *b : {totals.get(), totals->atPageTop.get()})
        b->tooTall = cannotBeMade(
            QStringLiteral("its totals and exchanges are too long to fit on one page."));
    std::vector<Ptr> out{
        text(v.gstRegistered ? QStringLiteral("TAX INVOICE") : QStringLiteral("BILL OF SUPPLY"),
             style(13, true, mpNavy).withSpacing(2), Qt::AlignHCenter),
        text(QStringLiteral("Original for Recipient"), style(7.5, false, mpGrey), Qt::AlignRight),
        gap(3),
        header,
        buyer,
        items,
        totals};
    // The GST summary appears only for a GST-registered shop, and only when at least one item
    // formed a bucket.
    if (v.gstRegistered && !v.buckets.empty())
        for (Ptr &b : gstSummary(v))
            out.push_back(std::move(b));
    out.push_back(gap(8));
    // ctx is needed only here, to measure the closing box against a page before the document
    // flows.
    out.push_back(closingBox(v, ctx));
    out.push_back(gap(4));
    out.push_back(text(QStringLiteral("This is a computer generated invoice"),
                       style(7, false, mpGrey), Qt::AlignHCenter));
    return out;
}

Document::Background background(const InvoiceValues &v)
{
    std::vector<Column::Item> mark;
    if (!v.logo.isNull())
        mark.push_back({picture(v.logo, 220, 220), Column::Align::Center});
    mark.push_back({text(v.shopName.toUpper(), style(54, true, mpNavy), Qt::AlignHCenter),
                    Column::Align::Stretch});
    Ptr block = column(mark);
    // The watermark block is built once and captured by the callback, which paints it on every
    // sheet at the sheet's full width.
    return [block](QPainter &p, const Context &ctx, const QRectF &sheet) {
        const double w = sheet.width();
        const double h = block->height(ctx, w);
        // At 6% opacity the mark stays faint behind the printed content; it is centred on the
        // sheet's centre by moving the origin there.
        p.setOpacity(0.06);
        p.translate(sheet.center());
        // 0.5 radians converted to degrees is about 28.6.
        p.rotate(0.5 * 180.0 / M_PI); // clockwise on a page whose y axis points down
        block->paint(p, ctx, QRectF(-w / 2, -h / 2, w, h));
    };
}

} // namespace invoice::multiPage
