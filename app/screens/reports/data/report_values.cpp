#include "screens/reports/data/report_values.h"

#include "base/format.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <string_view>

namespace reports {

namespace {

bool isNumber(const json::value *v)
{
    return v && v->is_number();
}

QString keyOf(std::string_view k)
{
    return json::qs(k);
}

// Shown in a register line: not "id", not an object or a list, and not empty as text.
bool shown(const QString &key, const json::value &v)
{
    if (key == QLatin1String("id") || v.is_object() || v.is_array())
        return false;
    return !common::str(v).isEmpty();
}

// The key of a row's amount among the keys shown: the first of the usual names that holds a
// number, else the last money column that does.
template <typename ValueOf> QString amountKeyOf(const QStringList &keys, const ValueOf &valueOf)
{
    for (const char *n : {"total", "grand_total", "amount", "profit", "value", "stock_value",
                          "taxable", "sales", "net"}) {
        const QString k = QString::fromLatin1(n);
        if (keys.contains(k) && isNumber(valueOf(k)))
            return k;
    }
    for (auto it = keys.crbegin(); it != keys.crend(); ++it)
        if (isNumber(valueOf(*it)) && isMoneyColumn(*it))
            return *it;
    return {};
}

} // namespace

bool isMoneyColumn(const QString &key, MoneyIn where)
{
    static const QRegularExpression registerWords(
        QStringLiteral("amount|total|value|taxable|gst|cgst|sgst|igst|profit|cost|price|sales|due|"
                       "paid|net|margin"));
    static const QRegularExpression tableWords(
        QStringLiteral("amount|total|value|taxable|gst|cgst|sgst|igst|profit|cost|price|sales|due|"
                       "paid"));
    const QRegularExpression &words = where == MoneyIn::Register ? registerWords : tableWords;
    return words.match(key).hasMatch() && !key.contains(QLatin1String("percent")) &&
           !key.contains(QLatin1String("gstin")) && key != QLatin1String("gst_rate");
}

bool isIdentifierColumn(const QString &key)
{
    // By what the key names, whatever its case: its last word, and for a number the word
    // before it, so that a name or an amount that merely holds such a word is not a code.
    static const QRegularExpression codes(QStringLiteral(
        "(^|_)(gstin|(hsn|sac)(_code)?|imei_?\\d*|invoice|bill)$|^(.*_)?([a-z0-9]+)_(no|number)$"));
    static const QRegularExpression amountsOrCounts(QStringLiteral(
        "^(amount|total|value|taxable|gst|cgst|sgst|igst|profit|cost|price|sales|due|paid|net|"
        "margin|qty|quantity|units|pcs|stock|count)$"));
    const QRegularExpressionMatch m = codes.match(key.toLower());
    if (!m.hasMatch())
        return false;
    const QString named = m.captured(6);
    return named.isEmpty() || !amountsOrCounts.match(named).hasMatch();
}

QString valueText(const QString &key, const json::value *value)
{
    static const QRegularExpression pieces(
        QStringLiteral("qty|quantity|units|^stock$|in_stock|pcs"));
    if (isNumber(value) && isMoneyColumn(key))
        return common::money(*value);
    if (isNumber(value) && pieces.match(key).hasMatch())
        return common::countText(common::numOf(*value), QStringLiteral("qty"));
    if (key.contains(QLatin1String("date")))
        return common::niceDate(common::str(value));
    if (key == QLatin1String("gst_rate") || key.endsWith(QLatin1String("percent")))
        return common::str(value) + u'%';
    return common::str(value);
}

bool tableBold(const QString &key, const json::value *value)
{
    return isNumber(value) && isMoneyColumn(key, MoneyIn::Table);
}

QString tableText(const QString &key, const json::value *value)
{
    if (tableBold(key, value))
        return common::money(*value);
    if (key.contains(QLatin1String("date")))
        return common::niceDate(common::str(value));
    return common::str(value);
}

RegisterLine registerLine(const json::object &row)
{
    QStringList keys;
    for (const auto &kv : row) {
        const QString key = keyOf(kv.key());
        if (shown(key, kv.value()))
            keys << key;
    }
    auto valueOf = [&row](const QString &key) { return json::at(row, json::ss(key)); };
    auto firstShown = [&keys](std::initializer_list<const char *> names, const QString &skip) {
        for (const char *n : names) {
            const QString k = QString::fromLatin1(n);
            if (k != skip && keys.contains(k))
                return k;
        }
        return QString();
    };

    QString titleKey =
        firstShown({"invoice_no", "bill_no", "credit_note_no", "name", "product", "product_name",
                    "model", "hsn", "gst_rate", "rate", "label", "gstin"},
                   QString());
    if (titleKey.isEmpty() && !keys.isEmpty())
        titleKey = keys.first();
    const QString partyKey = firstShown(
        {"customer", "customer_name", "supplier", "supplier_name", "party", "brand"}, titleKey);
    QString dateKey;
    for (const QString &k : keys) {
        if (k.contains(QLatin1String("date"))) {
            dateKey = k;
            break;
        }
    }
    const QString amountKey = amountKeyOf(keys, valueOf);

    RegisterLine line;
    line.title = titleKey.isEmpty() ? QStringLiteral("—") : valueText(titleKey, valueOf(titleKey));
    QStringList sub;
    if (!dateKey.isEmpty())
        sub << common::niceDate(common::str(valueOf(dateKey)));
    if (!partyKey.isEmpty())
        sub << common::str(valueOf(partyKey));
    line.sub = sub.join(QStringLiteral("  ·  "));
    if (!amountKey.isEmpty()) {
        const double amount = common::numOf(valueOf(amountKey));
        line.amount = common::money(amount);
        line.negative = amount < 0;
    }
    for (const QString &k : keys) {
        if (k == titleKey || k == partyKey || k == dateKey || k == amountKey)
            continue;
        line.extraKeys << k;
        line.extraNames << common::humanize(k);
        line.extraTexts << valueText(k, valueOf(k));
    }
    return line;
}

TableShape tableShape(const std::vector<json::object> &rows)
{
    std::vector<const json::object *> refs;
    refs.reserve(rows.size());
    for (const json::object &r : rows)
        refs.push_back(&r);
    return tableShapeOf(refs);
}

TableShape tableShapeOf(const std::vector<const json::object *> &rows)
{
    // The keys as they lie in the rows: rows of one report mostly repeat one set of keys in one
    // order, so a key is looked for first where the row before had it.
    std::vector<std::string_view> seen;
    for (const json::object *row : rows) {
        size_t at = 0;
        for (const auto &kv : *row) {
            const std::string_view key(kv.key().data(), kv.key().size());
            const bool known = (at < seen.size() && seen[at] == key) ||
                               std::find(seen.begin(), seen.end(), key) != seen.end();
            ++at;
            if (known || key == "id" || kv.value().is_object() || kv.value().is_array())
                continue;
            seen.push_back(key);
        }
    }
    // Words by nature: a key that ends in one of these (a "credit_note_no" is a number).
    static const QRegularExpression prose(
        QStringLiteral("(^|_)(description|notes?|remarks?|address|narration|comments?|reason)$"));
    // Names, which break only at their blanks: a number (an invoice's, a GSTIN) has none.
    static const QRegularExpression name(QStringLiteral(
        "(^|_)(name|supplier|customer|party|product|staff|payee|vendor|category|brand|model)$"));
    TableShape shape;
    for (std::string_view k : seen) {
        const QString key = keyOf(k);
        const bool numeric = !rows.empty() && isNumber(json::at(*rows.front(), k));
        shape.keys << key;
        shape.titles << common::humanize(key);
        shape.numeric << numeric;
        // A code is read in one piece on the screen as in the document: never a name that
        // takes a second line, nor free text cut short.
        const bool code = isIdentifierColumn(key);
        shape.folds << (!shape.folds.isEmpty() && !numeric && !isMoneyColumn(key, MoneyIn::Table));
        shape.freeText << (!code && prose.match(key).hasMatch());
        shape.wraps << (!numeric && !code && !shape.freeText.last() && name.match(key).hasMatch());
    }
    // The party a row is known by, as the register line names it: where the table is short of
    // room it is the first to stand under the row's first column.
    int party = -1;
    for (const char *k :
         {"customer", "customer_name", "supplier", "supplier_name", "party", "brand"})
        if (const qsizetype at = shape.keys.indexOf(QString::fromLatin1(k));
            party < 0 && at > 0 && shape.folds.at(at))
            party = int(at);
    for (int i = 0; i < shape.keys.size(); ++i)
        shape.foldsFirst << (i == party);
    return shape;
}

QList<KeyValue> keyValues(const json::object &data)
{
    QList<KeyValue> out;
    for (const auto &kv : data) {
        const json::value &v = kv.value();
        if (v.is_object() || v.is_array())
            continue;
        const QString key = keyOf(kv.key());
        const bool money = v.is_number() && !key.contains(QLatin1String("count")) &&
                           !key.contains(QLatin1String("invoices"));
        out.push_back({common::humanize(key), money ? common::money(v) : common::str(v)});
    }
    return out;
}

QString searchText(const json::object &row)
{
    // One text lower-cased once: case mapping goes code point by code point, so this is the
    // values lower-cased one by one and joined.
    QString out;
    bool first = true;
    for (const auto &kv : row) {
        if (!first)
            out += u'\n';
        first = false;
        out += common::str(kv.value());
    }
    return std::move(out).toLower();
}

} // namespace reports
