#pragma once
// Two line icons of the bill screens that the shared set lacks: "document" (a page with a
// folded corner) and "return" (a back-turning arrow). Drawn on a 24 x 24 grid in any colour.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace billicons {

QPixmap pixmap(const QString &name, int size, const QColor &color, qreal dpr = 2.0);
QIcon icon(const QString &name, const QColor &color);

} // namespace billicons
