/*
 * Builds the InvoiceValues record that both A4 layouts print. read wraps the bill in a SaleRecord
 * and copies its items, customer, taxes, totals, exchanges and payments. It then groups the items
 * into HSN and rate buckets, and derives the shop's address, state and payment texts from the
 * settings. The static helpers turn one item or amount into printed text. The const members (rs,
 * upiLink, showQr, placeOfSupply) read fields that read has filled, so they give meaningful
 * results only on a value made by read.
 */
#include "invoice/invoice_values.h"

#include "base/format.h"
#include "invoice/invoice_pdf.h"
#include "invoice/upi.h"
#include "screens/products/data/product_names.h"
#include "screens/sales/data/sale_record.h"
#include "session/meta.h"

#include <QStringList>
#include <charconv>
#include <cmath>

namespace {

// Buckets match on exact equality of the parsed numbers. Parsing turns 18, 18.0 and "18.00" into
// the same double, so those lines share a row, while 18 and 18.0001 stay apart.
bool same(double a, double b)
{
    return a == b;
}

} // namespace

InvoiceValues InvoiceValues::read(const json::object &bill, const json::object &settings,
                                  const QImage &logo, const std::optional<doc::Faces> &fonts)
{
    const SaleRecord sale(bill);
    // Checked before anything is copied, so a malformed bill throws and yields no partly filled
    // value.
    if (auto bad = sale.malformedList())
        throw doc::DocumentError(
            QStringLiteral("The bill's %1 is not a list.").arg(*bad).toStdString());

    InvoiceValues v;
    v.bill = bill;
    v.settings = settings;
    for (const SaleItem &item : sale.items())
        v.items.push_back(item.record());
    if (const json::object *c = sale.customer())
        v.customer = *c;
    v.cgst = sale.cgst();
    v.sgst = sale.sgst();
    v.igst = sale.igst();
    // The IGST layout is chosen only when IGST is charged and no CGST is: igst 180 with cgst 0
    // selects it, while igst 0 or any cgst keeps the CGST/SGST columns.
    v.igstRule = v.igst > 0 && v.cgst == 0;
    v.grandTotal = sale.total();
    v.taxable = sale.taxable();
    v.received = sale.paid();
    v.due = sale.due();
    v.roundOff = sale.roundOff();
    v.billDiscount = sale.billDiscount();
    v.discount = sale.discount();
    // Sum of the bill's own three tax figures, not of the item lines; the layouts print it as
    // total tax and in words.
    v.totalTax = v.cgst + v.sgst + v.igst;
    // Any non-empty gstin makes the invoice a tax invoice with a GST summary; an empty or absent
    // one gives a bill of supply.
    v.gstRegistered = !common::str(settings, "gstin").isEmpty();
    for (const ExchangeEntry &e : sale.exchanges())
        v.exchanges.push_back(e.record());
    for (const PaymentEntry &p : sale.payments())
        v.payments.push_back(p.record());

    // One row per HSN code and rate. The rate is compared as a number, so that 18, 18.0 and
    // "18.00" from different lines land in one row.
    for (const json::object &item : v.items) {
        const QString hsn = hsnOf(item);
        const double rate = parsed(item, "gst_percent");
        auto it = std::find_if(v.buckets.begin(), v.buckets.end(),
                               [&](const Bucket &b) { return b.hsn == hsn && same(b.rate, rate); });
        // A new pair starts with zero sums. The iterator is taken again from end() - 1 because
        // push_back may reallocate and leave the old one invalid.
        if (it == v.buckets.end()) {
            v.buckets.push_back({hsn, rate});
            it = v.buckets.end() - 1;
        }
        const SaleItem line(item);
        // The bucket's taxable value comes from SaleItem, while its taxes are the line's cgst,
        // sgst and igst fields parsed directly, so missing or unparsable ones add 0.
        it->taxable += line.taxable();
        it->cgst += parsed(item, "cgst");
        it->sgst += parsed(item, "sgst");
        it->igst += parsed(item, "igst");
    }

    v.shopName = common::str(settings, "shop_name");
    QStringList address;
    for (const char *key : {"address", "city", "pincode"})
        if (const QString s = common::str(settings, key); !s.isEmpty())
            address << s;
    v.shopAddress = address.join(QStringLiteral(", "));
    // The state line is built only when the shop has a state code; code 27 ends in " (Code 27)"
    // after the state's name.
    if (const QString code = common::str(settings, "state_code"); !code.isEmpty())
        v.shopState = Meta::stateName(*json::at(settings, "state_code")) +
                      QStringLiteral(" (Code ") + code + u')';

    if (!v.payments.empty()) {
        QStringList labels;
        const json::array modes = Meta::paymentModes();
        for (const json::object &p : v.payments) {
            const json::value *mode = PaymentEntry(p).mode();
            const QString label = Meta::label(modes, mode ? *mode : json::value());
            // Labels are kept once each in first-seen order, so payments labelled A, A, B print as
            // "A, B"; a payment without a mode is labelled from a null value.
            if (!labels.contains(label))
                labels << label;
        }
        v.paymentLabel = labels.join(QStringLiteral(", "));
    } else {
        // With no payment entries, a positive balance reads as Credit, and a settled or zero bill
        // reads as a dash.
        v.paymentLabel = v.due > 0 ? QStringLiteral("Credit") : QStringLiteral("-");
    }
    v.billedBy = sale.billedBy();
    v.logo = logo;
    // fonts records only whether faces were supplied; otherwise the faces come from InvoicePdf,
    // and rs then writes "Rs. " instead of the rupee sign.
    v.fonts = fonts.has_value();
    v.faces = fonts ? *fonts : InvoicePdf::_documentFaces();
    return v;
}

