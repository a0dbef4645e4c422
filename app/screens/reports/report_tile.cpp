/*
 * Paints a white tile, tinted while hovered, with a focus ring while it has focus, and turns
 * either a left click released inside it or the callback handed to keyboard::markPressable into
 * the pressed signal. Hover and focus changes only set state and call update(), so paintEvent
 * reads m_hover and hasFocus() afresh each time.
 */
#include "screens/reports/report_tile.h"

#include "ui/keyboard.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ReportTile::ReportTile(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    keyboard::markPressable(this, [this] { Q_EMIT pressed(); });
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ReportTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_hover ? QColor(theme::rowHover) : QColor(Qt::white));
    if (hasFocus()) {
        p.setPen(QPen(QColor(theme::focus), 2));
        p.setBrush(Qt::NoBrush);
        // The ring is inset by 1.5 px, so the 2 px pen covers 0.5 to 2.5 px from each edge and is
        // never clipped by the widget's rect.
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
}

void ReportTile::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void ReportTile::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void ReportTile::mouseReleaseEvent(QMouseEvent *e)
{
    // A press counts only when the release is inside the tile, so dragging off before letting go
    // presses nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT pressed();
}

void ReportTile::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    update();
}

void ReportTile::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}
