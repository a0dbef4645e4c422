/*
 * Turns chart figures into axis steps, rupee labels, the indices of labelled points and x
 * positions, as free functions that share no state. niceStep and phoneStep both divide the raw
 * step by magnitude, the power of ten at or below it, and round the quotient up to the next
 * allowed multiplier. areaStep and the label functions build on these.
 */
#include "screens/dashboard/data/chart_math.h"

#include <cmath>

namespace charts {

namespace {

double magnitude(double raw)
{
    // For a raw step of 3700 this is 10^3 = 1000. Callers pass only positive finite values,
    // because log10 of 0 or less is not finite.
    return std::pow(10.0, std::floor(std::log10(raw)));
}

// Whole units without a decimal, others with one ("2", "2.5").
QString units(double value)
{
    // 2500 / 1000 is 2.5 and prints "2.5"; 2000 / 1000 is 2 and prints "2".
    if (value == std::floor(value))
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'f', 1);
}

} // namespace

double niceStep(double raw)
{
    // Zero, negative, NaN and infinite steps fall back to 1, which also keeps magnitude away from
    // a non-positive argument.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double g = magnitude(raw);
    const double q = raw / g;
    // Example: raw 3700 gives g 1000 and q 3.7. That is past 2 but within 5, so the step is 5000.
    if (q <= 1)
        return g;
    if (q <= 2)
        return 2 * g;
    if (q <= 5)
        return 5 * g;
    return 10 * g;
}

double areaStep(double largest)
{
    // Largest 23000 gives raw 4600, q 4.6 and step 5000. When nothing sold (0 or less), raw 1000
    // gives q 1 and step 1000.
    return niceStep(largest > 0 ? largest / 5 : 1000);
}

QString areaLabel(double value)
{
    // Values from 1000 up show in thousands with at most one decimal. Below that the rupees are
    // truncated, so 999.9 reads "₹999".
    if (value >= 1000)
        return QStringLiteral("₹") + units(value / 1000) + QStringLiteral("K");
    return QStringLiteral("₹") + QString::number(static_cast<long long>(std::trunc(value)));
}

double phoneStep(double largest)
{
    // Zero, negative and non-finite largest values, as well as an empty chart, get the fixed step.
    if (!(largest > 0) || !std::isfinite(largest))
        return 2000;
    const double raw = largest / 5;
    const double g = magnitude(raw);
    // Largest 12000 gives raw 2400 and g 1000. 1000 and 2000 fall short, so 2500 is the first
    // multiple at or above 2400.
    for (double f : {1.0, 2.0, 2.5, 5.0})
        if (f * g >= raw)
            return f * g;
    // Reached only when raw is more than 5g: raw 7000 gives 10000.
    return 10 * g;
}

QString shortLabel(double value)
{
    // Lakhs are tried before thousands, so 150000 reads "₹1.5L" and not "₹150K".
    if (value >= 100000)
        return QStringLiteral("₹") + units(value / 100000) + QStringLiteral("L");
    if (value >= 1000)
        return QStringLiteral("₹") + units(value / 1000) + QStringLiteral("K");
    return QStringLiteral("₹") + QString::number(static_cast<long long>(std::trunc(value)));
}

QList<int> areaLabelled(int n)
{
    QList<int> out;
    if (n <= 0)
        return out;
    // s is n / 16 rounded up, which keeps the labels near 16 plus the last one. For n 30, s is 2,
    // so the labels fall on 0, 2, …, 28 and then 29.
    const int s = (n + 15) / 16;
    for (int k = 0; k < n; ++k)
        if (k % s == 0 || k == n - 1)
            out.push_back(k);
    return out;
}

QList<int> phoneLabelled(const QList<QDate> &days, bool week)
{
    QList<int> out;
    for (int k = 0; k < days.size(); ++k)
        if (week || k == 0 || days[k].day() % 5 == 0)
            out.push_back(k);
    return out;
}

QString weekdayName(const QDate &day)
{
    static const char *names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const int d = day.dayOfWeek();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. Any other result gives an empty string and
    // never indexes the table.
    return d >= 1 && d <= 7 ? QString::fromLatin1(names[d - 1]) : QString();
}

double pointX(int k, int n, double left, double w)
{
    // With n 0 or 1 the point is centred, which also avoids dividing by n - 1 = 0. Otherwise k 0
    // sits at left and k n-1 sits at left + w.
    if (n <= 1)
        return left + w / 2;
    return left + w * k / (n - 1);
}

} // namespace charts
