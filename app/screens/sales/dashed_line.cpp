/*
 * Paints a horizontal dashed rule. The constructor fixes the widget's height to sizeHint's 14
 * pixels, so it can stretch only sideways. paintEvent fills dashCount() antialiased rectangles
 * spaced dashStep apart and centres them vertically.
 */
#include "screens/sales/dashed_line.h"

#include <QPainter>

namespace {
constexpr int gapAround = 6;
constexpr double dashHeight = 1.4;
constexpr double dashLength = 4;
constexpr double dashStep = 8;
const QColor dashColour(0xD5, 0xDC, 0xEB);
} // namespace

DashedLine::DashedLine(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DashedLine"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize DashedLine::sizeHint() const
{
    return {160, gapAround * 2 + 2};
}

void DashedLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dashColour);
    // Centres the dash in the row. At a height of 14 the top is (14 - 1.4) / 2 = 6.3, and
    // antialiasing blends the fractional edges.
    const double y = (height() - dashHeight) / 2;
    // dashCount rounds down, so a width of 100 draws 12 dashes; the last ends at 11 × 8 + 4 = 92
    // and is never cut off at the edge.
    const int n = dashCount();
    for (int i = 0; i < n; ++i)
        p.drawRect(QRectF(i * dashStep, y, dashLength, dashHeight));
}
