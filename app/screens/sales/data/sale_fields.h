#pragma once
// Readers of saved bills as the sales screens show them, and the number form that request
// bodies send. Alternative keys are tried in order; the first present, non-null one wins even
// when it holds 0 or "".

#include "base/json.h"

#include <QList>
#include <QString>

namespace sales {

double totalOf(const json::object &sale);   // total, else grand_total
double paidOf(const json::object &sale);    // paid, else paid_amount
double dueOf(const json::object &sale);     // due, else balance_due
double taxableOf(const json::object &sale); // taxable, else taxable_amount, else subtotal
// The raw due value as the server sent it (for the collect dialog's starting text).
QString dueText(const json::object &sale);

// The map entries of a list field; a missing list or other entries give none.
QList<json::object> mapsOf(const json::object &rec, std::string_view key);
QList<json::object> itemsOf(const json::object &sale);
QList<json::object> paymentsOf(const json::object &sale);
// exchanges, else a lone exchange map as a list of one.
QList<json::object> exchangesOf(const json::object &sale);

// The IMEI text of a line: the imei map's imei1, else imei1.
QString imeiOf(const json::object &item);
// A phone line: an IMEI, an imei_id, or a mobile type on the line or its product.
bool isPhoneLine(const json::object &item);
// The line's title: productTitle of its product map, else product_name, name, description.
QString itemTitle(const json::object &item);
// qty as the record holds it, 1 when missing.
json::value qtyOf(const json::object &item);

// Typed text as a request number: an integer stays an integer, a decimal a real; text that is
// no number gives 0.
json::value numberBody(const QString &text);

// The customer's initials: the first letters of the first two words, upper-cased; "?" for none.
QString initialsOf(const QString &name);

} // namespace sales
