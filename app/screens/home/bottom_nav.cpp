/*
 * Draws and drives a bottom tab bar whose entries keep fixed indexes 0 to 4. Reports (3) is shown
 * only to owners, so for others a tab's index and its slot differ: More keeps index 4 at slot 3.
 * The selection is held as an index, slotOf maps it to a slot, and m_markAt is the slot position,
 * fractional during the slide animation, where the top bar, the gold dot and the focus ring are
 * painted. Clicks and the Left/Right keys only report a tap through onTap; the selection moves
 * only when setSelected is called.
 */
#include "screens/home/bottom_nav.h"

#include "components/icons.h"
#include "components/ui.h"
#include "session/shop.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

BottomNav::BottomNav(int selected, std::function<void(int)> onTap, QWidget *parent)
    : QWidget(parent), m_entries(entries(Shop::isOwner())), m_selected(selected),
      m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("bottomNav"));
    setFixedHeight(62);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // An index not among the entries puts the mark at slot 0, but paintEvent draws no marks for
    // it.
    m_markAt = std::max(0, slotOf(m_selected));
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(180);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Each animation step moves the mark and repaints.
        m_markAt = v.toDouble();
        update();
    });
}

QList<BottomNav::Entry> BottomNav::entries(bool owner)
{
    QList<Entry> out = {
        {0, QStringLiteral("Home"), QStringLiteral("home"), QStringLiteral("home_filled")},
        {1, QStringLiteral("Sales"), QStringLiteral("long_receipt"),
         QStringLiteral("long_receipt_filled")},
        {2, QStringLiteral("Stock"), QStringLiteral("box"), QStringLiteral("box_filled")},
        {3, QStringLiteral("Reports"), QStringLiteral("bar_chart"),
         QStringLiteral("bar_chart_filled")},
        {4, QStringLiteral("More"), QStringLiteral("grid"), QStringLiteral("grid_filled")},
    };
    if (!owner)
        out.removeAt(3);
    return out;
}

int BottomNav::slotOf(int index) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].index == index)
            return i;
    return -1;
}

void BottomNav::setSelected(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    const int to = slotOf(index);
    // A selection that is not shown has no slot, so the marks disappear on the next paint.
    if (to < 0) {
        update();
        return;
    }
    // Stopped first, and started from the current m_markAt, so a slide interrupted halfway
    // continues from where the mark is; a hidden bar jumps straight to the slot.
    m_slide->stop();
    if (isVisible()) {
        m_slide->setStartValue(m_markAt);
        m_slide->setEndValue(double(to));
        m_slide->start();
    } else {
        m_markAt = to;
        update();
    }
}

void BottomNav::tapIndex(int index)
{
    // Taps on indexes that are not shown are ignored, and the callback may be unset.
    if (slotOf(index) >= 0 && m_onTap)
        m_onTap(index);
}

void BottomNav::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || m_entries.isEmpty() ||
        !rect().contains(e->position().toPoint()))
        return;
    // Slots are equal in width. For example, a width of 400 with 4 entries gives 100, so x = 250
    // falls in slot 2; the clamp keeps a press at the very edge in the last slot.
    const double w = double(width()) / m_entries.size();
    const int slot = std::clamp(int(e->position().x() / w), 0, int(m_entries.size()) - 1);
    tapIndex(m_entries[slot].index);
}

void BottomNav::keyPressEvent(QKeyEvent *e)
{
    // Moves are relative to the selected slot. When the selection is not shown, the slot is -1 and
    // neither arrow taps.
    const int slot = slotOf(m_selected);
    if (e->key() == Qt::Key_Left && slot > 0) {
        tapIndex(m_entries[slot - 1].index);
        return;
    }
    if (e->key() == Qt::Key_Right && slot >= 0 && slot + 1 < m_entries.size()) {
        tapIndex(m_entries[slot + 1].index);
        return;
    }
    QWidget::keyPressEvent(e);
}

void BottomNav::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), 1), QColor(theme::border));
    if (m_entries.isEmpty())
        return;
    const double w = double(width()) / m_entries.size();
    const QColor dark(theme::navy);
    const QColor grey(theme::muted);
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries[i];
        const bool on = e.index == m_selected;
        const double x = i * w;
        if (i > 0)
            p.fillRect(QRectF(x, 16, 1, height() - 32), QColor(theme::dividerSoft));
        icons::paint(p, on ? e.selectedIcon : e.icon, QRectF(x + w / 2 - 12, 11, 24, 24),
                     on ? dark : grey);
        // The tag style; the tabs not shown are in its regular weight.
        QFont f = theme::font(theme::Text::Tag);
        if (!on)
            f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(on ? dark : grey);
        p.drawText(QRectF(x, 37, w, 14), Qt::AlignHCenter | Qt::AlignVCenter, e.label);
    }
    // The marks of the selected entry: a short bar on top and a gold dot under the label.
    if (slotOf(m_selected) >= 0) {
        // The marks follow m_markAt rather than the selected slot, so they slide with the
        // animation, and the focus ring moves with them.
        const double cx = m_markAt * w + w / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawRoundedRect(QRectF(cx - 14, 1, 28, 3), 1.5, 1.5);
        p.setBrush(QColor(theme::gold));
        p.drawEllipse(QPointF(cx, 56), 2.2, 2.2);
        if (hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(theme::lightBlue), 2));
            p.drawRoundedRect(QRectF(m_markAt * w + 3, 4, w - 6, height() - 8), 8, 8);
        }
    }
}
