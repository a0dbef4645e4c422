#pragma once
// How a phone's stock status looks wherever the IMEI search shows it (the status chips, the
// phone card's strip, pill and after-sale step): a colour, an icon and a label.

#include <QColor>
#include <QString>

namespace stock {

struct ImeiLook {
    QColor color;
    QString icon;
    QString label;
};

// "in_stock" green, "sold" blue, "returned" orange, "replaced" purple, "defective" red; any
// other word grey with a question mark and the word humanised ("on_hold" is "On hold"). The
// match is exact and case-sensitive.
ImeiLook imeiLook(const QString &status);

} // namespace stock
