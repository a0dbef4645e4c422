#pragma once
// The arithmetic of the dashboard charts: value scales, axis labels and which points carry a
// label, kept apart from the painting so that it can be checked number by number.

#include <QDate>
#include <QList>
#include <QString>

namespace charts {

// The area chart's step for a raw step r > 0: 1, 2, 5 or 10 times the power of ten below r.
double niceStep(double raw);
// The area chart's step for a largest amount (1000 as the raw step when nothing sold).
double areaStep(double largest);
// An area chart axis label: "₹5K", "₹2.5K", "₹500".
QString areaLabel(double value);
// The phone chart's step: 1, 2, 2.5, 5 or 10 times the power of ten below the raw step; 2000
// when nothing sold.
double phoneStep(double largest);
// A short rupee label: "₹1.5L", "₹2K", "₹500".
QString shortLabel(double value);

// The area chart's labelled points of n: every s-th from the first (s = n / 16 rounded up)
// and the last.
QList<int> areaLabelled(int n);
// The phone chart's labelled points: every point of a week; in a month the first point and
// every point whose day of the month divides by 5.
QList<int> phoneLabelled(const QList<QDate> &days, bool week);
// "Mon" .. "Sun".
QString weekdayName(const QDate &day);

// The x of point k of n spread over a plot width w from left (the middle for a single point).
double pointX(int k, int n, double left, double w);

} // namespace charts
