/*
 * Collects a phrase for each part of the bill that differs from a freshly opened one (line count,
 * customer, date, discount, GST setting, old phone and payment). common::typedLoss then turns the
 * list into the warning text.
 */
#include "screens/sales/data/bill_loss.h"

#include "base/format.h"

#include <QStringList>

namespace sales {

QString billLoss(const Bill &bill, const Bill &opened)
{
    QStringList parts;
    if (!bill.lines.isEmpty())
        parts << common::theCount(bill.lines.size(), QStringLiteral("line"),
                                  QStringLiteral("lines"));
    // The customer's text fields count as soon as they hold anything but blanks, while the state
    // counts only when it differs from the opened bill's state.
    const bool customer =
        !bill.customerName.trimmed().isEmpty() || !bill.customerMobile.trimmed().isEmpty() ||
        !bill.customerGstin.trimmed().isEmpty() || !bill.customerAddress.trimmed().isEmpty() ||
        bill.customerState != opened.customerState;
    if (customer)
        parts << QStringLiteral("the customer");
    if (bill.invoiceDate != opened.invoiceDate)
        parts << QStringLiteral("the bill date");
    // A typed bill discount counts, and so does a switch between percent and flat that leaves no
    // amount.
    if (common::amountTyped(bill.billDiscount) || bill.billPercent != opened.billPercent)
        parts << QStringLiteral("the discount");
    if (bill.taxInclusive != opened.taxInclusive)
        parts << QStringLiteral("the GST setting");
    if (bill.exchangeOn)
        parts << QStringLiteral("the old phone taken in");
    bool payment = false;
    for (const Pay &p : bill.pays)
        payment = payment || !p.amount.trimmed().isEmpty() || !p.reference.trimmed().isEmpty();
    // Payment counts when any row holds an amount or a reference, or when rows were added beyond
    // the single row a new Bill starts with.
    if (payment || bill.pays.size() > 1)
        parts << QStringLiteral("the payment");
    return common::typedLoss(parts);
}

} // namespace sales
