#pragma once
// How other areas reach the parties screens: picking a customer or a supplier, and the round
// call button of a party.

#include "base/json.h"

#include <QColor>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace parties {

// Opens the list of "customers" or "suppliers" to pick from; completes with the picked (or newly
// added) party's record, null after back.
QCoro::Task<json::value> pick(QWidget *context, QString kind);

// A round tinted button that hands its link to the system.
QWidget *linkButton(const QString &icon, const QColor &colour, const QString &link,
                    const QString &name);

} // namespace parties
