#include "components/fit_label.h"

#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

FitLabel::FitLabel(const QString &text, theme::Text style, const QColor &colour, QWidget *parent)
    : QLabel(text, parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Figures and names from the server are shown as written, never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // A label with padding (a pill) would otherwise set its text half an "x" further in on the
    // aligned side, past the room its padding leaves on the other: the padding is the room.
    setIndent(0);
    theme::text(this, style, colour);
}

void FitLabel::setMinimumPixelSize(int px)
{
    m_floor = px;
    update();
}

void FitLabel::setKeepsWhole(bool keep)
{
    m_keepsWhole = keep;
    updateGeometry();
}

QSize FitLabel::minimumSizeHint() const
{
    const QSize natural = QLabel::minimumSizeHint();
    if (!m_keepsWhole)
        return {std::min(natural.width(), leastWidth), natural.height()};
    QFont f = font();
    f.setPixelSize(m_floor);
    const QMargins around = contentsMargins();
    const int m = 2 * margin() + std::max(0, indent()) + around.left() + around.right();
    const int whole = int(std::ceil(QFontMetricsF(f).horizontalAdvance(text()))) + m;
    return {std::min(natural.width(), whole), natural.height()};
}

QRect FitLabel::textRoom() const
{
    // Inside the padding and border (the style sheet's, counted in the contents margins) and
    // the margin, as the label lays its text out.
    const int m = margin();
    QRect room = contentsRect().adjusted(m, m, -m, -m);
    if (indent() > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent());
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent());
    }
    // A page that scrolls only up and down shows what lies within its view and no more: the
    // part of the label under its scroll bar, or past its edge, is no room for the figure.
    for (const QWidget *p = parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (!area || area->viewport() != p ||
            area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            continue;
        const int left = mapFrom(p, QPoint(0, 0)).x();
        room.setLeft(std::max(room.left(), left));
        room.setRight(std::min(room.right(), left + p->width() - 1));
    }
    return room;
}

QFont FitLabel::shrunk(QFont font, const QString &text, double width, int floorPx, double around)
{
    const auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(text) + around <= width; };
    if (fits())
        return font;
    int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (px > floorPx && !fits())
        font.setPixelSize(--px);
    return font;
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect room = textRoom();
    if (room.width() <= 0)
        return;
    const QString shown = text();
    // The text in its own size while it fits, else the font's size in pixels (whether the style
    // gave it in pixels or in points) lowered until it does, down to the floor. Measured to the
    // fraction of a pixel, as it is drawn.
    const QFont f = shrunk(font(), shown, room.width(), m_floor);
    const auto advance = [&] { return QFontMetricsF(f).horizontalAdvance(shown); };
    p.setFont(f);
    Qt::Alignment align = alignment();
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    const QString fitted = advance() > room.width()
                               ? QFontMetrics(f).elidedText(shown, Qt::ElideRight, room.width())
                               : shown;
    style()->drawItemText(&p, room, int(align) | Qt::TextSingleLine, palette(), isEnabled(), fitted,
                          foregroundRole());
}
