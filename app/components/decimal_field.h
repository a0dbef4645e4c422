#pragma once
// A field for an amount, a rate or a count that may have decimals. It reads plain decimals
// only ("1500", " 12.50 ", "-3"); grouping commas ("1,500"), exponents ("1e5") or any other
// text is no number and answers "Enter a number" under the field as it is typed, so a save
// never sends such an input as 0. An amount paid or collected (`setPayment`) must also come to
// at least one paisa: "0.004" would record nothing while saying that a payment was recorded.

#include "base/json.h"
#include "components/field.h"

#include <optional>

class DecimalField : public Field {
    Q_OBJECT
public:
    static const QString notANumber; // "Enter a number"
    static const QString belowZero;  // "Enter 0 or more"
    static const QString noAmount;   // "Enter an amount"

    explicit DecimalField(const QString &label, QWidget *parent = nullptr);

    // Money (the default): an amount above ₹99,99,99,999.99 answers "Enter at most
    // ₹99,99,99,999.99", so that a code scanned into it is not taken as a price. A count (a
    // quantity, an alert level) turns it off.
    DecimalField *setMoney(bool on = true);
    // Refuses amounts below 0 (payments, discounts).
    DecimalField *setNonNegative(bool on = true);
    // An amount paid or collected: 0 or more, and a number that comes to no paise once rounded
    // ("0.004") answers "Enter an amount" as it is typed. check() gives the same answer for a
    // blank field and for 0, which pay nothing either.
    DecimalField *setPayment(bool on = true);
    // Whether the text is an amount of at least one paisa (what a payment field asks for).
    bool hasAmount() const;

    // The typed number; nothing when the text is empty or no number.
    std::optional<double> value() const;
    // The number as a request sends it: an integer stays an integer; null when empty or no
    // number.
    json::value number() const;
    bool isBlank() const;

    // True when the text is blank or an acceptable number; otherwise the answer stands under
    // the field and the result is false.
    bool check();
    // "" for a blank or acceptable text, else what the field answers.
    static QString problem(const QString &text, bool nonNegative = false, bool payment = false,
                           bool money = true);

private:
    bool m_money = true;
    bool m_nonNegative = false;
    bool m_payment = false;
};
