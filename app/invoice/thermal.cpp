/*
 * Builds the thermal receipt as one tree of doc blocks from a bill record and the shop settings.
 * content reads the bill through SaleRecord and first checks that its items and payments are
 * lists. It then appends blocks top to bottom to one column: shop header, invoice-type band, bill
 * number and date, customer, item lines, tax and total lines, payments, an optional UPI QR code,
 * and the footer. The style and box helpers in the anonymous namespace keep sizes and rules alike
 * across blocks. nameOf, imeiTxt and detailLine give the text of one item line. Finally the column
 * is layered over a faint watermark and framed.
 */
#include "invoice/thermal.h"

#include "base/format.h"
#include "doc/box.h"
#include "doc/build.h"
#include "doc/column.h"
#include "doc/picture.h"
#include "doc/qr.h"
#include "doc/row.h"
#include "doc/text.h"
#include "invoice/invoice_pdf.h"
#include "invoice/invoice_values.h"
#include "invoice/upi.h"
#include "screens/products/data/product_names.h"
#include "screens/sales/data/sale_record.h"
#include "session/meta.h"

#include <QPainter>

namespace invoice::thermal {

using namespace doc;

namespace {

const QColor grey{0x4B, 0x55, 0x63};
const QColor navy{0x0A, 0x1A, 0x44};
const QColor ruleGrey{0x9E, 0x9E, 0x9E};

// The receipt's base text is size 8. The other styles step down to 7 and 6 in grey for secondary
// lines and captions, or up in navy bold for headings.
Style normal()
{
    Style s;
    s.size = 8;
    return s;
}
Style bold()
{
    return normal().withBold();
}
Style small()
{
    Style s;
    s.size = 7;
    s.color = grey;
    return s;
}
Style captionStyle()
{
    Style s;
    s.size = 6;
    s.color = grey;
    s.spacing = 0.5;
    return s;
}
Style navyBold(double size, double spacing = 0)
{
    Style s;
    s.size = size;
    s.bold = true;
    s.color = navy;
    s.spacing = spacing;
    return s;
}

Ptr centred(const QString &s, const Style &style)
{
    return text(s, style, Qt::AlignHCenter);
}

// Puts a rule of the given width above and below the content, with 2 of padding between each rule
// and the content. It makes the TAX INVOICE / BILL OF SUPPLY band.
Ptr ruled(Ptr content, double above, double below)
{
    BoxStyle s;
    s.top = Edge{above, Qt::black};
    s.bottom = Edge{below, Qt::black};
    s.pad = QMarginsF(0, 2, 0, 2);
    return box(std::move(content), s);
}

// padBelow is the space between the content and the rule. The bill number and date row passes 0,
// so the cell boxes' own padding sets that space.
Ptr ruleUnder(Ptr content, double width, const QColor &color = Qt::black, double padBelow = 3)
{
    BoxStyle s;
    s.bottom = Edge{width, color};
    s.pad = QMarginsF(0, 0, 0, padBelow);
    return box(std::move(content), s);
}

// A full-width rule with equal space above and below. It is 0.5 thick between the items and the
// totals, and 1.2 thick before the footer.
Ptr blackRule(double thickness, double gapAround)
{
    return column({gap(gapAround), rule(thickness, Qt::black), gap(gapAround)});
}

// An empty value prints "-" so the cell keeps its two-line height. With left set, the cell gets a
// 0.4 rule on its left edge and 5 of inner padding, which divides it from the cell beside it.
Ptr cellBox(const QString &caption, const QString &value, bool left)
{
    Ptr inner = column({text(caption.toUpper(), captionStyle()),
                        text(value.isEmpty() ? QStringLiteral("-") : value, bold())});
    BoxStyle s;
    if (left)
        s.left = Edge{0.4, Qt::black};
    s.pad = QMarginsF(left ? 5 : 0, 3, 0, 3);
    return box(inner, s);
}

Ptr line(const QString &label, const QString &value, bool bolder = false)
{
    const Style s = bolder ? bold() : normal();
    return pad(row({Row::flex(text(label, s)), Row::natural(text(value, s, Qt::AlignRight))}), 0,
               0.8, 0, 0.8);
}

// The header row and every item row use this helper, so the fixed widths (22 for quantity, 62 for
// amount) line up down the list. The item name takes the rest of the width.
Ptr itemColumns(Ptr item, Ptr qty, Ptr amount)
{
    return row({Row::flex(item), Row::fixed(qty, 22), Row::fixed(amount, 62)});
}

} // namespace

// The product's title is used only when the item carries a product object whose title is not
// empty. Otherwise the name comes from SaleItem.
QString nameOf(const json::object &item)
{
    if (const json::object *p = json::objectAt(item, "product"))
        if (const QString t = products::productTitle(*p); !t.isEmpty())
            return t;
    return SaleItem(item).title();
}

// Three shapes of IMEI are read in turn. An imei object joins its non-empty imei1 and imei2 with "
// / ", as in "111 / 222", or gives just one of them. Once that object exists, the later shapes are
// not tried even if both its fields are empty. A non-string imei gives an empty text.
QString imeiTxt(const json::object &item)
{
    if (const json::object *m = json::objectAt(item, "imei")) {
        QStringList parts;
        for (const char *key : {"imei1", "imei2"})
            if (const QString s = common::str(*m, key); !s.isEmpty())
                parts << s;
        return parts.join(QStringLiteral(" / "));
    }
    if (const json::value *i1 = json::first(item, {"imei1"}))
        return common::str(*i1);
    const json::value *imei = json::at(item, "imei");
    return imei && imei->is_string() ? json::qs(imei->get_string()) : QString();
}

// The rate and GST parts are always written. The HSN part is dropped when the code is empty, and
// the discount part is dropped unless the discount is above 0.
QString detailLine(const json::object &item)
{
    QString out = QStringLiteral("@ ") + InvoiceValues::n2(json::at(item, "rate"));
    if (const QString hsn = SaleItem(item).hsn(); !hsn.isEmpty())
        out += QStringLiteral("   HSN ") + hsn;
    out += QStringLiteral("   GST ") +
           InvoiceValues::rateText(common::numOf(json::first(item, {"gst_percent"}))) + u'%';
    if (const double d = InvoiceValues::parsed(item, "discount"); d > 0)
        out += QStringLiteral("   Disc ") + InvoiceValues::n2(d);
    return out;
}

Ptr content(const json::object &bill, const json::object &settings, const QImage &logo,
            bool rupeeSign)
{
    const SaleRecord sale(bill);
    // An absent key passes this check. A present key that is not an array throws before any block
    // is built, so a malformed bill fails instead of printing with lines missing.
    for (const char *key : {"items", "payments"}) {
        const json::value *v = json::first(bill, {key});
        if (v && !v->is_array())
            throw DocumentError(QStringLiteral("The bill's %1 is not a list.")
                                    .arg(QString::fromLatin1(key))
                                    .toStdString());
    }
    const std::vector<SaleItem> items = sale.items();
    const std::vector<PaymentEntry> payments = sale.payments();
    json::object customer;
    // When the bill has no customer, this copy stays empty, and the BILL TO part below is skipped.
    if (const json::object *c = sale.customer())
        customer = *c;
    const double cgst = sale.cgst(), sgst = sale.sgst(), igst = sale.igst();
    const double due = sale.due();
    const double billDiscount = sale.billDiscount();
    const QString billedBy = sale.billedBy();
    const QString shopName = common::str(settings, "shop_name");
    const QString gstin = common::str(settings, "gstin");
    const QString upi = common::str(settings, "upi_id");
    auto n2 = [](double v) { return InvoiceValues::n2(v); };

    std::vector<Column::Item> blocks;
    auto add = [&](Ptr b, Column::Align a = Column::Align::Stretch) {
        blocks.push_back({std::move(b), a});
    };
    // The logo is added only when an image was loaded. It is centred at 38 by 38, while every
    // other block stretches to the full width.
    if (!logo.isNull())
        add(picture(logo, 38, 38), Column::Align::Center);
    add(gap(2));
    add(centred(shopName.toUpper(), navyBold(12, 0.6)));
    QStringList address;
    for (const char *key : {"address", "city", "pincode"})
        if (const QString s = common::str(settings, key); !s.isEmpty())
            address << s;
    add(centred(address.join(QStringLiteral(", ")), normal()));
    if (const QString m = common::str(settings, "mobile"); !m.isEmpty())
        add(centred(QStringLiteral("Ph: ") + m, normal()));
    if (!gstin.isEmpty())
        add(centred(QStringLiteral("GSTIN: ") + gstin, bold()));
    add(gap(4));
    // The GSTIN decides the heading: a shop without one prints BILL OF SUPPLY.
    add(ruled(
        centred(gstin.isEmpty() ? QStringLiteral("BILL OF SUPPLY") : QStringLiteral("TAX INVOICE"),
                navyBold(9.5, 2)),
        0.8, 0.8));
    // Both cells flex to equal shares. Cross::Stretch gives them the same height, so the date
    // cell's left rule runs the full height of the row.
    add(ruleUnder(row({Row::flex(cellBox(QStringLiteral("Bill no."), sale.invoiceNo(), false)),
                       Row::flex(cellBox(QStringLiteral("Date"),
                                         common::niceDate(sale.invoiceDate()), true))},
                      Row::Cross::Stretch),
                  0.4, Qt::black, 0));

    // The block appears when there is a customer or a biller. A customer without a name prints as
    // "Walk-in customer".
    if (!customer.empty() || !billedBy.isEmpty()) {
        std::vector<Ptr> c;
        if (!customer.empty()) {
            c.push_back(text(QStringLiteral("BILL TO"), captionStyle()));
            const QString name = common::str(customer, "name");
            c.push_back(text(name.isEmpty() ? QStringLiteral("Walk-in customer") : name, bold()));
            if (const QString m = common::str(customer, "mobile"); !m.isEmpty())
                c.push_back(text(QStringLiteral("Mobile: ") + m, normal()));
            if (const QString a = common::str(customer, "address"); !a.isEmpty())
                c.push_back(text(a, normal()));
            if (const QString g = common::str(customer, "gstin"); !g.isEmpty())
                c.push_back(text(QStringLiteral("GSTIN: ") + g, normal()));
        }
        if (!billedBy.isEmpty())
            c.push_back(text(QStringLiteral("Billed by: ") + billedBy, small()));
        add(ruleUnder(pad(column(c), 0, 3, 0, 0), 0.4));
    }

    add(ruleUnder(pad(itemColumns(text(QStringLiteral("ITEM"), bold()),
                                  text(QStringLiteral("QTY"), bold(), Qt::AlignRight),
                                  text(QStringLiteral("AMOUNT"), bold(), Qt::AlignRight)),
                      0, 3, 0, 0),
                  0.4));
    // Items are numbered from 1. Each item except the last gets a thin grey rule under it. The
    // last gets 3 of bottom padding instead, because the black rule follows it.
    for (size_t i = 0; i < items.size(); ++i) {
        const json::object &item = items[i].record();
        std::vector<Ptr> parts{
            itemColumns(text(QString::number(i + 1) + QStringLiteral(". ") + nameOf(item), bold()),
                        text(InvoiceValues::qtyText(item), normal(), Qt::AlignRight),
                        text(n2(items[i].total()), bold(), Qt::AlignRight))};
        if (const QString imei = imeiTxt(item); !imei.isEmpty())
            parts.push_back(text(QStringLiteral("IMEI: ") + imei, small()));
        parts.push_back(text(detailLine(item), small()));
        Ptr block = pad(column(parts), 0, 3, 0, 0);
        add(i + 1 < items.size() ? ruleUnder(block, 0.3, ruleGrey) : pad(block, 0, 0, 0, 3));
    }
    add(blackRule(0.5, 3));

    // Tax lines: IGST is printed alone only when it is positive and CGST is 0. Otherwise CGST and
    // SGST are each printed when positive. A tax of 0 prints no line.
    add(line(QStringLiteral("Taxable value"), n2(sale.taxable())));
    if (igst > 0 && cgst == 0) {
        add(line(QStringLiteral("IGST"), n2(igst)));
    } else {
        if (cgst > 0)
            add(line(QStringLiteral("CGST"), n2(cgst)));
        if (sgst > 0)
            add(line(QStringLiteral("SGST"), n2(sgst)));
    }
    if (billDiscount > 0)
        add(line(QStringLiteral("Less: discount"), QStringLiteral("- ") + n2(billDiscount)));
    // A round-off of either sign is printed; only 0 is left out.
    if (const double r = sale.roundOff(); r != 0)
        add(line(QStringLiteral("Round off"), n2(r)));

    const double total = sale.total();
    const QString prefix = rupeeSign ? QStringLiteral("₹") : QStringLiteral("Rs.");
    QString amount = n2(total);
    // The minus goes before the currency prefix. If n2 gives "-12.50", the text becomes "-Rs.
    // 12.50" rather than "Rs. -12.50".
    amount = amount.startsWith(u'-') ? QStringLiteral("-") + prefix + u' ' + amount.mid(1)
                                     : prefix + u' ' + amount;
    BoxStyle band;
    band.top = band.bottom = Edge{1.2, Qt::black};
    band.pad = QMarginsF(0, 3, 0, 3);
    // Cross::Center lines up the size-10 label with the size-12 amount along their middles.
    add(box(row({Row::flex(text(QStringLiteral("GRAND TOTAL"), navyBold(10))),
                 Row::natural(text(amount, navyBold(12), Qt::AlignRight))},
                Row::Cross::Center),
            band));
    add(gap(2));
    // A bill with no payment entries prints a single Paid line from sale.paid(). Otherwise each
    // entry gets its own line, labelled through Meta::label with the payment modes. An entry
    // without a mode passes a null json value to Meta::label.
    if (payments.empty()) {
        add(line(QStringLiteral("Paid"), n2(sale.paid())));
    } else {
        const json::array modes = Meta::paymentModes();
        for (const PaymentEntry &p : payments) {
            const json::value *mode = p.mode();
            add(line(QStringLiteral("Paid (") + Meta::label(modes, mode ? *mode : json::value()) +
                         u')',
                     n2(p.amount())));
        }
    }
    if (due > 0)
        add(line(QStringLiteral("Balance due"), n2(due), true));
    add(pad(text(QStringLiteral("Rupees ") + InvoicePdf::_inWords(total) + QStringLiteral(" Only"),
                 small()),
            0, 2, 0, 0));
    // The QR code is printed only when money is still due and the shop has a UPI ID. The link asks
    // for the amount due, not the grand total.
    if (due > 0 && !upi.isEmpty()) {
        add(gap(3));
        add(rule(0.5, Qt::black));
        add(gap(4));
        add(qr(upi::link(upi, shopName, due), 78, 2), Column::Align::Center);
        add(centred(QStringLiteral("Scan to pay ") + upi, small()));
    }
    add(blackRule(1.2, 3));
    add(centred(QStringLiteral("Thank you! Visit again."), bold()));
    add(centred(QStringLiteral("Computer generated bill"), small()));

    Ptr receipt = column(blocks);
    // The watermark is the logo at 150 by 150 when there is one, or else the shop name in size-22
    // navy.
    Ptr mark = logo.isNull() ? Ptr(centred(shopName.toUpper(), navyBold(22)))
                             : Ptr(picture(logo, 150, 150));
    Ptr watermark = custom(0, [mark](QPainter &p, const Context &ctx, const QRectF &r) {
        // The mark's natural width is raised to at least 150 and capped at the area's width. A
        // text mark 120 wide is drawn 150 wide in a 260-wide area, and 140 wide in a 140-wide
        // area. The height follows from that width, and the mark is centred, clipped to the area,
        // and drawn at 8% opacity.
        const double w = std::min(r.width(), std::max(mark->naturalWidth(ctx), 150.0));
        const double h = mark->height(ctx, w);
        p.setClipRect(r, Qt::IntersectClip);
        p.setOpacity(0.08);
        mark->paint(p, ctx, QRectF(r.center().x() - w / 2, r.center().y() - h / 2, w, h));
    });
    BoxStyle frame;
    frame.all(Edge{0.8, Qt::black});
    frame.pad = QMarginsF(6, 6, 6, 6);
    // The watermark is listed before the receipt in the layers, and the frame draws a 0.8 rule on
    // all four sides with 6 of padding.
    return box(layers({watermark, receipt}), frame);
}

} // namespace invoice::thermal
