#include "base/input_rules.h"

#include <QStringView>

namespace inputs {

namespace {

// The character at `i` as a code point, and how many UTF-16 units it takes: the mathematical
// digits lie beyond the first plane.
char32_t codePointAt(const QString &text, qsizetype i, int *units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

// The digit 0-9 a code point stands for, or -1.
int digitOf(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (QChar::category(c) != QChar::Number_DecimalDigit)
        return -1;
    return QChar::digitValue(c);
}

// What one line cannot hold: tabs and the line breaks of any system.
bool breaksLine(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isAsciiLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// Calls `f(codePoint, digit, at, units)` for each character of the text, in order, where digit is
// the digit 0-9 it stands for (-1 when none), until f returns false; false then.
template <typename F> bool eachCharacter(const QString &text, F f)
{
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        if (!f(c, digitOf(c), i, units))
            return false;
        i += units;
    }
    return true;
}

// What a rule keeps of one character: its digit, a GSTIN's letter in upper case; nothing else.
bool keep(Rule rule, char32_t c, int digit, QString &out)
{
    if (digit >= 0)
        out += QChar(u'0' + digit);
    else if (rule == Rule::Gstin && isAsciiLetter(c))
        out += QChar(char16_t(c)).toUpper();
    else
        return false;
    return true;
}

QString keptOf(Rule rule, const QString &text)
{
    QString out;
    out.reserve(text.size());
    // For digits, words around a number go ("Your code is 123456"), but a letter inside one
    // ("4110O1", an O for a 0) makes the whole text none: its digits alone would be a wrong code.
    bool letters = false;
    bool digits = false;
    const bool whole = eachCharacter(text, [&](char32_t c, int digit, qsizetype, int) {
        keep(rule, c, digit, out);
        if (rule == Rule::Gstin)
            return true;
        if (digit >= 0)
            digits = true;
        else if (QChar::isLetter(c))
            letters = true;
        else
            letters = digits = false;
        return !(letters && digits);
    });
    return whole ? out : QString();
}

} // namespace

QString withoutPrefix(const QString &digits)
{
    if (digits.size() == 12 && digits.startsWith(QLatin1String("91")))
        return digits.mid(2);
    if (digits.size() == 11 && digits.startsWith(u'0'))
        return digits.mid(1);
    return digits;
}

QString latinDigits(const QString &text)
{
    QString out;
    out.reserve(text.size());
    eachCharacter(text, [&](char32_t c, int digit, qsizetype at, int units) {
        if (digit >= 0 && c >= 128)
            out += QChar(u'0' + digit);
        else
            out += QStringView(text).mid(at, units);
        return true;
    });
    return out;
}

QString oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool broken = false; // a run of tabs or line breaks since the last character kept
    for (const QChar c : text) {
        if (breaksLine(c)) {
            broken = true;
            continue;
        }
        if (broken && !out.isEmpty())
            out += u' ';
        broken = false;
        out += c;
    }
    return out;
}

QString kept(Rule rule, const QString &text)
{
    const QString line = oneLine(text);
    // A number's blanks go with whatever else its rule never keeps.
    const QString trimmed = line.trimmed();
    switch (rule) {
    case Rule::Text:
        return line;
    case Rule::Digits:
    case Rule::Gstin:
        return keptOf(rule, trimmed);
    case Rule::Mobile:
        return withoutPrefix(keptOf(rule, trimmed));
    }
    return trimmed;
}

std::optional<QString> typed(Rule rule, const QString &text)
{
    if (rule == Rule::Text)
        return text;
    QString out;
    out.reserve(text.size());
    if (!eachCharacter(
            text, [&](char32_t c, int digit, qsizetype, int) { return keep(rule, c, digit, out); }))
        return std::nullopt;
    return out;
}

} // namespace inputs
