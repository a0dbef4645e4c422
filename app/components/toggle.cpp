/*
 * Draws a checkable pill switch. The track is brand-coloured when checked and soft grey otherwise,
 * with a white knob at the right or left end and a focus ring while it has the keyboard.
 */
#include "components/toggle.h"

#include "ui/theme.h"

#include <QKeyEvent>
#include <QPainter>

Toggle::Toggle(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void Toggle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track is inset 2 px sideways and 4 px vertically, so at the 44×26 hint it is 40×18 and
    // the knob is 14 across.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? QColor(theme::brand) : QColor(theme::disabledSoft));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (hasFocus()) {
        p.setPen(QPen(QColor(theme::focus), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), track.height() / 2 + 1,
                          track.height() / 2 + 1);
        p.setPen(Qt::NoPen);
    }
    const qreal d = track.height() - 4;
    // The knob keeps a 2 px gap to whichever end it sits at.
    const qreal x = isChecked() ? track.right() - d - 2 : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}
