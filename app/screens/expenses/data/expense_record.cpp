/*
 * Turns expense maps from the server into display text, builds the list query and the save body,
 * and describes the desktop table. Labels come from the Meta lookup lists, and dates and numbers
 * are read through the common helpers. Draft::parts reuses body() so that an upload carries the
 * same entries in the same order. listColumns builds its columns once and reads each record
 * through the same helpers as the rest of the file.
 */
#include "screens/expenses/data/expense_record.h"

#include "base/format.h"
#include "session/meta.h"

#include <QStringList>
#include <algorithm>

namespace expenses {

namespace {

// A missing key gives a null value, which the label and date helpers then get as their input.
json::value keyOf(const json::object &rec, std::string_view key)
{
    const json::value *v = json::at(rec, key);
    return v ? *v : json::value();
}

} // namespace

bool hasReceipt(const json::object &expense)
{
    const json::value *flag = json::at(expense, "has_receipt");
    // Only a real boolean true counts here; "has_receipt" given as 1 or "yes" falls through to the
    // receipt texts.
    if (flag && flag->is_bool() && flag->get_bool())
        return true;
    return !common::str(expense, "receipt").isEmpty() ||
           !common::str(expense, "receipt_url").isEmpty();
}

QString categoryLabel(const json::object &expense)
{
    return Meta::label(Meta::expenseCategories(), keyOf(expense, "category"));
}

QString modeLabel(const json::object &expense)
{
    return Meta::label(Meta::expenseModes(), keyOf(expense, "mode"));
}

QString detailLine(const json::object &expense)
{
    QStringList parts;
    // The order is date, mode, payee; empty parts are skipped, so an expense with no date reads
    // "Cash · Payee" with no leading separator.
    for (const QString &part : {common::niceDate(keyOf(expense, "expense_date")),
                                modeLabel(expense), common::str(expense, "paid_to")}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" · "));
}

QString receiptFileName(const json::value &id)
{
    // Long enough for any id a server gives; a longer text is cut.
    QString name = (id.is_null() ? QString() : json::text(id)).left(64);
    for (QChar &c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!plain)
            c = u'_';
    }
    return QStringLiteral("receipt-") + name + QStringLiteral(".pdf");
}

QDate startDate(const json::object &expense, QDate fallback)
{
    const QDate d = common::parseDate(common::str(expense, "expense_date"));
    // A missing or unreadable date falls back to the given day.
    return d.isValid() ? d : fallback;
}

json::object query(const std::optional<DateRange> &range, const std::optional<QString> &category)
{
    json::object q;
    if (range) {
        q["from"] = json::js(common::ymd(range->start));
        q["to"] = json::js(common::ymd(range->end));
    }
    q["category"] = category ? json::value(json::js(*category)) : json::value();
    return q;
}

json::object Draft::body() const
{
    json::object b;
    // The date is always written as year-month-day text, and the amount stays text, trimmed but
    // sent even when empty.
    b["expense_date"] = json::js(common::ymd(date));
    b["category"] = json::js(category);
    b["amount"] = json::js(amount.trimmed());
    b["mode"] = json::js(mode);
    // A fixed array rather than a map, so the optional keys are added in exactly this order.
    const std::pair<const char *, QString> optional[] = {
        {"paid_to", paidTo}, {"reference", reference}, {"notes", notes}};
    for (const auto &[key, text] : optional) {
        const QString t = text.trimmed();
        if (!t.isEmpty())
            b[key] = json::js(t);
    }
    return b;
}

QList<std::pair<QString, QString>> Draft::parts(bool editing) const
{
    QList<std::pair<QString, QString>> out;
    // Walks body() in its insertion order, turning each value into text.
    for (const auto &entry : body())
        out.append({json::qs(entry.key()), common::str(entry.value())});
    if (editing)
        out.append({QStringLiteral("_method"), QStringLiteral("PUT")});
    return out;
}

QString totalKey(const json::object &total)
{
    return common::str(json::first(total, {"category", "key"}));
}

QString totalName(const json::object &total)
{
    const QString label = common::str(total, "label");
    if (!label.isEmpty())
        return label;
    return Meta::label(Meta::expenseCategories(), keyOf(total, "category"));
}

double totalAmount(const json::object &total)
{
    return common::numOf(common::str(json::first(total, {"total", "amount"})));
}

double totalScale(const json::array &totals)
{
    // Starts at 1, so an empty list or all-zero totals give 1, never 0. Entries that are not maps
    // are skipped.
    double scale = 1;
    for (const json::value &t : totals)
        if (const json::object *o = t.if_object())
            scale = std::max(scale, common::numOf(json::first(*o, {"total", "amount"})));
    return scale;
}

const table::Columns &listColumns()
{
    using table::Cell;
    using table::Kind;
    using table::Record;
    // Static, so the columns are built on the first call and shared by every later call.
    static const table::Columns cols = {
        {.key = QStringLiteral("date"),
         .title = QStringLiteral("Date"),
         .cell =
             [](const Record &e) {
                 return Cell{.text = common::niceDate(keyOf(e, "expense_date"))};
             },
         .sortValue = [](const Record &e) -> QVariant {
             // Sorting uses the parsed date, so rows order by day and not by the shown text.
             return common::parseDate(common::str(e, "expense_date"));
         }},
        {.key = QStringLiteral("category"),
         .title = QStringLiteral("Category"),
         .kind = Kind::TwoLine,
         .flex = 3,
         .cell =
             [](const Record &e) {
                 return Cell{.text = categoryLabel(e),
                             .sub = common::str(e, "notes").simplified(),
                             .bold = true};
             },
         .freeText = true},
        {.key = QStringLiteral("mode"),
         .title = QStringLiteral("Paid by"),
         .flex = 2,
         .cell = [](const Record &e) { return Cell{.text = modeLabel(e)}; },
         .foldInto = QStringLiteral("category")},
        {.key = QStringLiteral("paid_to"),
         .title = QStringLiteral("Paid to"),
         .flex = 3,
         .cell = [](const Record &e) { return Cell{.text = common::str(e, "paid_to")}; },
         .foldInto = QStringLiteral("category")},
        {.key = QStringLiteral("receipt"),
         .title = QStringLiteral("Receipt"),
         .kind = Kind::Tag,
         .cell =
             [](const Record &e) {
                 // No receipt gives an empty cell.
                 return hasReceipt(e)
                            ? Cell{.text = QStringLiteral("Receipt"), .tone = table::Tone::Brand}
                            : Cell{};
             },
         .foldInto = QStringLiteral("category")},
        {.key = QStringLiteral("amount"),
         .title = QStringLiteral("Amount"),
         .kind = Kind::Money,
         .flex = 2,
         .cell =
             [](const Record &e) {
                 return Cell{.text = common::money(json::at(e, "amount")),
                             .tone = table::Tone::Red,
                             .bold = true};
             },
         .sortValue = [](const Record &e) -> QVariant { return common::numOf(e, "amount"); }},
    };
    return cols;
}

} // namespace expenses
