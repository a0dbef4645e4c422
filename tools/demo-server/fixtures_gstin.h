#pragma once
// The GSTIN as a GST-aware server judges it: the 15-character GST number of a business, the two
// digits of its state code, the ten characters of its PAN (five letters, four digits, a
// letter), the number of the entity under that PAN (1-9 or a letter), "Z", and a check
// character worked out from the first fourteen (base 36, weights 1 and 2 in turn). A GSTIN
// names its state: a bill to it is taxed as within that state or across states, so the state
// sent with it must be the one it names. The program sends what was typed; the server says
// what is wrong, under the key of the GSTIN or of its state.

#include <QString>

namespace gstin {

constexpr int length = 15;

// The check character of the first fourteen characters; none ('\0') when they hold a character
// outside 0-9 and A-Z.
QChar checkCharacter(const QString &first14);

// What is wrong with a GSTIN, in the words of a refusal; "" when it is one. The text is judged
// as sent (upper case, no blanks).
QString problem(const QString &gstin);

// The state code a GSTIN names (its first two characters when they are digits), else "".
QString stateOf(const QString &gstin);

// A refusal of a GSTIN sent with a state code: what is wrong with the GSTIN, else a state that
// is not the one it names, said under the state. Nothing for an empty GSTIN, or a state not
// sent.
struct Refusal {
    QString message; // "" when nothing is wrong
    bool atState = false;
};
Refusal judge(const QString &gstin, const QString &stateCode);

} // namespace gstin
