/*
 * Holds the editable state of a product form and turns it into request bodies. ProductDraft::from
 * copies a record's text fields, brand id, condition, category and GST rate into the draft, and
 * keeps a copy of the starting texts. The setters change type, category, condition and rate as the
 * user picks them. margin works out the per-unit profit from the typed prices. body builds the
 * save request, using the starting texts to send null for values cleared on an edit. adjustBody
 * builds the separate stock adjustment body.
 */
#include "screens/products/data/product_draft.h"

#include "base/format.h"
#include "screens/products/data/product_record.h"

#include <cmath>

namespace products {

namespace {

// A whole number for the brand id: integers as they are, whole reals and numeric text
// converted; anything else is no brand.
json::value wholeId(const json::value *v)
{
    if (!v || v->is_null())
        return nullptr;
    if (v->is_int64())
        return v->get_int64();
    if (v->is_uint64())
        return std::int64_t(v->get_uint64());
    if (v->is_double()) {
        const double d = v->get_double();
        // Below 9e15 a whole double is exact, so the cast loses nothing. 12.0 becomes 12, while
        // 12.5, NaN or infinity is no brand.
        if (std::isfinite(d) && std::fmod(d, 1.0) == 0 && std::fabs(d) < 9e15)
            return std::int64_t(d);
        return nullptr;
    }
    if (v->is_string()) {
        if (auto n = common::readWhole(json::qs(v->get_string())))
            return std::int64_t(*n);
    }
    return nullptr;
}

// A rate as a request sends it: whole numbers as integers.
json::value rateValue(double rate)
{
    // 18.0 is sent as 18, while 12.5 stays 12.5.
    if (std::isfinite(rate) && std::fmod(rate, 1.0) == 0 && std::fabs(rate) < 9e15)
        return std::int64_t(rate);
    return rate;
}

QString percentText(double n)
{
    QString out = QString::number(n, 'f', 1);
    // A small negative such as -0.04 formats as "-0.0", which is shown as "0.0" instead.
    return out == QLatin1String("-0.0") ? QStringLiteral("0.0") : out;
}

} // namespace

// The keys that from, body and the texts map share. The four that isNumberKey names are sent as
// numbers, the rest as text.
const QStringList &draftTextKeys()
{
    static const QStringList keys = {
        QStringLiteral("name"), QStringLiteral("variant"),         QStringLiteral("color"),
        QStringLiteral("hsn"),  QStringLiteral("purchase_price"),  QStringLiteral("sale_price"),
        QStringLiteral("mrp"),  QStringLiteral("low_stock_alert"), QStringLiteral("barcode")};
    return keys;
}

bool isNumberKey(const QString &key)
{
    return key == QLatin1String("purchase_price") || key == QLatin1String("sale_price") ||
           key == QLatin1String("mrp") || key == QLatin1String("low_stock_alert");
}

ProductDraft ProductDraft::from(const QString &type, const std::optional<json::object> &product)
{
    ProductDraft d;
    // An empty type means a mobile.
    d.type = type.isEmpty() ? QStringLiteral("mobile") : type;
    d.product = product;
    const json::object record = product.value_or(json::object{});
    for (const QString &key : draftTextKeys())
        d.texts[key] = common::str(record, key.toStdString());
    // Only a draft with no record gets defaults: HSN 8517 for a mobile and a low stock alert of 2.
    // They are set before start is copied.
    if (record.empty()) {
        d.texts[QStringLiteral("hsn")] = d.isMobile() ? QStringLiteral("8517") : QString();
        d.texts[QStringLiteral("low_stock_alert")] = QStringLiteral("2");
    }
    d.start = d.texts;
    d.brandId = wholeId(json::at(record, "brand_id"));
    // The brand id is taken from brand_id first, else from the nested brand object's id.
    if (d.brandId.is_null()) {
        if (const json::object *brand = json::objectAt(record, "brand"))
            d.brandId = wholeId(json::at(*brand, "id"));
    }
    // An empty condition keeps the draft's existing value.
    if (const QString c = common::str(record, "condition"); !c.isEmpty())
        d.condition = c;
    if (const json::value *c = json::first(record, {"category"}))
        d.category = common::str(*c);
    if (const json::value *g = json::first(record, {"gst_percent"}))
        d.gstPercent = common::numOf(*g);
    return d;
}

void ProductDraft::setType(const QString &newType)
{
    type = newType;
    // Switching to a mobile fills HSN 8517 only when it is blank, never over typed text.
    if (isMobile() && texts.value(QStringLiteral("hsn")).trimmed().isEmpty())
        texts[QStringLiteral("hsn")] = QStringLiteral("8517");
}

void ProductDraft::setCategory(const std::optional<QString> &key, const json::array &categories)
{
    // An empty key counts as no category and skips the lookup.
    category = key && !key->isEmpty() ? key : std::nullopt;
    if (!category)
        return;
    // The first entry whose key matches sets the HSN and rate, each only if that entry has it.
    // With no match both stay as they were.
    for (const json::value &entry : categories) {
        if (!entry.is_object() || common::str(entry.get_object(), "key") != *category)
            continue;
        const json::object &e = entry.get_object();
        if (const json::value *hsn = json::first(e, {"hsn"}))
            texts[QStringLiteral("hsn")] = common::str(*hsn);
        if (const json::value *gst = json::first(e, {"gst_percent"}))
            gstPercent = common::numOf(*gst);
        return;
    }
}

void ProductDraft::setCondition(const QString &key)
{
    condition = key.isEmpty() ? QStringLiteral("new") : key;
}

void ProductDraft::setGst(std::optional<double> rate)
{
    // Clearing the rate resets it to 18.
    gstPercent = rate.value_or(18);
}

MarginLine ProductDraft::margin() const
{
    MarginLine m;
    const double cost = common::readDecimal(text(QStringLiteral("purchase_price"))).value_or(0);
    const double sale = common::readDecimal(text(QStringLiteral("sale_price"))).value_or(0);
    // Both prices must read as positive decimals; otherwise the line stays hidden.
    if (!(cost > 0 && sale > 0))
        return m;
    m.shown = true;
    // The sale price is taken before GST through beforeGst, and the percent is of cost. An amount
    // of 100 on a cost of 900 shows "11.1%".
    m.amount = beforeGst(sale, gstPercent) - cost;
    m.loss = m.amount < 0;
    if (m.loss)
        m.text = QStringLiteral("Loss of ") + common::money(-m.amount) +
                 QStringLiteral(" per unit: sale price before GST is below cost");
    else
        m.text = QStringLiteral("Margin ") + common::money(m.amount) +
                 QStringLiteral(" per unit (") + percentText(m.amount / cost * 100) +
                 QStringLiteral("%)");
    return m;
}

json::object ProductDraft::body() const
{
    json::object b;
    b["type"] = json::js(type);
    if (!brandId.is_null())
        b["brand_id"] = brandId;
    b["condition"] = json::js(condition);
    b["gst_percent"] = rateValue(gstPercent);
    // A category is sent only for an accessory.
    if (type == QLatin1String("accessory") && category)
        b["category"] = json::js(*category);
    for (const QString &key : draftTextKeys()) {
        const QString t = text(key).trimmed();
        const std::string k = key.toStdString();
        if (t.isEmpty()) {
            // Left out, the server would keep the old value while the form says "Saved".
            if (editing() && !start.value(key).trimmed().isEmpty())
                b[k] = nullptr;
            continue;
        }
        if (!isNumberKey(key)) {
            b[k] = json::js(t);
            continue;
        }
        // A number field whose text typedDecimal cannot read is left out of the body.
        const json::value n = common::typedDecimal(t);
        if (!n.is_null())
            b[k] = n;
    }
    return b;
}

json::value ProductDraft::productId() const
{
    if (!product)
        return nullptr;
    const json::value *id = json::first(*product, {"id"});
    return id ? *id : json::value(nullptr);
}

bool ProductDraft::isUpdate() const
{
    // A draft is an update only when its record has a non-null id. A record without one saves as
    // new.
    return !productId().is_null();
}

std::optional<json::object> adjustBody(bool add, const QString &quantity, const QString &reason)
{
    // "5" with Remove gives qty -5. A blank, "0" or unreadable quantity gives no body.
    const qint64 qty = common::readWhole(quantity.trimmed()).value_or(0);
    if (qty <= 0)
        return std::nullopt;
    json::object b;
    b["qty"] = std::int64_t(add ? qty : -qty);
    // The reason is always sent, trimmed, even when empty.
    b["notes"] = json::js(reason.trimmed());
    return b;
}

} // namespace products
