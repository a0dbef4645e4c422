#pragma once
// The report document, built away from the window's thread: a report of thousands of rows
// takes seconds to lay out, and the window keeps answering meanwhile. The layout layer paints
// on a QPdfWriter of its own with its own fonts, which Qt allows on any thread; it reads the
// lookups (payment-mode labels, state names) that are loaded once at start-up.

#include "base/date_range.h"
#include "base/json.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QWidget;

namespace reports {

// The PDF of a report reply (an empty report for none, or for a reply that is no object) for
// the period, with the shop's record and the report's title. The reply is shared with the
// worker, not copied: nobody may change it meanwhile. Completes on the calling thread; a failure
// to build is rethrown there.
QCoro::Task<QByteArray> buildPdf(std::shared_ptr<const json::value> data, DateRange range,
                                 json::object shop, QString title);

using Build = std::function<QCoro::Task<QByteArray>()>;

// Builds the document and hands it to the share action under the file name (on the desktop a
// save dialog with that name filled in). Throws when building or sharing fails.
QCoro::Task<void> sharePdf(QWidget *context, Build build, QString fileName);
// The system print dialog with the title as the job name; the document is built once the user
// has accepted it and keeps its own A4 pages and margins.
QCoro::Task<void> printPdf(QWidget *context, QString title, Build build);

// Documents being built right now (a busy look may follow it; tests wait for 0).
int buildsRunning();

} // namespace reports
