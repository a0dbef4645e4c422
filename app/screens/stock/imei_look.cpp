/*
 * Maps a status word to a theme colour, an icon name and a label by exact comparisons in order;
 * any other word, the empty one included, gets the muted help look with common::humanize of the
 * word as its label.
 */
#include "screens/stock/imei_look.h"

#include "base/format.h"
#include "ui/theme.h"

namespace stock {

ImeiLook imeiLook(const QString &status)
{
    if (status == QLatin1String("in_stock"))
        return {QColor(theme::green), QStringLiteral("inventory"), QStringLiteral("In stock")};
    if (status == QLatin1String("sold"))
        return {QColor(theme::brand), QStringLiteral("tag"), QStringLiteral("Sold")};
    if (status == QLatin1String("returned"))
        return {QColor(theme::collect), QStringLiteral("return"), QStringLiteral("Returned")};
    if (status == QLatin1String("replaced"))
        return {QColor(theme::violet), QStringLiteral("swap"), QStringLiteral("Replaced")};
    if (status == QLatin1String("defective"))
        return {QColor(theme::red), QStringLiteral("error"), QStringLiteral("Defective")};
    return {QColor(theme::muted), QStringLiteral("help"), common::humanize(status)};
}

} // namespace stock
