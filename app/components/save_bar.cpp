/*
 * Pairs SaveButton, which paints its own navy or grey face with icon and label, with SaveBar, the
 * rounded strip that holds it and decides when it works. While busy, the button paints no icon or
 * label and shows a Spinner child instead. placeSpinner centres the spinner alone or, once
 * setProgress has recorded a percentage, together with the "Uploading N%" text painted to its
 * right. SaveBar keeps the button enabled only when it has a callback and is not busy, so setBusy
 * and setOnPressed both end with refresh.
 */
#include "components/save_bar.h"

#include "components/icons.h"
#include "components/spinner.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

SaveButton::SaveButton(const QString &label, const QString &icon, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_spinner(new Spinner(24, Qt::white, this))
{
    setObjectName(QStringLiteral("saveButton"));
    setText(label);
    setFixedHeight(54);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_spinner->hide();
}

void SaveButton::setBusy(bool busy)
{
    m_busy = busy;
    // Going idle resets the percentage, so the next busy period shows the spinner alone until new
    // progress arrives.
    if (!busy)
        m_percent = -1;
    m_spinner->setVisible(busy);
    placeSpinner();
    update();
}

void SaveButton::setProgress(qint64 sent, qint64 total)
{
    // Ignores progress when idle or when the total is zero or negative, which also avoids dividing
    // by zero.
    if (!m_busy || total <= 0)
        return;
    // sent is clamped to 0..total before scaling, so overshoot reads 100. For example, 450 of 1000
    // bytes gives 45. Integer division truncates, so 999 of 1000 shows 99.
    const int percent = int(std::clamp<qint64>(sent, 0, total) * 100 / total);
    // An unchanged whole percentage skips the relayout and repaint.
    if (percent == m_percent)
        return;
    m_percent = percent;
    placeSpinner();
    update();
}

QString SaveButton::progressText() const
{
    return m_busy && m_percent >= 0 ? QStringLiteral("Uploading %1%").arg(m_percent) : QString();
}

void SaveButton::placeSpinner()
{
    int x = (width() - m_spinner->width()) / 2;
    if (const QString text = progressText(); !text.isEmpty()) {
        // The spinner, a gap and the text, centred together.
        const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text);
        // Example: a width of 300, a 24-pixel spinner and 120 pixels of text give x = (300 − 24 −
        // 10 − 120) / 2 = 73. paintEvent then starts the text at the spinner's right edge plus 11,
        // which is 107, leaving the same 10-pixel gap.
        x = (width() - m_spinner->width() - 10 - textWidth) / 2;
    }
    // The clamp at 0 keeps the spinner at the left edge when the text is wider than the button.
    m_spinner->move(std::max(0, x), (height() - m_spinner->height()) / 2);
}

QFont SaveButton::labelFont() const
{
    return theme::font(theme::Text::Section);
}

// The spinner is a child widget placed by hand, so every resize must place it again.
void SaveButton::resizeEvent(QResizeEvent *)
{
    placeSpinner();
}

void SaveButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = isEnabled() ? QColor(theme::navy) : QColor(theme::disabled);
    // Pressed lightens more than hover; a disabled button keeps its flat grey.
    if (isEnabled() && isDown())
        fill = fill.lighter(130);
    else if (isEnabled() && underMouse())
        fill = fill.lighter(115);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, fill);
    if (hasFocus() && isEnabled()) {
        p.setPen(QPen(QColor(theme::focus), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
    const QFont f = labelFont();
    p.setFont(f);
    if (m_busy) {
        if (const QString text = progressText(); !text.isEmpty()) {
            p.setPen(Qt::white);
            const int x = m_spinner->geometry().right() + 11;
            p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        return;
    }
    const QFontMetrics fm(f);
    const int iconSize = m_icon.isEmpty() ? 0 : 20;
    const int gap = iconSize ? 8 : 0;
    const int room = width() - 32 - iconSize - gap;
    const QString text = fm.elidedText(this->text(), Qt::ElideRight, qMax(0, room));
    const int contentWidth = iconSize + gap + fm.horizontalAdvance(text);
    int x = (width() - contentWidth) / 2;
    if (iconSize) {
        icons::paint(p, m_icon, QRectF(x, (height() - iconSize) / 2.0, iconSize, iconSize),
                     Qt::white);
        x += iconSize + gap;
    }
    p.setPen(Qt::white);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

SaveBar::SaveBar(const QString &label, const QString &icon, bool busy,
                 std::function<void()> onPressed, QWidget *parent)
    : Surface(parent), m_button(new SaveButton(label, icon, this)),
      m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("saveBar"));
    common::keepClearOfNotices(this);
    setFill(Qt::white)
        ->setBorder(QColor(theme::border), 1)
        ->setRadius(12, Surface::TopLeft | Surface::TopRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 12);
    row->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // Presses are ignored while busy or without a callback even if a click slips through.
        if (m_onPressed && !m_button->isBusy())
            m_onPressed();
    });
    m_button->setBusy(busy);
    refresh();
}

void SaveBar::setBusy(bool busy)
{
    m_button->setBusy(busy);
    refresh();
}

void SaveBar::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    refresh();
}

void SaveBar::setLabel(const QString &label)
{
    m_button->setText(label);
    m_button->update();
}

void SaveBar::refresh()
{
    // A button with no callback, or one that is busy, is disabled, and paintEvent then draws it
    // grey.
    m_button->setEnabled(m_onPressed && !m_button->isBusy());
}
