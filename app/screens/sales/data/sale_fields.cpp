/*
 * Pulls display values out of saved sale maps. The money readers wrap the map in a SaleRecord, so
 * their key fallbacks are the ones SaleRecord uses. The list, IMEI, phone and title readers work
 * on the map directly. numberBody turns typed text into a request number, and initialsOf makes up
 * to two upper-case letters from a name.
 */
#include "screens/sales/data/sale_fields.h"

#include "base/format.h"
#include "screens/products/data/product_names.h"
#include "screens/sales/data/sale_record.h"

#include <QRegularExpression>
#include <cmath>

namespace sales {

double totalOf(const json::object &sale)
{
    // Each call builds a SaleRecord over the map just for this one read.
    return SaleRecord(sale).total();
}

double paidOf(const json::object &sale)
{
    return SaleRecord(sale).paid();
}

double dueOf(const json::object &sale)
{
    return SaleRecord(sale).due();
}

double taxableOf(const json::object &sale)
{
    return SaleRecord(sale).taxable();
}

QString dueText(const json::object &sale)
{
    // Read with common::str instead of as a number, unlike dueOf.
    return common::str(json::first(sale, {"due", "balance_due"}));
}

QList<json::object> mapsOf(const json::object &rec, std::string_view key)
{
    QList<json::object> out;
    if (const json::array *list = json::arrayAt(rec, key)) {
        for (const json::value &v : *list) {
            // Entries that are not maps are skipped, so a list of bare ids gives an empty result.
            if (v.is_object())
                out << v.get_object();
        }
    }
    return out;
}

QList<json::object> itemsOf(const json::object &sale)
{
    return mapsOf(sale, "items");
}

QList<json::object> paymentsOf(const json::object &sale)
{
    return mapsOf(sale, "payments");
}

QList<json::object> exchangesOf(const json::object &sale)
{
    const json::value *list = json::at(sale, "exchanges");
    // A present, non-null exchanges key is used whatever it holds. Only a missing or null key lets
    // a lone exchange map be used.
    if (list && !list->is_null())
        return mapsOf(sale, "exchanges");
    if (const json::object *one = json::objectAt(sale, "exchange"))
        return {*one};
    return {};
}

QString imeiOf(const json::object &item)
{
    if (const json::object *imei = json::objectAt(item, "imei"))
        return common::str(*imei, "imei1");
    return common::str(item, "imei1");
}

bool isPhoneLine(const json::object &item)
{
    static const QString mobile = QStringLiteral("mobile");
    // Any one sign is enough: IMEI text, a non-null imei_id, a mobile type on the line, and last
    // the product's type.
    if (!imeiOf(item).isEmpty())
        return true;
    if (const json::value *id = json::at(item, "imei_id"); id && !id->is_null())
        return true;
    if (common::str(item, "type") == mobile || common::str(item, "product_type") == mobile)
        return true;
    if (const json::object *product = json::objectAt(item, "product"))
        return common::str(*product, "type") == mobile;
    return false;
}

QString itemTitle(const json::object &item)
{
    if (const json::object *product = json::objectAt(item, "product"))
        return products::productTitle(*product);
    return common::str(json::first(item, {"product_name", "name", "description"}));
}

json::value qtyOf(const json::object &item)
{
    const json::value *q = json::first(item, {"qty"});
    // qty comes back as stored, number or text; a missing qty gives 1.
    return q ? *q : json::value(1);
}

json::value numberBody(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    // Whole-number text becomes a 64-bit integer, so "15999" posts 15999 and "-7" posts -7. Text
    // too large for toLongLong falls through.
    if (integer.match(t).hasMatch()) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok)
            return json::value(std::int64_t(n));
    }
    // Other text goes through common::numOf. Text that is no number reads as 0 and posts the
    // integer 0, "2.0" stays the real 2.0, and an integer too large for 64 bits posts as a real.
    const double d = common::numOf(t);
    if (d == std::floor(d) && std::fabs(d) < 1e15 && !t.contains(u'.') && !t.contains(u'e') &&
        !t.contains(u'E'))
        return json::value(std::int64_t(d));
    return json::value(d);
}

QString initialsOf(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    // A blank or whitespace-only name gives "?".
    if (words.isEmpty())
        return QStringLiteral("?");
    QString out;
    // At most two words count, so "dark blue sky" gives "DB".
    for (int i = 0; i < words.size() && i < 2; ++i)
        out += words.at(i).at(0);
    return out.toUpper();
}

} // namespace sales
