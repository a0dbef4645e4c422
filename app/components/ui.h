#pragma once
// Small helpers the shared components build from: colours as style-sheet text and labels in a
// named text style of the theme. The application style sheet sets a font on every widget, so a
// label's size and weight come from its text style (theme::text), not from setFont.

#include "ui/theme.h"

#include <QColor>
#include <QLabel>
#include <QString>
#include <functional>

class QToolButton;

namespace ui {

// "#RRGGBB", or "rgba(r,g,b,a)" when the colour is not opaque.
QString css(const QColor &c);
QColor withAlpha(QRgb rgb, double opacity);

// A label in a named text style and colour (a theme role).
QLabel *label(const QString &text, theme::Text style, const QColor &color,
              QWidget *parent = nullptr);
// Restyles an existing label.
void restyle(QLabel *label, theme::Text style, const QColor &color);

// A label showing an icon of the given size and colour.
QLabel *iconLabel(const QString &icon, int size, const QColor &color, QWidget *parent = nullptr);

// A square tinted with the tone at 12 % holding the icon in the tone, corners of a quarter side.
QLabel *iconTile(const QString &icon, const QColor &tone, int side, int iconSize,
                 QWidget *parent = nullptr);

// The desktop stand-in for pull-to-refresh in a screen's own header that is no app bar (a
// list's search row, a strip of tabs): a quiet grey refresh button, "Refresh (F5)".
QToolButton *refreshButton(std::function<void()> onPressed, QWidget *parent = nullptr);

} // namespace ui
