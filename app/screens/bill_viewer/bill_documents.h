#pragma once
// The bill documents of one layout, as the sales screens use them: built from the bill and the
// signed-in shop's settings, named, shared and saved. The bill is never changed.

#include "json.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace billdocs {

// The PDF of the layout: the 80 mm receipt when thermal, else the A4 tax invoice.
QCoro::Task<QByteArray> build(json::object sale, bool thermal);
// "<invoice_no or invoice>[_thermal].pdf"
QString fileName(const json::object &sale, bool thermal);
QCoro::Task<void> share(json::object sale, bool thermal);
// Writes the document and gives the written file's full path.
QCoro::Task<QString> saveToDownloads(json::object sale, bool thermal);
// Whether a saved file went into the user's Downloads folder (else the fallback folder).
bool inDownloads(const QString &path);

} // namespace billdocs
