/*
 * Writes a report's period as the hub and the view show it, and the file name of its document,
 * from a DateRange whose days pass through common::ymd. The hub and the view differ only in the
 * separator they hand to one shared helper.
 */
#include "screens/reports/data/report_period.h"

namespace reports {

namespace {

QString joined(const DateRange &range, const QString &separator)
{
    const QString start = common::niceDate(common::ymd(range.start));
    // A one-day range names its day once, with no separator.
    if (range.start == range.end)
        return start;
    return start + separator + common::niceDate(common::ymd(range.end));
}

} // namespace

QString hubPeriod(const DateRange &range)
{
    return joined(range, QStringLiteral(" – "));
}

QString viewPeriod(const DateRange &range)
{
    return joined(range, QStringLiteral(" to "));
}

QString fileName(const QString &title, const DateRange &range)
{
    QString safe;
    safe.reserve(title.size());
    // Each character maps to exactly one character, so the name keeps the title's length: "Sales:
    // Q1" becomes "Sales__Q1".
    for (const QChar c : title) {
        if (c == u' ')
            safe += u'_';
        else if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c))
            safe += u'_';
        else
            safe += c;
    }
    return QStringLiteral("Velmora_") + safe + u'_' + common::ymd(range.start) +
           QStringLiteral("_to_") + common::ymd(range.end) + QStringLiteral(".pdf");
}

} // namespace reports
