#include "fixtures_figures.h"

#include "base/format.h"

#include <cmath>

namespace demo::figures {

namespace {

QString shown(double v, Unit unit)
{
    switch (unit) {
    case Unit::Rupees:
        return common::money(v);
    case Unit::Pieces:
        return common::count(v);
    case Unit::Percent:
        return common::wholeText(v) + u'%';
    }
    return QString();
}

} // namespace

Figure read(const json::value *sent, const Bounds &bounds, const QString &what,
            std::optional<double> absent)
{
    Figure out;
    if (!sent || sent->is_null() || common::str(*sent).trimmed().isEmpty()) {
        if (absent)
            out.value = *absent;
        else
            out.problem = QStringLiteral("The %1 field is required.").arg(what);
        return out;
    }
    // Numeric text as a form sends it, and no NaN or infinity, which JSON cannot carry but
    // text can ("nan", "inf", "1e999").
    const std::optional<double> v = common::numberIn(sent);
    if (!v) {
        out.problem = QStringLiteral("The %1 must be a number.").arg(what);
        return out;
    }
    if (bounds.unit == Unit::Pieces && *v != std::floor(*v)) {
        out.problem = QStringLiteral("The %1 must be a whole number.").arg(what);
        return out;
    }
    if (bounds.aboveLeast ? *v <= bounds.least : *v < bounds.least) {
        const QString least =
            bounds.least == 0 ? QStringLiteral("0") : shown(bounds.least, bounds.unit);
        out.problem = (bounds.aboveLeast ? QStringLiteral("The %1 must be greater than %2.")
                                         : QStringLiteral("The %1 must be at least %2."))
                          .arg(what, least);
        return out;
    }
    if (*v > bounds.most) {
        out.problem = QStringLiteral("The %1 may not be greater than %2.")
                          .arg(what, shown(bounds.most, bounds.unit));
        return out;
    }
    out.value = *v;
    return out;
}

qint64 idOf(const json::value *sent)
{
    const std::optional<double> v = common::numberIn(sent);
    // Whole numbers up to 2^53 are exact in a double; no shop has more records than that.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 9007199254740992.0)
        return 0;
    return qint64(*v);
}

} // namespace demo::figures
