/*
 * Wraps a saved sale map and its item, payment and exchange maps in read-only views. Every
 * accessor looks its keys up again through m_rec on each call, trying the alternatives in order,
 * so nothing is cached. SaleRecord's list readers build SaleItem, PaymentEntry and ExchangeEntry
 * views from the entries of its lists. malformedList reports a list key that holds something other
 * than a list, a case the readers would turn into an empty list.
 */
#include "screens/sales/data/sale_record.h"

#include "base/format.h"

namespace {

// The keys are tried in order, and whatever json::first finds, or null, goes to common::numOf. The
// same holds for txt with common::str.
double num(const json::object &rec, std::initializer_list<std::string_view> keys)
{
    return common::numOf(json::first(rec, keys));
}

QString txt(const json::object &rec, std::initializer_list<std::string_view> keys)
{
    return common::str(json::first(rec, keys));
}

template <typename T> std::vector<T> mapsOf(const json::value *list)
{
    std::vector<T> out;
    // A missing value, or one that is not a list, gives an empty vector; entries that are not maps
    // are skipped.
    if (!list || !list->is_array())
        return out;
    for (const json::value &v : list->get_array())
        if (v.is_object())
            out.emplace_back(v.get_object());
    return out;
}

} // namespace

// ---- SaleItem ----

const json::value *SaleItem::id() const
{
    return json::first(*m_rec, {"id"});
}

const json::object *SaleItem::product() const
{
    return json::objectAt(*m_rec, "product");
}

QString SaleItem::title() const
{
    // No product map is consulted here, unlike sales::itemTitle; only the line's own name fields
    // count.
    return txt(*m_rec, {"product_name", "name", "description"});
}

bool SaleItem::isMobile() const
{
    // Only the line's own type fields count; an IMEI or the product's type does not make the line
    // mobile here.
    return txt(*m_rec, {"type", "product_type"}) == QLatin1String("mobile");
}

const json::object *SaleItem::imeiMap() const
{
    return json::objectAt(*m_rec, "imei");
}

QString SaleItem::imei1() const
{
    // An imei map wins even when it has no imei1, so the result is then the map's empty text
    // rather than the line's imei1.
    if (const json::object *m = imeiMap())
        return common::str(*m, "imei1");
    return common::str(*m_rec, "imei1");
}

QString SaleItem::imei2() const
{
    if (const json::object *m = imeiMap())
        return common::str(*m, "imei2");
    return common::str(*m_rec, "imei2");
}

const json::value *SaleItem::imeiId() const
{
    return json::first(*m_rec, {"imei_id"});
}

double SaleItem::qty() const
{
    const json::value *q = json::first(*m_rec, {"qty"});
    // A missing qty counts as 1, the same as sales::qtyOf.
    return q ? common::numOf(*q) : 1;
}

double SaleItem::returnedQty() const
{
    return num(*m_rec, {"returned_qty"});
}

double SaleItem::rate() const
{
    return num(*m_rec, {"rate"});
}

double SaleItem::discount() const
{
    return num(*m_rec, {"discount"});
}

double SaleItem::total() const
{
    // total, else amount.
    return num(*m_rec, {"total", "amount"});
}

const json::value *SaleItem::gstPercent(bool orRate) const
{
    // With orRate, gst_rate is the fallback; without it only gst_percent counts. The raw value, or
    // null, lets callers tell a missing percent from 0.
    return orRate ? json::first(*m_rec, {"gst_percent", "gst_rate"})
                  : json::first(*m_rec, {"gst_percent"});
}

double SaleItem::cgst() const
{
    return num(*m_rec, {"cgst"});
}

double SaleItem::sgst() const
{
    return num(*m_rec, {"sgst"});
}

double SaleItem::igst() const
{
    return num(*m_rec, {"igst"});
}

double SaleItem::tax() const
{
    return num(*m_rec, {"tax"});
}

double SaleItem::taxable() const
{
    // When neither taxable key is present, taxable is worked out: a total of 1180 with a tax of
    // 180 gives 1000.
    if (const json::value *t = json::first(*m_rec, {"taxable", "taxable_amount"}))
        return common::numOf(*t);
    return total() - tax();
}

QString SaleItem::hsn() const
{
    // The line's hsn wins, then the product's; with neither the text is empty.
    if (const json::value *h = json::first(*m_rec, {"hsn"}))
        return common::str(*h);
    if (const json::object *p = product())
        return common::str(*p, "hsn");
    return {};
}

// ---- PaymentEntry ----

const json::value *PaymentEntry::mode() const
{
    return json::first(*m_rec, {"mode"});
}

QString PaymentEntry::modeKey() const
{
    return common::str(mode());
}

double PaymentEntry::amount() const
{
    return num(*m_rec, {"amount"});
}

QString PaymentEntry::reference() const
{
    return txt(*m_rec, {"reference"});
}

