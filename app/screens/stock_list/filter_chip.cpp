/*
 * Paints a pill-shaped button by hand: a rounded outline, then from left to right the icon, the
 * caption and a small pill badge holding the count, all placed by fixed spacing constants.
 * sizeHint adds up the same spacing that paintEvent walks through. Because of that, setCount
 * updates the geometry when the number's width may change, while setChosen only repaints.
 */
#include "screens/stock_list/filter_chip.h"

#include "components/icons.h"
#include "ui/theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

namespace {
constexpr int kHeight = 34;
constexpr int kIcon = 16;
} // namespace

FilterChip::FilterChip(const QString &icon, const QString &caption, const QColor &color,
                       QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_color(color)
{
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont FilterChip::captionFont() const
{
    return theme::font(theme::Text::DetailStrong);
}

QFont FilterChip::badgeFont() const
{
    return theme::font(theme::Text::Tag);
}

void FilterChip::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    updateGeometry();
    update();
}

void FilterChip::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    update();
}

QSize FilterChip::sizeHint() const
{
    const double caption = QFontMetricsF(captionFont()).horizontalAdvance(text());
    const double badge = QFontMetricsF(badgeFont()).horizontalAdvance(QString::number(m_count));
    // 12 leading, the icon, 6, the caption, 8, a badge at least 20 wide, and 10 trailing. For
    // example, a 60px caption and a 7px count give 12+16+6+60+8+20+10 = 132.
    return {qCeil(12 + kIcon + 6 + caption + 8 + std::max(badge + 12, 20.0) + 10), kHeight};
}

void FilterChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the 1 or 2px pen is not clipped at the widget's edge; a radius of half
    // the height makes the ends fully round.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = r.height() / 2;
    if (hasFocus()) {
        p.setPen(QPen(QColor::fromRgb(theme::focus), 2));
        p.setBrush(m_chosen ? m_color : QColor(Qt::white));
    } else {
        p.setPen(QPen(m_chosen ? m_color : QColor::fromRgb(theme::border), 1));
        p.setBrush(m_chosen ? m_color : QColor(Qt::white));
    }
    p.drawRoundedRect(r, radius, radius);

    const QColor ink = m_chosen ? QColor(Qt::white) : QColor::fromRgb(theme::ink);
    // r.left() is 1, so the icon starts at 12, matching the 12 in sizeHint.
    double x = r.left() + 11;
    icons::paint(p, m_icon, QRectF(x, r.center().y() - kIcon / 2.0, kIcon, kIcon),
                 m_chosen ? QColor(Qt::white) : m_color);
    x += kIcon + 6;
    p.setFont(captionFont());
    p.setPen(ink);
    const double captionWidth = QFontMetricsF(captionFont()).horizontalAdvance(text());
    p.drawText(QRectF(x, r.top(), captionWidth + 2, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
    x += captionWidth + 8;

    const QString n = QString::number(m_count);
    const double badgeWidth = std::max(QFontMetricsF(badgeFont()).horizontalAdvance(n) + 12, 20.0);
    const QRectF badge(x, r.center().y() - 9, badgeWidth, 18);
    QColor fill = m_chosen ? QColor(Qt::white) : m_color;
    // A translucent fill: white at 25% on a chosen chip, the chip's colour at 12% otherwise.
    fill.setAlphaF(m_chosen ? 0.25f : 0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(badge, 9, 9);
    p.setFont(badgeFont());
    p.setPen(m_chosen ? QColor(Qt::white) : m_color);
    p.drawText(badge, Qt::AlignCenter, n);
}
