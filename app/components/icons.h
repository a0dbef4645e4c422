#pragma once
// The program's one icon set: line icons drawn from our own vector shapes on a 24 x 24 grid, in
// any colour and at any size. Unknown names draw nothing. A few other names the screens use
// ("plus", "trash", "scan", "store"...) stand for icons of the set.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;

namespace icons {

// A crisp pixmap of the icon in a size x size square.
QPixmap pixmap(const QString &name, int size, const QColor &color, qreal dpr = 1.0);
// An icon that renders itself at whatever size it is asked for.
QIcon icon(const QString &name, const QColor &color);
// Paints the icon into a rectangle.
void paint(QPainter &p, const QString &name, const QRectF &rect, const QColor &color);
// Whether an icon of that name exists.
bool has(const QString &name);
// Every icon name (for the gallery sheet).
QStringList names();
// The icon of a payment mode key ("cash", "upi", "card", "bank", "finance", "other"); unknown
// keys take the cash icon.
QString paymentIcon(const QString &mode);

} // namespace icons
