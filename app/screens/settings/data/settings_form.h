#pragma once
// The shop settings as plain data: the keys the form edits, the text parts of a save in the
// order they are sent, the device-local copy of the payment details, and the two notes the
// form shows while the user types (the UPI note and the invoice-number preview).

#include "base/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace settings {

// The text parts of a multipart save, in the order they are sent.
using Parts = QList<std::pair<QString, QString>>;

// The twelve text keys, in the order they are sent.
const QStringList &textKeys();
// The payment details kept on this device as well: "upi_id", "bank_details", "invoice_terms".
const QStringList &paymentKeys();

// A record's value as field text: "" for absent or null, else its text.
QString fieldText(const json::object &record, const QString &key);

// The parts of a save: "state_code" ("" when none is chosen), the twelve keys with their texts
// trimmed, then "remove_logo" = "1" when the logo was removed and no new one was picked.
Parts parts(const std::optional<QString> &stateCode, const QMap<QString, QString> &texts,
            bool removeLogo);
// The value of a part ("" when it was not sent).
QString partValue(const Parts &parts, const QString &key);

// The device copy of the payment details as sent: {"upi_id", "bank_details", "invoice_terms"}.
json::object paymentCopy(const Parts &sent);
// Puts each device value whose key the record has empty into the record; a value the server
// has always wins.
void withLocalPayment(json::object &record, const json::object &local);
// Puts each sent payment value whose key the record has empty into the record.
void keepSentPayment(json::object &record, const Parts &sent);

// The shop record after a save the server accepted: the record held before, what was sent
// (the logo address emptied when the logo was removed) and, over both, every key of the
// answer's record ("data" when that is a map, else the answer). An answer without a record of
// its own ("Saved") so leaves what was saved in place rather than an empty shop.
json::object savedRecord(const json::object &current, const Parts &sent, const json::value &answer);

// A UPI ID as the printed QR code needs it: two or more letters, digits, "_", "." or "-",
// then "@" and two or more ASCII letters; blanks around it are ignored.
bool isUpiId(const QString &text);
// "Bills will look like INV-0001" for the prefix "inv "; "" for a blank prefix.
QString prefixPreview(const QString &prefix);
// The shop name as the header shows it: upper-cased, or "Your shop" while it is empty.
QString headerName(const QString &shopName);

} // namespace settings
