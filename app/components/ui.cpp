/*
 * Builds small styled pieces for the shared components: colours as style-sheet text, labels styled
 * through theme::text, icon labels, tinted icon tiles and a quiet refresh button. Each widget is
 * created with the given parent, which owns it.
 */
#include "components/ui.h"

#include "components/icons.h"

#include <QToolButton>

namespace ui {

QString css(const QColor &c)
{
    // An opaque colour gives #rrggbb. Any other alpha gives rgba with the alpha as a fraction to
    // three decimals; for example, alpha 128 gives 0.502.
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(QString::number(c.alphaF(), 'f', 3));
}

QColor withAlpha(QRgb rgb, double opacity)
{
    QColor c = QColor::fromRgba(rgb);
    // The opacity replaces the alpha the rgb value carried.
    c.setAlphaF(float(opacity));
    return c;
}

QLabel *label(const QString &text, theme::Text style, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    restyle(l, style, color);
    return l;
}

void restyle(QLabel *label, theme::Text style, const QColor &color)
{
    theme::text(label, style, color);
}

QLabel *iconLabel(const QString &icon, int size, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFixedSize(size, size);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(icons::pixmap(icon, size, color, l->devicePixelRatioF()));
    // The icon name is kept under the same property that the app bar reads to recolour its
    // buttons.
    l->setProperty("iconName", icon);
    return l;
}

QLabel *iconTile(const QString &icon, const QColor &tone, int side, int iconSize, QWidget *parent)
{
    auto *tile = new QLabel(parent);
    tile->setFixedSize(side, side);
    tile->setAlignment(Qt::AlignCenter);
    QColor bg = tone;
    // The background is the tone at 12 % opacity, and the corner radius is a quarter of the side,
    // so side 40 gives radius 10.
    bg.setAlphaF(0.12f);
    // The tint follows the caller's tone and the corners the side, which no rule of the theme's
    // sheet can hold.
    tile->setStyleSheet(
        QStringLiteral("background: %1; border-radius: %2px;").arg(css(bg)).arg(side / 4));
    // The pixmap is always rendered at device pixel ratio 2, whatever the screen's own ratio is.
    tile->setPixmap(icons::pixmap(icon, iconSize, tone, 2.0));
    return tile;
}

QToolButton *refreshButton(std::function<void()> onPressed, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("refreshButton"));
    b->setToolTip(QStringLiteral("Refresh (F5)"));
    b->setIcon(icons::icon(QStringLiteral("refresh"), QColor(theme::muted)));
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    theme::mark(b, "quiet");
    // The callback is moved into the slot, and an empty one makes clicks do nothing.
    QObject::connect(b, &QToolButton::clicked, b, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    return b;
}

} // namespace ui