QString PaymentEntry::date() const
{
    // date, else paid_at, else created_at.
    return txt(*m_rec, {"date", "paid_at", "created_at"});
}

// ---- ExchangeEntry ----

const json::value *ExchangeEntry::brandId() const
{
    return json::first(*m_rec, {"brand_id"});
}

QString ExchangeEntry::model() const
{
    return txt(*m_rec, {"model"});
}

QString ExchangeEntry::imei1() const
{
    return txt(*m_rec, {"imei1"});
}

double ExchangeEntry::value() const
{
    return num(*m_rec, {"value"});
}

bool ExchangeEntry::addToStock() const
{
    const json::value *v = json::first(*m_rec, {"add_to_stock"});
    // Only a JSON true counts. The text "true", the number 1, and a missing key all read as false.
    return v && v->is_bool() && v->get_bool();
}

// ---- SaleRecord ----

const json::value *SaleRecord::id() const
{
    return json::first(*m_rec, {"id"});
}

QString SaleRecord::invoiceNo() const
{
    return txt(*m_rec, {"invoice_no"});
}

QString SaleRecord::number() const
{
    // Unlike invoiceNo, this falls back to number and then to "#" with the id, for example "#42".
    if (const json::value *n = json::first(*m_rec, {"invoice_no", "number"}))
        return common::str(*n);
    return QStringLiteral("#") + common::str(id());
}

QString SaleRecord::invoiceDate() const
{
    return txt(*m_rec, {"invoice_date"});
}

QString SaleRecord::date() const
{
    // Unlike invoiceDate, this falls back to date.
    return txt(*m_rec, {"invoice_date", "date"});
}

QString SaleRecord::status() const
{
    return txt(*m_rec, {"status"});
}

const json::object *SaleRecord::customer() const
{
    return json::objectAt(*m_rec, "customer");
}

const json::value *SaleRecord::customerId() const
{
    return json::first(*m_rec, {"customer_id"});
}

QString SaleRecord::customerName() const
{
    return txt(*m_rec, {"customer_name"});
}

QString SaleRecord::customerMobile() const
{
    return txt(*m_rec, {"customer_mobile"});
}

std::vector<SaleItem> SaleRecord::items() const
{
    return mapsOf<SaleItem>(json::at(*m_rec, "items"));
}

std::vector<PaymentEntry> SaleRecord::payments() const
{
    return mapsOf<PaymentEntry>(json::at(*m_rec, "payments"));
}

std::vector<ExchangeEntry> SaleRecord::exchanges() const
{
    // A present exchanges key wins whatever it holds, and one that is not a list gives none;
    // otherwise a lone exchange map becomes a list of one.
    if (const json::value *list = json::first(*m_rec, {"exchanges"}))
        return mapsOf<ExchangeEntry>(list);
    if (const json::object *one = json::objectAt(*m_rec, "exchange"))
        return {ExchangeEntry(*one)};
    return {};
}

double SaleRecord::total() const
{
    return num(*m_rec, {"total", "grand_total"});
}

double SaleRecord::paid() const
{
    return num(*m_rec, {"paid", "paid_amount"});
}

double SaleRecord::due() const
{
    return num(*m_rec, {"due", "balance_due"});
}

double SaleRecord::taxable() const
{
    // taxable, else taxable_amount, else subtotal.
    return num(*m_rec, {"taxable", "taxable_amount", "subtotal"});
}

double SaleRecord::cgst() const
{
    return num(*m_rec, {"cgst"});
}

double SaleRecord::sgst() const
{
    return num(*m_rec, {"sgst"});
}

double SaleRecord::igst() const
{
    return num(*m_rec, {"igst"});
}

double SaleRecord::discount() const
{
    return num(*m_rec, {"discount"});
}

double SaleRecord::billDiscount() const
{
    // With no bill_discount this reads the general discount, so both accessors then give the same
    // value.
    return num(*m_rec, {"bill_discount", "discount"});
}

double SaleRecord::roundOff() const
{
    return num(*m_rec, {"round_off"});
}

QString SaleRecord::billedBy() const
{
    const json::value *b = json::at(*m_rec, "billed_by");
    // billed_by may be a map, whose name is used, or a plain value, which is shown as text.
    if (b && b->is_object())
        return common::str(b->get_object(), "name");
    return common::str(b);
}

QString SaleRecord::reference() const
{
    return txt(*m_rec, {"reference"});
}

std::optional<QString> SaleRecord::malformedList() const
{
    // Reports the first of items, exchanges and payments that is present but not a list, so a
    // caller can tell a malformed list from an empty one.
    for (const char *key : {"items", "exchanges", "payments"}) {
        const json::value *v = json::first(*m_rec, {key});
        if (v && !v->is_array())
            return QString::fromLatin1(key);
    }
    return std::nullopt;
}
