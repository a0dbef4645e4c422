#pragma once
// The UPI payment link printed as a QR code on bills.

#include <QString>
#include <optional>

namespace invoice::upi {

// Percent-encoding of a URI component: letters, digits and - _ . ! ~ * ' ( ) stay; every
// other character becomes the %XX escapes of its UTF-8 bytes (a blank is %20).
QString component(const QString &text);

// The payee address as it goes into the link. A UPI ID is normally letters, digits, dots and
// one "@", all kept; characters that would end the value or start another parameter (&, =,
// #, ?, %, +), blanks and control characters, and anything outside ASCII are escaped, so that
// a stray "&am=1" in a stored ID cannot change the amount.
QString payee(const QString &upiId);

// "upi://pay?pa=…&pn=…&am=…&cu=INR", and "&tn=" with the note when one is given.
QString link(const QString &upiId, const QString &shopName, double amount,
             const std::optional<QString> &note = std::nullopt);

} // namespace invoice::upi
