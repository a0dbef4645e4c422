#include "screens/sales/data/bill_loss.h"

#include "base/format.h"

#include <QStringList>

namespace sales {

QString billLoss(const Bill &bill)
{
    QStringList parts;
    if (bill.lines.size() == 1)
        parts << QStringLiteral("the line");
    else if (bill.lines.size() > 1)
        parts << QStringLiteral("the %1 lines").arg(bill.lines.size());
    const bool customer =
        !bill.customerName.trimmed().isEmpty() || !bill.customerMobile.trimmed().isEmpty() ||
        !bill.customerGstin.trimmed().isEmpty() || !bill.customerAddress.trimmed().isEmpty();
    if (customer)
        parts << QStringLiteral("the customer");
    const bool discount =
        !bill.billDiscount.trimmed().isEmpty() && readNumber(bill.billDiscount).value_or(1) != 0;
    if (discount)
        parts << QStringLiteral("the discount");
    if (bill.exchangeOn)
        parts << QStringLiteral("the old phone taken in");
    bool payment = false;
    for (const Pay &p : bill.pays)
        payment = payment || !p.amount.trimmed().isEmpty() || !p.reference.trimmed().isEmpty();
    if (payment || bill.pays.size() > 1)
        parts << QStringLiteral("the payment");
    if (parts.isEmpty())
        return {};
    QString list = common::andList(parts);
    list[0] = list.at(0).toUpper();
    return list + QStringLiteral(" you typed will be lost.");
}

} // namespace sales
