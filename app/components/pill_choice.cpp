/*
 * Draws a segmented choice. PillChoice lays out one PillOptionButton per option with equal stretch
 * and paints the rounded track behind them. Each button paints its own navy fill at an opacity
 * given by m_level, which setSelected moves to 0 or 1 either at once or through a 180 ms animation
 * that repaints on every value. A click reports the option's value to the callback and to chosen
 * but selects nothing itself; the owner calls setValue to move the selection.
 */
#include "components/pill_choice.h"

#include "components/icons.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

PillOptionButton::PillOptionButton(const PillOption &option, QWidget *parent)
    : QAbstractButton(parent), m_option(option), m_anim(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("pill_") + option.value);
    setText(option.label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(40);
    m_anim->setDuration(180);
    m_anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_level = v.toDouble();
        update();
    });
}

QSize PillOptionButton::sizeHint() const
{
    return {120, 40};
}

void PillOptionButton::setSelected(bool selected, bool animate)
{
    // Returns early only when the flag and the fill already agree. A fade that is still running is
    // restarted toward the requested end.
    if (selected == m_selected && (m_level == (selected ? 1.0 : 0.0)))
        return;
    m_selected = selected;
    m_anim->stop();
    // Hidden buttons, and any call with animate false, jump straight to 0 or 1 with no fade.
    if (!animate || !isVisible()) {
        m_level = selected ? 1.0 : 0.0;
        update();
        return;
    }
    // Starting from the current level lets a reversal in mid-fade turn back smoothly instead of
    // jumping to an end.
    m_anim->setStartValue(m_level);
    m_anim->setEndValue(selected ? 1.0 : 0.0);
    m_anim->start();
}

void PillOptionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_level > 0) {
        QColor fill(theme::navy);
        fill.setAlphaF(float(m_level));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), theme::radius, theme::radius);
        p.fillPath(path, fill);
    }
    if (hasFocus()) {
        // The theme's focus ring, as on every control that takes the keyboard.
        p.setPen(QPen(QColor(theme::focus), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), theme::radius, theme::radius);
    }
    // Blends each channel linearly: t = 0 gives a, t = 1 gives b, and t = 0.5 the midpoint. The
    // result is always opaque.
    auto mix = [](QColor a, QColor b, double t) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    const QColor iconColor = mix(QColor(theme::muted), Qt::white, m_level);
    const QColor textColor = mix(QColor(theme::ink), Qt::white, m_level);
    QFont f = theme::font(theme::Text::BodyStrong);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int iconSize = m_option.icon.isEmpty() ? 0 : 18;
    const int gap = iconSize ? 8 : 0;
    // Elides the label to the width less 16 pixels of padding and the icon with its gap. qMax
    // keeps that width from going negative on a squeezed button.
    const QString label =
        fm.elidedText(text(), Qt::ElideRight, qMax(0, width() - 16 - iconSize - gap));
    const int total = iconSize + gap + fm.horizontalAdvance(label);
    // Icon and text are centred as one block. On a 120-wide button with an 18-pixel icon, an
    // 8-pixel gap and a 60-pixel label, the total is 86 and x = (120 − 86) / 2 = 17.
    int x = (width() - total) / 2;
    if (iconSize) {
        icons::paint(p, m_option.icon, QRectF(x, (height() - iconSize) / 2.0, iconSize, iconSize),
                     iconColor);
        x += iconSize + gap;
    }
    p.setPen(textColor);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

PillChoice::PillChoice(const QString &value, QList<PillOption> options,
                       std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("pillChoice"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // What it holds, for a form that asks before what the user chose is lost.
    setProperty("entryValue", m_value);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    for (const PillOption &o : options) {
        auto *b = new PillOptionButton(o, this);
        // The initial selection is shown without animating.
        b->setSelected(o.value == value, false);
        m_buttons << b;
        row->addWidget(b, 1);
        // The value is captured by copy, so each lambda reports its own option.
        connect(b, &QAbstractButton::clicked, this, [this, v = o.value] {
            if (m_onChanged)
                m_onChanged(v);
            Q_EMIT chosen(v);
        });
    }
}

void PillChoice::setValue(const QString &value)
{
    m_value = value;
    setProperty("entryValue", m_value);
    // Buttons animate by default, the old choice fading out as the new one fades in. A value that
    // matches no option leaves every button unselected.
    for (auto *b : m_buttons)
        b->setSelected(b->option().value == value);
}

// Returns the first button whose value matches, or nullptr when none does.
PillOptionButton *PillChoice::option(const QString &value) const
{
    for (auto *b : m_buttons)
        if (b->option().value == value)
            return b;
    return nullptr;
}

void PillChoice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the 1-pixel antialiased border on pixel centres, keeping it inside
    // the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::radius + 2,
                        theme::radius + 2);
    p.fillPath(path, QColor(theme::page));
    p.setPen(QPen(QColor(theme::border), 1));
    p.drawPath(path);
}
