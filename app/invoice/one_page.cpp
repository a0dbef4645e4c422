/*
 * Lays out the one-page A4 invoice as one framed column of bands: header, parties and invoice
 * details, item header, item area, words and totals, an optional HSN summary, and payment with
 * signature. content assembles the bands from an InvoiceValues. itemLines builds the rows the item
 * area stacks, with Spacing choosing how much room surrounds each line's texts. The item area
 * expands into whatever height the other bands leave, and its column rules are painted from the
 * same onePageColumns widths the rows use, so rules and cells line up. background supplies an
 * unrotated faint watermark for each sheet.
 */
#include "invoice/one_page.h"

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

namespace invoice::onePage {

using namespace doc;
using namespace invoice::a4;

namespace {

const ItemColumns &cols = onePageColumns;

// Draws the 1-wide navy rule that sets the totals and signature bands apart from what precedes
// them.
Ptr heavyAbove(Ptr content)
{
    BoxStyle s;
    s.top = Edge{1, navy};
    return doc::box(std::move(content), s);
}

Ptr headerBand(const InvoiceValues &v)
{
    std::vector<Ptr> shop;
    // The shop name is uppercased with extra letter spacing; the contact line below joins phone,
    // email and state with vertical bars.
    shop.push_back(text(v.shopName.toUpper(), style(17, true, navy).withSpacing(0.8)));
    if (!v.shopAddress.isEmpty())
        shop.push_back(text(v.shopAddress, style(8.5, false, dark)));
    QStringList contact;
    if (const QString m = common::str(v.settings, "mobile"); !m.isEmpty())
        contact << QStringLiteral("Ph: ") + m;
    if (const QString e = common::str(v.settings, "email"); !e.isEmpty())
        contact << e;
    if (!v.shopState.isEmpty())
        contact << v.shopState;
    shop.push_back(text(contact.join(QStringLiteral("   |   ")), style(8, false, dark)));
    if (v.gstRegistered)
        shop.push_back(text(QStringLiteral("GSTIN: ") + common::str(v.settings, "gstin"),
                            style(8.5, true, dark)));

    const QString title =
        v.gstRegistered ? QStringLiteral("TAX INVOICE") : QStringLiteral("BILL OF SUPPLY");
    Ptr titles = column(
        {text(title, style(14, true, navy).withSpacing(1.5), Qt::AlignRight),
         text(QStringLiteral("Original for Recipient"), style(7, false, grey), Qt::AlignRight)});

    std::vector<Row::Item> items;
    // The logo takes a fixed 50-wide slot on a white tile; the shop texts flex, and the titles
    // keep their natural width at the right.
    if (!v.logo.isNull()) {
        BoxStyle tile;
        tile.fill = Qt::white;
        items.push_back(Row::fixed(doc::box(picture(v.logo, 50, 50), tile), 50));
    }
    items.push_back(Row::flex(column(shop, 1)));
    items.push_back(Row::natural(titles));
    BoxStyle band;
    band.bottom = Edge{1, navy};
    band.pad = QMarginsF(10, 9, 10, 9);
    return doc::box(row(std::move(items), Row::Cross::Center, 10), band);
}

Ptr partiesBand(const InvoiceValues &v)
{
    const json::object &c = v.customer;
    std::vector<Ptr> left{caption(QStringLiteral("Bill to"))};
    const QString name = common::str(c, "name");
    // The walk-in text is used when there is no customer or the customer has no name; the flowing
    // layout checks only for no customer.
    left.push_back(
        text(!c.empty() && !name.isEmpty() ? name : QStringLiteral("Cash / Walk-in customer"),
             style(11, true, navy)));
    customerLines(left, c, QStringLiteral("GSTIN: "));

    // Each grid row pairs two cells, the second with a thin light rule on its left, and rows after
    // the first get a rule above them.
    auto gridRow = [](Ptr a, Ptr b, bool ruleAbove) {
        BoxStyle second;
        second.left = Edge{0.6, light};
        Ptr r = row({Row::flex(a), Row::flex(doc::box(b, second))}, Row::Cross::Stretch);
        return ruleAbove ? topRule(r) : r;
    };
    std::vector<Ptr> grid;
    grid.push_back(
        gridRow(metaCell(QStringLiteral("Invoice No."), common::str(v.bill, "invoice_no"), true),
                metaCell(QStringLiteral("Date"),
                         common::niceDate(common::str(v.bill, "invoice_date")), true),
                false));
    grid.push_back(gridRow(metaCell(QStringLiteral("Payment"), v.paymentLabel),
                           metaCell(QStringLiteral("Place of supply"), v.placeOfSupply()), true));
    const QString reference = common::str(v.bill, "reference");
    // A third row is added only if either billed-by or reference has text; the other cell then
    // shows an empty value.
    if (!v.billedBy.isEmpty() || !reference.isEmpty())
        grid.push_back(gridRow(metaCell(QStringLiteral("Billed by"), v.billedBy),
                               metaCell(QStringLiteral("Reference"), reference), true));

    // The left side takes 11 parts of the width and the grid 10, the same split wordsAndTotals and
    // paymentAndSignature use, so their dividing rules line up.
    return row(
        {Row::flex(pad(column(left, 1), 10, 7, 10, 8), 11), Row::flex(leftRule(column(grid)), 10)},
        Row::Cross::Stretch);
}

Ptr itemHeader()
{
    static const char *titles[] = {"SL",    "DESCRIPTION OF GOODS", "HSN", "GST", "QTY", "RATE",
                                   "AMOUNT"};
    std::array<Ptr, 7> cells;
    // Headings use the same txt helper and column index as the rows, so each heading takes its
    // column's width and alignment.
    for (int i = 0; i < 7; ++i)
        cells[size_t(i)] = txt(cols, QString::fromLatin1(titles[i]), i, true, navy, 7.5);
    BoxStyle s;
    s.top = Edge{1, navy};
    s.bottom = Edge{0.6, light};
    return doc::box(itemRow(cols, cells), s);
}

// The room above and below the texts of an item line.
double lineRoom(Spacing spacing)
{
    // Close spacing puts 1.5 above and below each line's texts instead of 4.
    return spacing == Spacing::Close ? 1.5 : 4;
}

Ptr description(const json::object &item, double room)
{
    std::vector<Ptr> parts{text(InvoiceValues::itemName(item), style(9.2, true))};
    if (const QString imei = InvoiceValues::imeiOf(item); !imei.isEmpty())
        parts.push_back(text(QStringLiteral("IMEI: ") + imei, style(7.5, false, grey)));
    if (const double d = InvoiceValues::parsed(item, "discount"); d > 0)
        parts.push_back(text(QStringLiteral("Less discount: ") + InvoiceValues::n2(d),
                             style(7.5, false, grey)));
    // The description pads 5 on the sides and the line room above and below, matching the other
    // cells built with the same room.
    return pad(column(parts), 5, room, 5, room);
}

Ptr itemArea(const InvoiceValues &v, Spacing spacing)
{
    // Rules at the right edge of columns 1 to 6, down the whole area.
    Ptr rules = custom(0, [](QPainter &p, const Context &, const QRectF &r) {
        // Flex entries take desc, the width left after subtracting every listed width; with, say,
        // a 500-wide area and widths summing to 230, desc is 270.
        double desc = r.width();
        for (double w : cols.widths)
            desc -= w;
        double x = r.left();
        // Six rules sit at the right edges of the first six columns; the seventh column's right
        // edge is the frame itself.
        for (size_t i = 0; i < 6; ++i) {
            x += cols.widths[i] > 0 ? cols.widths[i] : desc;
            p.fillRect(QRectF(x - 0.3, r.top(), 0.6, r.height()), light);
        }
    });
    // layers paints the rules first and the item lines over them. clip keeps overflowing lines
    // inside the area, and expand lets the area fill the remaining height so the rules reach the
    // totals band.
    return expand(clip(layers({rules, column(itemLines(v, spacing))})));
}

Ptr wordsAndTotals(const InvoiceValues &v)
{
    std::vector<Ptr> left{
        caption(QStringLiteral("Amount in words")),
        text(QStringLiteral("INR ") + InvoicePdf::_inWords(v.grandTotal) + QStringLiteral(" Only"),
             style(9.5, true, navy))};
    // Tax in words appears only when some tax was charged.
    if (v.totalTax > 0) {
        left.push_back(gap(4));
        left.push_back(caption(QStringLiteral("Tax in words")));
        left.push_back(text(QStringLiteral("INR ") + InvoicePdf::_inWords(v.totalTax) +
                                QStringLiteral(" Only"),
                            style(8)));
    }
    const QString bank = common::str(v.settings, "bank_details");
    const QString upi = common::str(v.settings, "upi_id");
    // The bank heading appears when there are bank details or a UPI id, and lists whichever is
    // present.
    if (!bank.isEmpty() || !upi.isEmpty()) {
        left.push_back(gap(4));
        left.push_back(caption(QStringLiteral("Bank details")));
        if (!bank.isEmpty())
            left.push_back(text(bank, style(8)));
        if (!upi.isEmpty())
            left.push_back(text(QStringLiteral("UPI: ") + upi, style(8, true)));
    }
    if (!v.exchanges.empty())
        left.push_back(gap(4));
    for (const json::object &e : v.exchanges)
        left.push_back(text(QStringLiteral("Exchange: ") + common::str(e, "model") + u' ' +
                                common::str(e, "imei1") + QStringLiteral("  (- ") +
                                InvoiceValues::n2(json::at(e, "value")) + u')',
                            style(8)));

    const Style sum = style(8.5);
    std::vector<Ptr> sums{InvoicePdf::_sumLine(QStringLiteral("Taxable value"),
                                               InvoiceValues::n2(v.taxable), false, sum)};
    if (!v.igstRule && v.cgst > 0)
        sums.push_back(
            InvoicePdf::_sumLine(QStringLiteral("CGST"), InvoiceValues::n2(v.cgst), false, sum));
    if (!v.igstRule && v.sgst > 0)
        sums.push_back(
            InvoicePdf::_sumLine(QStringLiteral("SGST"), InvoiceValues::n2(v.sgst), false, sum));
    if (v.igstRule)
        sums.push_back(
            InvoicePdf::_sumLine(QStringLiteral("IGST"), InvoiceValues::n2(v.igst), false, sum));
    // Unlike the flowing layout, the discount line here shows billDiscount.
    if (v.billDiscount > 0)
        sums.push_back(InvoicePdf::_sumLine(
            QStringLiteral("Less: discount"),
            QStringLiteral("- ") + InvoiceValues::n2(v.billDiscount), false, sum));
    if (v.roundOff != 0)
        sums.push_back(InvoicePdf::_sumLine(QStringLiteral("Round off"),
                                            InvoiceValues::n2(v.roundOff), false, sum));

    BoxStyle band;
    band.top = band.bottom = Edge{1, navy};
    band.pad = QMarginsF(8, 4, 8, 4);
    // GRAND TOTAL is boxed between two navy rules, and its amount goes through rs, so it gets the
    // rupee sign only when the document has a font for it.
    Ptr grand = doc::box(
        row({Row::flex(text(QStringLiteral("GRAND TOTAL"), style(9.5, true, navy).withSpacing(1))),
             Row::natural(text(v.rs(v.grandTotal), style(13, true, navy), Qt::AlignRight))},
            Row::Cross::Center),
        band);
    std::vector<Ptr> after{
        InvoicePdf::_sumLine(QStringLiteral("Received"), InvoiceValues::n2(v.received), false, sum),
        InvoicePdf::_sumLine(QStringLiteral("Balance due"), InvoiceValues::n2(v.due), v.due > 0,
                             sum)};

    // Sums, grand total band and received/due are padded separately, so the band's rules run the
    // full width of the right column.
    Ptr right = column({pad(column(sums), 8, 5, 8, 4), grand, pad(column(after), 8, 4, 8, 5)});
    return row({Row::flex(pad(column(left, 1), 10, 7, 10, 8), 11), Row::flex(leftRule(right), 10)},
               Row::Cross::Stretch);
}

Ptr hsnSummary(const InvoiceValues &v)
{
    // Same column choice as the totals. Only the buckets are listed, with no Total row, since the
    // bill's totals are in the band above.
    const int n = v.igstRule ? 5 : 6;
    std::vector<Table::Column> columns{Table::natural(Qt::AlignLeft)};
    for (int i = 1; i < n; ++i)
        columns.push_back(Table::natural(Qt::AlignRight));
    Table::Look look;
    look.cellPad = QMarginsF(5, 2.5, 5, 2.5);
    look.rowRule = Edge{0.6, light};
    look.headerRule = Edge{0.6, light};
    look.columnRule = Edge{0.6, light};
    auto table = std::make_shared<Table>(columns, look);
    QStringList head =
        v.igstRule ? QStringList{"HSN/SAC", "GST %", "Taxable value", "IGST", "Total tax"}
                   : QStringList{"HSN/SAC", "GST %", "Taxable value", "CGST", "SGST", "Total tax"};
    for (QString &h : head)
        h = h.toUpper();
    table->addHeader(head, style(7, true, navy));
    for (const InvoiceValues::Bucket &b : v.buckets) {
        QStringList r{b.hsn.isEmpty() ? QStringLiteral("-") : b.hsn,
                      InvoiceValues::rateText(b.rate) + u'%', InvoiceValues::n2(b.taxable)};
        if (v.igstRule)
            r << InvoiceValues::n2(b.igst);
        else
            r << InvoiceValues::n2(b.cgst) << InvoiceValues::n2(b.sgst);
        r << InvoiceValues::n2(b.cgst + b.sgst + b.igst);
        table->addRow(r, style(8));
    }
    // A rule above separates the summary from the totals band.
    return topRule(table);
}

Ptr paymentAndSignature(const InvoiceValues &v)
{
    std::vector<Ptr> words;
    // showQr is asked once for the text and once for the QR, so both appear or neither does.
    if (v.showQr())
        words.push_back(text(QStringLiteral("Scan to pay ") + v.rs(v.due), style(8, true)));
    words.push_back(caption(QStringLiteral("Terms & conditions")));
    const QString terms = common::str(v.settings, "invoice_terms");
    words.push_back(text(
        terms.isEmpty() ? QStringLiteral("We declare that this invoice shows the actual price of "
                                         "the goods described and that all particulars are true "
                                         "and correct.")
                        : terms,
        style(7.5)));
    std::vector<Row::Item> left;
    if (v.showQr())
        left.push_back(Row::fixed(qr(v.upiLink(true), 60, 2), 60));
    left.push_back(Row::flex(column(words, 1)));

    // The 38-high empty space leaves room to sign between the shop name and a 120-wide rule at the
    // right, with Authorised Signatory beneath the rule.
    Ptr sign =
        column({Column::Item{text(QStringLiteral("for ") + v.shopName.toUpper(),
                                  style(9, true, navy), Qt::AlignRight),
                             Column::Align::Stretch},
                Column::Item{space(0, 38), Column::Align::Stretch},
                Column::Item{rule(0.6, dark, 120), Column::Align::Right},
                Column::Item{text(QStringLiteral("Authorised Signatory"), style(8), Qt::AlignRight),
                             Column::Align::Stretch}});
    return row({Row::flex(pad(row(std::move(left), Row::Cross::Top, 8), 10, 7, 10, 7), 11),
                Row::flex(leftRule(pad(sign, 10, 7, 10, 7)), 10)},
               Row::Cross::Stretch);
}

} // namespace

PageSetup setup()
{
    // Margins are left 22, top 20, right 22 and bottom 18, a little less than the flowing
    // layout's.
    return {QSizeF(a4Width, a4Height), QMarginsF(22, 20, 22, 18)};
}

std::vector<Ptr> itemLines(const InvoiceValues &v, Spacing spacing)
{
    std::vector<Ptr> lines;
    const double room = lineRoom(spacing);
    const double size = 8.8;
    int n = 0;
    for (const json::object &item : v.items) {
        ++n;
        // Seven cells in column order, all padded by the same room, with the amount bold. Quantity
        // prints without a unit here, and rate and amount go through numOf, so a missing value
        // prints 0.00.
        std::array<Ptr, 7> c{
            txt(cols, QString::number(n), 0, false, Qt::black, size, room),
            description(item, room),
            txt(cols, InvoiceValues::hsnOf(item), 2, false, Qt::black, size, room),
            txt(cols, InvoiceValues::gstPct(item), 3, false, Qt::black, size, room),
            txt(cols, InvoiceValues::qtyText(item), 4, false, Qt::black, size, room),
            txt(cols, InvoiceValues::n2(common::numOf(json::at(item, "rate"))), 5, false, Qt::black,
                size, room),
            txt(cols, InvoiceValues::n2(common::numOf(json::first(item, {"total", "amount"}))), 6,
                true, Qt::black, size, room)};
        BoxStyle s;
        s.bottom = Edge{0.5, faint};
        // Each line ends in a faint bottom rule.
        lines.push_back(doc::box(itemRow(cols, c), s));
    }
    return lines;
}

Ptr content(const InvoiceValues &v, Spacing spacing)
{
    // Bands stack top to bottom inside one navy frame, and the totals and signature bands each get
    // the heavy rule above.
    std::vector<Ptr> bands{headerBand(v), partiesBand(v), itemHeader(), itemArea(v, spacing),
                           heavyAbove(wordsAndTotals(v))};
    if (v.gstRegistered && !v.buckets.empty())
        bands.push_back(hsnSummary(v));
    bands.push_back(heavyAbove(paymentAndSignature(v)));
    BoxStyle frame;
    frame.all(Edge{1.2, navy});
    // The framed column expands to fill the page height above the footer, which is what gives the
    // item area room to grow.
    return column({expand(doc::box(column(bands), frame)), gap(4),
                   text(QStringLiteral("Thank you for your business  ·  This is a computer "
                                       "generated invoice"),
                        style(7, false, grey), Qt::AlignHCenter)});
}

Document::Background background(const InvoiceValues &v)
{
    std::vector<Column::Item> mark;
    if (!v.logo.isNull())
        mark.push_back({picture(v.logo, 280, 280), Column::Align::Center});
    mark.push_back({text(v.shopName.toUpper(), style(30, true, navy), Qt::AlignHCenter),
                    Column::Align::Stretch});
    Ptr block = column(mark);
    // Unlike the flowing layout, the mark is not rotated: it spans the sheet's width and is
    // centred only vertically, at 8% opacity.
    return [block](QPainter &p, const Context &ctx, const QRectF &sheet) {
        const double h = block->height(ctx, sheet.width());
        p.setOpacity(0.08);
        block->paint(p, ctx, QRectF(sheet.left(), sheet.center().y() - h / 2, sheet.width(), h));
    };
}

} // namespace invoice::onePage
