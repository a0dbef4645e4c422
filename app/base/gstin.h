#pragma once
// The GSTIN, the 15-character GST number of a business: the two digits of its state code, the
// ten characters of its PAN (five letters, four digits, a letter), the number of the entity
// under that PAN (1-9 or a letter), "Z", and a check character worked out from the first
// fourteen (base 36, weights 1 and 2 in turn). A GSTIN names its state: a bill to it is taxed
// as within that state or across states, so a party's or a bill's state follows its GSTIN.

#include <QString>

namespace gstin {

constexpr int length = 15;

// The check character of the first fourteen characters; none ('\0') when they hold a character
// outside 0-9 and A-Z.
QChar checkCharacter(const QString &first14);

// What is wrong with a GSTIN, in the words shown under its field; "" when it is one. The text
// is judged as given (upper case, no blanks): the input keeps it so.
QString problem(const QString &gstin);

// The state code a GSTIN names (its first two characters when they are digits), else "".
QString stateOf(const QString &gstin);

// What is wrong with a state chosen for a GSTIN, in the words shown under the state; "" when
// they agree or when the GSTIN names no state. `stateName` names the state the GSTIN names.
QString stateProblem(const QString &gstin, const QString &stateCode, const QString &stateName);

} // namespace gstin
