#include "screens/purchases/data/purchase_loss.h"

#include "base/format.h"

#include <QStringList>

namespace purchases {

QString purchaseLoss(const PurchaseBill &bill)
{
    QStringList parts;
    if (bill.items.size() == 1)
        parts << QStringLiteral("the line");
    else if (bill.items.size() > 1)
        parts << QStringLiteral("the %1 lines").arg(bill.items.size());
    qint64 phones = 0;
    for (const PItem &item : bill.items)
        if (item.isPhone())
            phones += phoneCount(item.imeis);
    if (phones == 1)
        parts << QStringLiteral("the phone's IMEIs");
    else if (phones > 1)
        parts << QStringLiteral("the IMEIs of %1 phones").arg(common::count(double(phones)));
    if (bill.supplier)
        parts << QStringLiteral("the supplier");
    if (!bill.billNo.trimmed().isEmpty())
        parts << QStringLiteral("the bill number");
    const auto typed = [](const QString &text) {
        const QString t = text.trimmed();
        return !t.isEmpty() && t != QLatin1String("0");
    };
    if (typed(bill.discount))
        parts << QStringLiteral("the discount");
    if (typed(bill.paid))
        parts << QStringLiteral("the payment");
    if (parts.isEmpty())
        return {};
    QString list = common::andList(parts);
    list[0] = list.at(0).toUpper();
    return list + QStringLiteral(" you typed will be lost.");
}

} // namespace purchases
