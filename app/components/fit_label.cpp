#include "components/fit_label.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

FitLabel::FitLabel(const QString &text, theme::Text style, const QColor &colour, QWidget *parent)
    : QLabel(text, parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Figures and names from the server are shown as written, never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    theme::text(this, style, colour);
}

void FitLabel::setMinimumPixelSize(int px)
{
    m_floor = px;
    update();
}

QSize FitLabel::minimumSizeHint() const
{
    const QSize natural = QLabel::minimumSizeHint();
    return {std::min(natural.width(), 16), natural.height()};
}

void FitLabel::paintEvent(QPaintEvent *e)
{
    const QRect room = contentsRect();
    const QString shown = text();
    QFont f = font();
    if (QFontMetrics(f).horizontalAdvance(shown) <= room.width()) {
        QLabel::paintEvent(e);
        return;
    }
    // The font's size in pixels, whether the style gave it in pixels or in points.
    int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    while (px > m_floor && QFontMetrics(f).horizontalAdvance(shown) > room.width())
        f.setPixelSize(--px);
    QPainter p(this);
    drawFrame(&p);
    p.setFont(f);
    Qt::Alignment align = alignment();
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    const QString fitted = QFontMetrics(f).elidedText(shown, Qt::ElideRight, room.width());
    style()->drawItemText(&p, room, int(align) | Qt::TextSingleLine, palette(), isEnabled(), fitted,
                          foregroundRole());
}