QString InvoiceValues::n2(double value)
{
    // The same rounding to paise as the amount in words, so that figure and words agree.
    bool negative = false;
    // rupeeDigits returns the grouped digits without a sign and reports the sign separately, so
    // the minus is put back only here.
    const QString digits = common::rupeeDigits(value, &negative);
    return negative ? QStringLiteral("-") + digits : digits;
}

QString InvoiceValues::n2(const json::value *value)
{
    return n2(common::numOf(value));
}

QString InvoiceValues::rs(double value, bool rupeeSign)
{
    const QString sign = rupeeSign ? QStringLiteral("₹") : QStringLiteral("Rs. ");
    const QString digits = n2(value);
    // The minus goes before the sign: -1180 gives "-₹1,180.00" rather than "₹-1,180.00".
    if (digits.startsWith(u'-'))
        return QStringLiteral("-") + sign + digits.mid(1);
    return sign + digits;
}

QString InvoiceValues::rs(double value) const
{
    // Uses the rupee sign only when the document was read with fonts.
    return rs(value, fonts);
}

QString InvoiceValues::itemName(const json::object &item)
{
    const json::object *product = json::objectAt(item, "product");
    // A product's own title wins. Otherwise the brand is prefixed unless the name already begins
    // with it, compared case-insensitively: brand Acme with name "acme X1" gives "acme X1", and
    // with name "X1" gives "Acme X1".
    if (product) {
        if (const QString title = products::productTitle(*product); !title.isEmpty())
            return title;
        QString brand;
        // A nested brand object's name takes precedence over a flat brand_name.
        if (const json::object *b = json::objectAt(*product, "brand"))
            brand = common::str(*b, "name");
        else
            brand = common::str(*product, "brand_name");
        const QString name = common::str(*product, "name");
        if (brand.isEmpty() || name.toLower().startsWith(brand.toLower()))
            return name;
        return brand + u' ' + name;
    }
    // Lines without a product object fall back to the sale item's own title.
    return SaleItem(item).title();
}

QString InvoiceValues::imeiOf(const json::object &item)
{
    // An imei object yields imei1 and imei2 joined by " / ", skipping empty ones, and gives empty
    // text when both are empty; without the object, the line's own imei1 is used.
    if (const json::object *m = json::objectAt(item, "imei")) {
        QStringList parts;
        for (const char *key : {"imei1", "imei2"})
            if (const QString s = common::str(*m, key); !s.isEmpty())
                parts << s;
        return parts.join(QStringLiteral(" / "));
    }
    return common::str(item, "imei1");
}

QString InvoiceValues::hsnOf(const json::object &item)
{
    return SaleItem(item).hsn();
}

QString InvoiceValues::rateText(double rate)
{
    if (!std::isfinite(rate))
        return QStringLiteral("0");
    // Infinite and NaN rates print as 0, and a zero rate is passed as 0.0 so a negative zero
    // prints like a positive one.
    return json::plainNumber(rate == 0 ? 0.0 : rate);
}

QString InvoiceValues::gstPct(const json::object &item)
{
    // The percent sign follows rateText's output, so 12.5 gives "12.5%" and 18.0 gives "18%".
    return rateText(common::numOf(SaleItem(item).gstPercent(true))) + u'%';
}

QString InvoiceValues::qtyText(const json::object &item)
{
    return common::wholeText(SaleItem(item).qty());
}

double InvoiceValues::parsed(const json::object &item, std::string_view key)
{
    return common::numOf(json::at(item, key));
}

QString InvoiceValues::upiLink(bool withNote) const
{
    // The link asks for the current balance due, and carries the invoice number as its note only
    // when withNote is set.
    return invoice::upi::link(common::str(settings, "upi_id"), shopName, due,
                              withNote ? std::optional<QString>(common::str(bill, "invoice_no"))
                                       : std::nullopt);
}

bool InvoiceValues::showQr() const
{
    // A QR is shown only when there is a UPI id to pay to and something left to pay.
    return !common::str(settings, "upi_id").isEmpty() && due > 0;
}

QString InvoiceValues::placeOfSupply() const
{
    // A customer state code counts only if it reads as non-empty text. Otherwise, or with no
    // customer, the shop's code is used; with neither, the place of supply is empty.
    if (const json::value *c = json::at(customer, "state_code"); c && !common::str(*c).isEmpty())
        return Meta::stateName(*c);
    const json::value *s = json::at(settings, "state_code");
    return s ? Meta::stateName(*s) : QString();
}
