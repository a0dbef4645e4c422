#pragma once
// Small helpers the shared components build from: colours as style-sheet text and labels with
// their own font and colour. The application style sheet sets a font on every widget, so a
// label's size, weight and colour must come from a style sheet of its own, not from setFont.

#include <QColor>
#include <QLabel>
#include <QString>

namespace ui {

// "#RRGGBB", or "rgba(r,g,b,a)" when the colour is not opaque.
QString css(const QColor &c);
QColor withAlpha(QRgb rgb, double opacity);

// The style sheet text of a font and colour.
QString fontCss(double px, int weight, const QColor &color);

// A label in the given size, weight (400 regular ... 900 black) and colour.
QLabel *label(const QString &text, double px, int weight, const QColor &color,
              QWidget *parent = nullptr);
// Restyles an existing label.
void restyle(QLabel *label, double px, int weight, const QColor &color);

// A label showing an icon of the given size and colour.
QLabel *iconLabel(const QString &icon, int size, const QColor &color, QWidget *parent = nullptr);

// A square tinted with the tone at 12 % holding the icon in the tone, corners of a quarter side.
QLabel *iconTile(const QString &icon, const QColor &tone, int side, int iconSize,
                 QWidget *parent = nullptr);

} // namespace ui
