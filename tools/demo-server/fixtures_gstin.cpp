/*
 * Judges a GSTIN in a fixed order: problem() checks its length, state code, PAN pattern, entity
 * character, the fixed Z and then the check character from checkCharacter(), and gives the words
 * of the first rule broken. judge() runs problem() first and compares the sent state with
 * stateOf() only for a well-formed GSTIN, so a malformed one is always refused under its own key
 * and never under the state.
 */
#include "fixtures_gstin.h"

namespace gstin {

namespace {

const QString kCharset = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// The state codes of the GST: the states and union territories (01 to 38), and the codes of
// foreign suppliers (96), other territories (97) and the centre's own jurisdiction (99).
bool isStateCode(const QString &code)
{
    bool ok = false;
    const int n = code.toInt(&ok);
    // Only 01 to 38, 96, 97 and 99 pass; "00" reads as 0 and fails the range.
    return ok && ((n >= 1 && n <= 38) || n == 96 || n == 97 || n == 99);
}

} // namespace

QChar checkCharacter(const QString &first14)
{
    if (first14.size() != length - 1)
        return QChar();
    int sum = 0;
    for (int i = 0; i < first14.size(); ++i) {
        const qsizetype value = kCharset.indexOf(first14.at(i));
        if (value < 0)
            return QChar();
        // Even positions weigh 1 and odd ones 2, and a product is folded into base 36 by adding
        // its quotient and remainder: a Z (35) at weight 2 gives 70, which adds 1 + 34 = 35.
        const int product = int(value) * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    // A sum of 40 leaves 4, so the check is (36 - 4) % 36 = 32, the character W; the outer % 36
    // turns a remainder of 0 into 0 rather than 36.
    return kCharset.at((36 - sum % 36) % 36);
}

QString problem(const QString &g)
{
    if (g.size() != length)
        return QStringLiteral("A GSTIN has 15 characters: this one has %1.").arg(g.size());
    if (!isDigit(g.at(0)) || !isDigit(g.at(1)) || !isStateCode(g.left(2)))
        return QStringLiteral("A GSTIN begins with the 2 digits of a state code.");
    for (int i = 2; i < 12; ++i) {
        // Positions 2 to 6 and 11 must be letters, and positions 7 to 10 digits.
        const bool letter = i < 7 || i == 11;
        if (letter ? !isLetter(g.at(i)) : !isDigit(g.at(i)))
            return QStringLiteral(
                "Characters 3 to 12 of a GSTIN are a PAN: 5 letters, 4 digits, a letter.");
    }
    const QChar entity = g.at(12);
    if (!(isLetter(entity) || (isDigit(entity) && entity != u'0')))
        return QStringLiteral("The 13th character of a GSTIN is 1-9 or a letter.");
    if (g.at(13) != u'Z')
        return QStringLiteral("The 14th character of a GSTIN is Z.");
    if (checkCharacter(g.left(length - 1)) != g.at(14))
        return QStringLiteral("The last character of this GSTIN does not match the others: "
                              "check it for a typing mistake.");
    return {};
}

QString stateOf(const QString &g)
{
    if (g.size() < 2 || !isDigit(g.at(0)) || !isDigit(g.at(1)))
        return {};
    return g.left(2);
}

Refusal judge(const QString &g, const QString &stateCode)
{
    if (g.isEmpty())
        return {};
    if (QString wrong = problem(g); !wrong.isEmpty())
        return {std::move(wrong), false};
    const QString state = stateCode.trimmed();
    // A state that is blank once trimmed is not judged, so the GSTIN alone decides.
    if (state.isEmpty() || state == stateOf(g))
        return {};
    return {QStringLiteral("This GSTIN is of state %1, not of state %2: choose its state or "
                           "check the GSTIN.")
                .arg(stateOf(g), state),
            true};
}

} // namespace gstin
