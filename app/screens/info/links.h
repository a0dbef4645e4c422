#pragma once
// How other areas reach the shop's information pages (terms, privacy, contact, ...) and hand
// links to the system.

#include "base/json.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class QWidget;

namespace info {

// Pushes the page for a slug on the nearest screen stack, titled with the given title, and
// completes when it closes. Never fails: the page shows its own loading and errors.
QCoro::Task<json::value> openPage(QWidget *context, QString slug, QString title);

// Only web, telephone and mail links leave the program; anything else (file:, javascript:,
// custom schemes, relative paths) could run or expose something on this computer.
bool isOpenableLink(const QUrl &url);
// Hands an openable link to the system; refuses any other with a notice. True when handed on.
bool openLink(QWidget *context, const QUrl &url);

} // namespace info
