/*
 * Turns a ring with a looping 900 ms animation from 0 to 360 degrees that runs only while the
 * widget is shown. Each value change repaints a faint full track and a 100-degree arc at the
 * current angle.
 */
#include "components/spinner.h"

#include <QPainter>
#include <QVariantAnimation>

Spinner::Spinner(int size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color), m_spin(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(size, size);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Spinner::setColor(const QColor &c)
{
    m_color = c;
    update();
}

void Spinner::showEvent(QShowEvent *)
{
    m_spin->start();
}

void Spinner::hideEvent(QHideEvent *)
{
    m_spin->stop();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is a ninth of the width but at least 2, so a 24-pixel spinner gets about 2.67. The
    // ring is inset by a full pen width.
    const double pen = qMax(2.0, width() / 9.0);
    const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor track = m_color;
    track.setAlphaF(0.25f);
    p.setPen(QPen(track, pen));
    p.drawEllipse(r);
    p.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    // QPainter arcs take sixteenths of a degree, with positive angles turning counter-clockwise.
    // Negating the angle makes the arc turn clockwise.
    const int start = int(-m_spin->currentValue().toDouble() * 16);
    p.drawArc(r, start, 100 * 16);
}
