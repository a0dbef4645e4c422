#pragma once
// What an input keeps of what is typed, pasted, dropped or scanned into it. A spreadsheet cell
// ends in a line break, a text message holds words around its code, a mobile number is written
// "+91 98765 43210": the input's own rule comes first, and only what it keeps is measured
// against the input's limit. Digits of other scripts (full-width, Devanagari) are read as 0-9,
// so that a number is never sent in a form the server does not read.

#include <QString>
#include <optional>

namespace inputs {

enum class Rule {
    Text,   // anything; a paste keeps its blanks
    Digits, // codes, PIN codes, IMEIs: the digits alone
    Mobile, // the ten digits of an Indian mobile: digits alone, without +91 or a leading 0
    Gstin,  // upper-case letters and digits
};

// The characters of a GSTIN: its field takes no more by typing or pasting. A stored one is shown
// and sent as it is; the server judges it.
constexpr int gstinLength = 15;

// The digits of a mobile written with the country code (91) or the trunk 0, as its ten digits;
// other digits as they are.
QString withoutPrefix(const QString &digits);

// Every decimal digit of any script as its digit 0-9; everything else as it is.
QString latinDigits(const QString &text);

// A text as one line holds it: the tabs and line breaks (LF, CR LF, CR and the like) at its ends
// go, and each run of them inside becomes one blank; blanks stay as they are. A spreadsheet row
// "Ravi Kumar\tMG Road\r\n" is "Ravi Kumar MG Road".
QString oneLine(const QString &text);

// A text brought in whole (pasted, dropped, scanned) into a one-line input as the input keeps it:
// as one line (above), then the rule. Free text keeps its blanks (" Kumar" after "Ravi" is "Ravi
// Kumar"); "+91 98765 43210" and "098765 43210" are "9876543210" for a mobile; "Your code is
// 123456" is "123456" for a code. More digits than a number has are kept, for the input's limit
// to refuse whole.
QString kept(Rule rule, const QString &text);

// What typing turns the input's whole text into: other scripts' digits read as 0-9, a GSTIN's
// letters upper-cased; nothing when it holds a character the rule never keeps (a letter in a
// mobile), which refuses the key.
std::optional<QString> typed(Rule rule, const QString &text);

} // namespace inputs
