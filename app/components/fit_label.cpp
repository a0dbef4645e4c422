#include "components/fit_label.h"

#include <QPainter>
#include <algorithm>

FitLabel::FitLabel(QString text, theme::Text style, QColor colour, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_px(theme::look(style).px),
      m_weight(theme::look(style).weight), m_colour(std::move(colour))
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(QFontMetrics(fontAt(m_px)).height());
}

void FitLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void FitLabel::setAlignment(Qt::Alignment a)
{
    m_align = a;
    update();
}

void FitLabel::setMinimumPixelSize(int px)
{
    m_floor = px;
    update();
}

QFont FitLabel::fontAt(int px) const
{
    QFont f = font();
    f.setPixelSize(std::max(1, px));
    f.setWeight(QFont::Weight(m_weight));
    return f;
}

QSize FitLabel::sizeHint() const
{
    const QFontMetrics fm(fontAt(m_px));
    return {fm.horizontalAdvance(m_text) + 2, height()};
}

QSize FitLabel::minimumSizeHint() const
{
    return {16, height()};
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    int px = m_px;
    QFont f = fontAt(px);
    while (px > m_floor && QFontMetrics(f).horizontalAdvance(m_text) > width())
        f = fontAt(--px);
    p.setFont(f);
    p.setPen(m_colour);
    const QString shown = QFontMetrics(f).elidedText(m_text, Qt::ElideRight, width());
    Qt::Alignment align = m_align;
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    p.drawText(rect(), int(align) | Qt::TextSingleLine, shown);
}
