/*
 * Paints the dashboard's charts with QPainter: an area chart of daily amounts, a donut of shares,
 * and a smaller phone chart with guides under its labelled days. Both line charts take the same
 * steps: a scale step derived from the largest amount, six grid lines labelled from 0 to 5 steps,
 * points placed by charts::pointX, a smoothed curve through them, a gradient fill beneath it and
 * white dots on it. Each setter repaints only when the data changes, and the label and sweep
 * accessors recompute from the stored data what paintEvent draws.
 */
#include "screens/dashboard/charts.h"

#include "screens/dashboard/data/chart_math.h"
#include "ui/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace {

constexpr QRgb areaBlue = theme::blueAction;
constexpr QRgb phoneBlue = theme::brand;
constexpr QRgb gridColour = theme::borderWide;
constexpr QRgb guideColour = theme::tint;
constexpr QRgb labelColour = theme::slateMuted;

// Axis labels in the fine style; the phone chart's are a pixel smaller still, so that its six
// amounts fit the short axis.
QFont labelFont(bool phone = false)
{
    QFont f = theme::font(theme::Text::Fine);
    if (phone)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

// Text right-aligned to end at x, or centred on x; vertically centred on y. A centred text
// stays inside the painted area. A value label too wide for the room left of its line (a day
// of crores: "₹2500L") is set smaller, down to the smallest readable size, and then starts at
// the chart's edge: a figure is never cut.
constexpr int kLeastLabel = 9;

void text(QPainter &p, const QString &s, double x, double y, bool right, double areaWidth = -1)
{
    const QFont font = p.font();
    // Only right-aligned labels shrink, and only when there is room to measure against (x > 0) and
    // the font is still above the floor.
    if (right && x > 0 && font.pixelSize() > kLeastLabel) {
        const double natural = QFontMetricsF(font).horizontalAdvance(s);
        if (natural > x) {
            QFont smaller = font;
            // The size scales by the ratio of room to natural width: a 12 px label that is 60 px
            // wide with 45 px of room becomes 9 px. The floor can still leave a label wider than
            // x.
            smaller.setPixelSize(std::max(kLeastLabel, int(font.pixelSize() * x / natural)));
            p.setFont(smaller);
        }
    }
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(s);
    // A right-aligned label that is still too wide starts at 0, the chart's left edge.
    double left = right ? std::max(0.0, x - w) : x - w / 2;
    // Centred labels are clamped only when an area width is passed and is wider than the text; the
    // default of -1 skips the clamp.
    if (!right && areaWidth > w)
        left = std::clamp(left, 0.0, areaWidth - w);
    // Shifting the baseline by half of ascent minus descent centres the glyphs on y.
    p.drawText(QPointF(left, y + (fm.ascent() - fm.descent()) / 2), s);
    // Restores the caller's font so that a shrunken size does not carry over to the next label.
    p.setFont(font);
}

double largest(const QList<double> &amounts)
{
    // Starts at 0, so an empty list or only negative amounts give a largest of 0.
    double m = 0;
    for (double a : amounts)
        m = std::max(m, a);
    return m;
}

void fillUnder(QPainter &p, const QPainterPath &line, const QList<QPointF> &pts, double top,
               double bottom, QRgb colour, double topOpacity, double bottomOpacity)
{
    // Closes the curve down to the bottom line under its last and first points; pts must not be
    // empty, and both callers return before painting when they have no points.
    QPainterPath fill = line;
    fill.lineTo(pts.back().x(), bottom);
    fill.lineTo(pts.front().x(), bottom);
    fill.closeSubpath();
    // The gradient runs from top to bottom, fading from topOpacity to bottomOpacity.
    QLinearGradient g(0, top, 0, bottom);
    QColor a = QColor::fromRgb(colour);
    a.setAlphaF(float(topOpacity));
    QColor b = QColor::fromRgb(colour);
    b.setAlphaF(float(bottomOpacity));
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillPath(fill, g);
}

void dot(QPainter &p, const QPointF &at, double radius, QRgb ring, double ringWidth)
{
    p.setPen(QPen(QColor::fromRgb(ring), ringWidth));
    p.setBrush(Qt::white);
    p.drawEllipse(at, radius, radius);
}

} // namespace

