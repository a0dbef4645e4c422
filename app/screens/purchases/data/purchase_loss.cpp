/*
 * Collects, in a fixed order, each part of the bill being entered that holds something typed, and
 * hands the parts to common::typedLoss for the sentence shown before leaving; a bill with nothing
 * typed gives no parts.
 */
#include "screens/purchases/data/purchase_loss.h"

#include "base/format.h"

#include <QStringList>

namespace purchases {

QString purchaseLoss(const PurchaseBill &bill, const PurchaseBill &opened)
{
    QStringList parts;
    if (!bill.items.isEmpty())
        parts << common::theCount(bill.items.size(), QStringLiteral("line"),
                                  QStringLiteral("lines"));
    // Phones are counted from each phone line's IMEI text, one per line that is not blank, apart
    // from the count of bill lines above.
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
    // The date counts only when it differs from the opened bill's, since a new bill starts on the
    // day's date.
    if (bill.billDate != opened.billDate)
        parts << QStringLiteral("the bill date");
    if (common::amountTyped(bill.discount))
        parts << QStringLiteral("the discount");
    if (common::amountTyped(bill.paid))
        parts << QStringLiteral("the payment");
    return common::typedLoss(parts);
}

} // namespace purchases
