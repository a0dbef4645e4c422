#pragma once
// Private to the invoice detail (InvoiceScreen): the looks its parts share.

#include "ui/theme.h"

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPixmap;
class QPushButton;
class QWidget;
class Surface;

namespace invoice_detail {

// The content column's widest, on wide windows; the bottom bar lines up with it.
constexpr int maxContentWidth = 860;

inline QColor ink()
{
    return QColor::fromRgb(theme::ink);
}
inline QColor muted()
{
    return QColor::fromRgb(theme::muted);
}
inline QColor navy()
{
    return QColor::fromRgb(theme::navy);
}
inline QColor brand()
{
    return QColor::fromRgb(theme::brand);
}
inline QColor green()
{
    return QColor::fromRgb(theme::green);
}
inline QColor red()
{
    return QColor::fromRgb(theme::red);
}
inline QColor gold()
{
    return QColor::fromRgb(theme::gold);
}
inline QColor whatsApp()
{
    return QColor(theme::whatsApp);
}

// A white box with a thin border and rounded corners.
Surface *box(QWidget *parent = nullptr);
QFrame *divider(QWidget *parent = nullptr);
// A small rounded tag in a colour, on that colour at a light tint.
QLabel *chip(const QString &text, const QColor &color, QWidget *parent = nullptr);
// A round icon button on the colour's tint.
QPushButton *roundButton(const QString &name, const QPixmap &icon, const QColor &color,
                         const QString &tip, QWidget *parent);
// A heading: the text in upper case beside a short gold bar, with an optional grey badge in
// parentheses.
QWidget *invHead(const QString &text, const QString &badge = QString());

} // namespace invoice_detail
