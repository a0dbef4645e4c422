#pragma once
// The shop's information pages (terms, privacy, contact, ...) as the server keeps them, and the
// one way to open them and the links inside them.

#include "base/json.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class QWidget;

namespace info {

struct Look {
    QString icon; // a glyph name
    QRgb colour;
};

// The icon and colour of a page by its slug (exact comparison); grey "article" otherwise.
Look pageLook(const QString &slug);

// Pushes the page for a slug on the nearest screen stack, titled with the given title, and
// completes when it closes. Never fails: the page shows its own loading and errors.
QCoro::Task<json::value> openPage(QWidget *context, QString slug, QString title);

// Only web, telephone and mail links leave the program; anything else (file:, javascript:,
// custom schemes, relative paths) could run or expose something on this computer.
bool isOpenableLink(const QUrl &url);
// Hands an openable link to the system; refuses any other with a notice. True when handed on.
bool openLink(QWidget *context, const QUrl &url);

// A column no wider than maxWidth, centred in a wide window so that lines stay readable.
QWidget *centred(QWidget *column, int maxWidth = 880);

// The entries of GET /pages: "data" of an object, else the reply itself; map entries only.
json::array pageList(const json::value &reply);
// The page of GET /pages/<slug>: "data" when that is a map, else the reply (empty when the
// reply is no map at all).
json::object pageDetail(const json::value &reply);

} // namespace info
