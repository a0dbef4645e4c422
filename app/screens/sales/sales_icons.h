#pragma once
// Line icons of the counter and party screens, drawn from small vector shapes so that they stay
// sharp at any scale and take any colour.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace sales::icons {

// A named icon ("search", "scan", "phone", "accessory", "calendar", "close", "person",
// "personAdd", "plus", "minus", "tag", "receipt", "swap", "trash", "cash", "upi", "card", "bank",
// "finance", "more", "check", "chevron", "truck", "pin", "mail", "home", "badge", "verified",
// "wallet", "rupee", "call", "chat", "inbox", "cart"); an unknown name draws nothing.
QIcon icon(const QString &name, QColor color, int size = 20);
QPixmap pixmap(const QString &name, QColor color, int size = 20, qreal dpr = 2.0);

// The icon of a payment mode key; unknown keys take the cash icon.
QString paymentIcon(const QString &mode);

} // namespace sales::icons
