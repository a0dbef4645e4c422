/*
 * Paints a chip button by hand. A level from 0 to 1 mixes each colour between the unselected and
 * the selected look. setSelected fades the level over 180 ms while the chip is visible, and each
 * animation step stores the level and repaints. The hover fill, the focus ring, the icon and the
 * elided text are drawn on top of that level.
 */
#include "components/chip_button.h"

#include "components/icons.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
QFont chipFont(const QFont &base)
{
    QFont f = base;
    f.setPixelSize(theme::look(theme::Text::DetailStrong).px);
    f.setWeight(QFont::Weight(theme::look(theme::Text::DetailStrong).weight));
    return f;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // Blends each channel in a straight line: t = 0 gives a, t = 1 gives b, and white mixed with
    // black at 0.5 gives mid grey. The result is fully opaque.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}
} // namespace

ChipButton::ChipButton(const QString &text, const QString &icon, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_anim(new QVariantAnimation(this))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_anim->setDuration(180);
    m_anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_level = v.toDouble();
        update();
    });
}

void ChipButton::setSelected(bool selected)
{
    // Setting the same state again does nothing and does not restart a fade.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_anim->stop();
    // A hidden chip jumps straight to the end level with no animation.
    if (!isVisible()) {
        m_level = selected ? 1 : 0;
        update();
        return;
    }
    // The fade starts from the current level, so a chip reversed mid-fade turns back from where it
    // stands.
    m_anim->setStartValue(m_level);
    m_anim->setEndValue(selected ? 1.0 : 0.0);
    m_anim->start();
}

void ChipButton::setIconName(const QString &icon)
{
    m_icon = icon;
    // The icon changes the width the size hint asks for.
    updateGeometry();
    update();
}

void ChipButton::setTone(const QColor &tone)
{
    m_tone = tone;
    update();
}

QSize ChipButton::sizeHint() const
{
    const QFontMetrics fm(chipFont(font()));
    const int iconPart = m_icon.isEmpty() ? 0 : 16 + 6;
    // The 28 px cover the 14 px before the content, the 10 px kept after it and a few spare
    // pixels. With 60 px of text and an icon, the hint is 60 + 22 + 28 = 110 by 34.
    return {fm.horizontalAdvance(text()) + iconPart + 28, 34};
}

void ChipButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 8, 8);
    const QColor strong = m_tone.isValid() ? m_tone : QColor(theme::navy);
    const QColor iconTone = m_tone.isValid() ? m_tone : QColor(theme::brand);
    QColor fill = mix(Qt::white, strong, m_level);
    // Hover replaces the mixed fill only while the chip is not selected. While fading out,
    // m_selected is already false, so hover shows at once.
    if (!m_selected && underMouse())
        fill = QColor(theme::chipHover);
    p.fillPath(path, fill);
    p.setPen(QPen(mix(QColor(theme::border), strong, m_level), 1));
    p.drawPath(path);
    if (hasFocus()) {
        p.setPen(QPen(QColor(theme::lightBlue), 1.5));
        // The focus ring sits 1 px inside the border with a radius 1 px smaller.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 7, 7);
    }
    const QFont f = chipFont(font());
    p.setFont(f);
    const QFontMetrics fm(f);
    int x = 14;
    if (!m_icon.isEmpty()) {
        icons::paint(p, m_icon, QRectF(x, (height() - 16) / 2.0, 16, 16),
                     mix(iconTone, Qt::white, m_level));
        x += 22;
    }
    p.setPen(mix(QColor(theme::ink), Qt::white, m_level));
    p.drawText(QRect(x, 0, width() - x - 10, height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(text(), Qt::ElideRight, width() - x - 10));
}
