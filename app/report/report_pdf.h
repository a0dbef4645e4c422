#pragma once
// A loaded report as an A4 document that flows over as many pages as it needs: a banner with
// the shop and the period, the key figures as cards, the takings by payment mode and one table
// per section of rows with a totals row. It knows no report's columns in advance: formats and
// alignment follow from the column keys and the values.

#include "base/json.h"
#include "doc/block.h"
#include "doc/document.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <qcoro/qcorotask.h>
#include <vector>

class ReportPdf {
public:
    ReportPdf() = delete;

    // Throws doc::DocumentError when `summary` is present but is not a list.
    static QCoro::Task<QByteArray> build(json::object data, QDate from, QDate to, json::object shop,
                                         QString title);
    // The same, without waiting.
    static QByteArray render(const json::object &data, const QDate &from, const QDate &to,
                             const json::object &shop, const QString &title);

    // "Velmora_" + the title with blanks as "_" + "_" + first day + "_to_" + last day + ".pdf".
    static QString fileName(const QString &title, const QDate &from, const QDate &to);

    // Amounts: "Rs. 1,23,456.00".
    static QString rs(const json::value *value);
    static QString rs(double value);
    static QString _cell(const QString &key, const json::value *value);
    static bool _isMoneyKey(const QString &key);
    // The faces the report is set in: the Helvetica stand-in that ships with the program
    // (doc::helvetica()), the same on every machine; else the bills' own face, else whatever
    // the machine gives for Helvetica. The report writes "Rs." and needs no rupee sign.
    static doc::Faces _faces();
    // The period as printed: one day once, else both days joined by " to ".
    static QString _period(const QDate &from, const QDate &to);

    // The body blocks for the flowing pages, measured in the document's context, and the page
    // they flow on: A4 upright, or turned where a table does not fit the upright width.
    static std::vector<doc::Ptr> reportBody(const json::object &data, const json::object &shop,
                                            const QString &title, const QString &period,
                                            const doc::Context &ctx, doc::PageSetup &page);
};