namespace charts {

// Joins each pair of consecutive points with a cubic segment whose control points sit at the
// horizontal midpoint, at each end's height, so the curve leaves and enters each point flat and
// stays between their heights; from (0,10) to (20,30) the controls are (10,10) and (10,30).
QPainterPath curve(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.front());
    for (int i = 1; i < points.size(); ++i) {
        const QPointF &p = points[i - 1];
        const QPointF &q = points[i];
        const double mx = (p.x() + q.x()) / 2;
        path.cubicTo(QPointF(mx, p.y()), QPointF(mx, q.y()), q);
    }
    return path;
}

} // namespace charts

// ---- AreaChart ----

AreaChart::AreaChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("areaChart"));
    setMinimumHeight(120);
}

void AreaChart::setSeries(const QList<dash::Day> &series)
{
    // Equal data skips the repaint.
    if (series == m_series)
        return;
    m_series = series;
    update();
}

QStringList AreaChart::scaleLabels() const
{
    QList<double> amounts;
    for (const dash::Day &d : m_series)
        amounts << d.amount;
    // Uses the same step as paintEvent, so the six labels match the grid, from 0 to 5 steps.
    const double step = charts::areaStep(largest(amounts));
    QStringList out;
    for (int i = 0; i <= 5; ++i)
        out << charts::areaLabel(step * i);
    return out;
}

QList<int> AreaChart::labelledPoints() const
{
    return charts::areaLabelled(int(m_series.size()));
}

void AreaChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A 44 px margin on the left holds the value labels and 22 px below holds the day numbers; w
    // and h are the plot's width and height inside those margins and the 8 px and 6 px edges.
    const double left = 44, right = width() - 8, top = 6, bottom = height() - 22;
    const double w = width() - 52, h = height() - 28;
    QList<double> amounts;
    for (const dash::Day &d : m_series)
        amounts << d.amount;
    const double step = charts::areaStep(largest(amounts));
    // Heights are fractions of five steps, the top grid line.
    const double scaleTop = 5 * step;

    p.setFont(labelFont());
    for (int i = 0; i <= 5; ++i) {
        // Grid lines are h/5 apart, counted up from the bottom, and each label ends 6 px left of
        // the plot.
        const double y = bottom - i * h / 5;
        p.setPen(QPen(QColor::fromRgb(gridColour), 1));
        p.drawLine(QPointF(left, y), QPointF(right, y));
        p.setPen(QColor::fromRgb(labelColour));
        text(p, charts::areaLabel(step * i), left - 6, y, true);
    }
    const int n = int(m_series.size());
    // With no days, only the grid and its labels are drawn.
    if (n == 0)
        return;

    QList<QPointF> pts;
    for (int k = 0; k < n; ++k)
        pts << QPointF(charts::pointX(k, n, left, w), top + h - h * m_series[k].amount / scaleTop);
    const QPainterPath line = charts::curve(pts);
    fillUnder(p, line, pts, top, bottom, areaBlue, 0.35, 0.03);
    QPen pen(QColor::fromRgb(areaBlue), 2.2);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    for (const QPointF &pt : pts)
        dot(p, pt, 3.2, areaBlue, 1.6);

    p.setPen(QColor::fromRgb(labelColour));
    const QFontMetricsF fm(p.font());
    for (int k : charts::areaLabelled(n)) {
        const QString day = m_series[k].day.toString(QStringLiteral("dd"));
        const double w = fm.horizontalAdvance(day);
        // Day numbers are centred under their points but kept inside the widget's width.
        const double x = std::clamp(pts[k].x() - w / 2, 0.0, std::max(0.0, width() - w));
        p.drawText(QPointF(x, bottom + 6 + fm.ascent()), day);
    }
}

// ---- Donut ----

Donut::Donut(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("donut"));
}

void Donut::setSlices(const QList<Slice> &slices)
{
    if (slices == m_slices)
        return;
    m_slices = slices;
    update();
}

QList<double> Donut::sweeps() const
{
    double total = 0;
    for (const Slice &s : m_slices)
        total += s.amount;
    QList<double> out;
    // A total that is zero, negative or NaN gives no sweeps, and the donut paints nothing.
    if (!(total > 0))
        return out;
    for (const Slice &s : m_slices)
        out << 360.0 * s.amount / total;
    return out;
}

