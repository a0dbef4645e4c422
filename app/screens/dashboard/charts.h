#pragma once
// The dashboards' charts, painted with QPainter: the desktop daily sales area chart, the
// expense donut and the phone daily sales chart. Each repaints only when its data changes.

#include "screens/dashboard/data/dash_data.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QWidget>

// The desktop dashboard's daily sales, oldest first, with value and day labels.
class AreaChart final : public QWidget {
    Q_OBJECT
public:
    explicit AreaChart(QWidget *parent = nullptr);
    void setSeries(const QList<dash::Day> &series);
    const QList<dash::Day> &series() const { return m_series; }
    // The value labels of the scale, bottom up, as painted.
    QStringList scaleLabels() const;
    // The indexes of the points that carry a day label.
    QList<int> labelledPoints() const;
    QSize sizeHint() const override { return {400, 200}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<dash::Day> m_series;
};

// A ring of slices, clockwise from the top, each in its colour.
class Donut final : public QWidget {
    Q_OBJECT
public:
    struct Slice {
        double amount = 0;
        QColor colour;
        bool operator==(const Slice &o) const = default;
    };
    explicit Donut(QWidget *parent = nullptr);
    void setSlices(const QList<Slice> &slices);
    const QList<Slice> &slices() const { return m_slices; }
    // The sweep of each slice in degrees (empty when the total is 0 or less).
    QList<double> sweeps() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<Slice> m_slices;
};

// One point of the phone chart.
struct Pt {
    QDate day;
    double amount = 0;
    bool operator==(const Pt &o) const = default;
};

// The phone dashboard's daily sales of the week or the month.
class ChartPainter final : public QWidget {
    Q_OBJECT
public:
    explicit ChartPainter(QWidget *parent = nullptr);
    void setPoints(const QList<Pt> &points, bool week);
    const QList<Pt> &points() const { return m_points; }
    bool week() const { return m_week; }
    QStringList scaleLabels() const;
    // The labels under the labelled points, in order.
    QStringList dayLabels() const;
    // The points that get a dot: the labelled ones and the last.
    QList<int> dottedPoints() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<Pt> m_points;
    bool m_week = false;
};

namespace charts {
// The smooth curve through the points: a cubic step between neighbours with both control
// points at their middle x, so the tangent is flat at every point.
QPainterPath curve(const QList<QPointF> &points);
} // namespace charts
