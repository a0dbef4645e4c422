#pragma once
// The shop's information pages (terms, privacy, contact, ...) as the server keeps them, and the
// one way to open them and the links inside them.

#include "base/json.h"
#include "screens/info/links.h"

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

// A column no wider than maxWidth, centred in a wide window so that lines stay readable.
QWidget *centred(QWidget *column, int maxWidth = 880);

// The entries of GET /pages: "data" of an object, else the reply itself; map entries only.
json::array pageList(const json::value &reply);
// The page of GET /pages/<slug>: "data" when that is a map, else the reply (empty when the
// reply is no map at all).
json::object pageDetail(const json::value &reply);

} // namespace info