void Donut::paintEvent(QPaintEvent *)
{
    const QList<double> sweep = sweeps();
    if (sweep.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeping 10 px inside the smaller side leaves room for half of the 20 px ring pen.
    const double radius = std::min(width(), height()) / 2.0 - 10;
    if (radius <= 0)
        return;
    const QPointF c(width() / 2.0, height() / 2.0);
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    // Qt counts angles anticlockwise from 3 o'clock: the top is 90 and clockwise is negative.
    double start = 90;
    for (int i = 0; i < sweep.size(); ++i) {
        // Empty or negative slices are skipped, and the index still matches m_slices for the
        // colour.
        if (sweep[i] <= 0)
            continue;
        QPen pen(m_slices[i].colour, 20);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        // A slice that holds the whole total is drawn as a full ring.
        if (sweep[i] >= 360)
            p.drawEllipse(box);
        else
            p.drawArc(box, int(std::round(start * 16)), int(std::round(-sweep[i] * 16)));
        start -= sweep[i];
    }
}

// ---- ChartPainter ----

ChartPainter::ChartPainter(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("salesChart"));
}

void ChartPainter::setPoints(const QList<Pt> &points, bool week)
{
    // A change of week alone also repaints, because it switches the day labels between weekday
    // names and day numbers.
    if (points == m_points && week == m_week)
        return;
    m_points = points;
    m_week = week;
    update();
}

QStringList ChartPainter::scaleLabels() const
{
    QList<double> amounts;
    for (const Pt &pt : m_points)
        amounts << pt.amount;
    // Same scheme as the area chart, with phoneStep and the shorter amount labels.
    const double step = charts::phoneStep(largest(amounts));
    QStringList out;
    for (int i = 0; i <= 5; ++i)
        out << charts::shortLabel(step * i);
    return out;
}

QStringList ChartPainter::dayLabels() const
{
    QList<QDate> days;
    for (const Pt &pt : m_points)
        days << pt.day;
    QStringList out;
    for (int k : charts::phoneLabelled(days, m_week))
        out << (m_week ? charts::weekdayName(days[k]) : days[k].toString(QStringLiteral("dd")));
    return out;
}

QList<int> ChartPainter::dottedPoints() const
{
    QList<QDate> days;
    for (const Pt &pt : m_points)
        days << pt.day;
    QList<int> out = charts::phoneLabelled(days, m_week);
    // The last point always gets a dot, appended when phoneLabelled does not already end with it.
    if (!m_points.isEmpty() && (out.isEmpty() || out.back() != m_points.size() - 1))
        out << int(m_points.size() - 1);
    return out;
}

void ChartPainter::paintEvent(QPaintEvent *)
{
    if (m_points.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The left margin is 36 px and the bottom one 20 px; w and h are the plot's size inside those
    // margins and the 6 px edges.
    const double left = 36, right = width() - 6, top = 6, bottom = height() - 20;
    const double w = width() - 42, h = height() - 26;
    QList<double> amounts;
    QList<QDate> days;
    for (const Pt &pt : m_points) {
        amounts << pt.amount;
        days << pt.day;
    }
    const double step = charts::phoneStep(largest(amounts));
    const double scaleTop = 5 * step;
    p.setFont(labelFont(true));
    for (int i = 0; i <= 5; ++i) {
        const double y = bottom - i * h / 5;
        p.setPen(QPen(QColor::fromRgb(gridColour), 1));
        p.drawLine(QPointF(left, y), QPointF(right, y));
        p.setPen(QColor::fromRgb(labelColour));
        // Labels end at x = 30, 6 px left of the plot, and shrink if they are wider than those 30
        // px.
        text(p, charts::shortLabel(step * i), 30, y, true);
    }
    const int n = int(m_points.size());
    QList<QPointF> pts;
    for (int k = 0; k < n; ++k)
        pts << QPointF(charts::pointX(k, n, left, w), top + h - h * amounts[k] / scaleTop);

    // Guides are drawn before the fill and the line, so the curve paints over them; their labels
    // are centred on the point and clamped to the widget's width.
    const QList<int> labelled = charts::phoneLabelled(days, m_week);
    for (int k : labelled) {
        p.setPen(QPen(QColor::fromRgb(guideColour), 1));
        p.drawLine(QPointF(pts[k].x(), top), QPointF(pts[k].x(), bottom));
        p.setPen(QColor::fromRgb(labelColour));
        text(p, m_week ? charts::weekdayName(days[k]) : days[k].toString(QStringLiteral("dd")),
             pts[k].x(), bottom + 11, false, width());
    }

    const QPainterPath line = charts::curve(pts);
    fillUnder(p, line, pts, top, bottom, phoneBlue, 0.35, 0.02);
    QPen pen(QColor::fromRgb(phoneBlue), 2.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    // Dots go on every labelled point plus the last one.
    for (int k : dottedPoints())
        dot(p, pts[k], 3.6, phoneBlue, 2);
}
