/*
 * Validates decimal input while it is typed and again on save. problem() is the one rule set, used
 * by both the textChanged handler and check(). check() adds one rule for payment fields, that an
 * amount is present, so a blank field or 0 fails only when saving. The three setters flip the
 * flags problem() reads and return the field so calls can be chained.
 */
#include "components/decimal_field.h"

#include "base/amount_limit.h"
#include "base/format.h"

#include <cmath>

const QString DecimalField::notANumber = QStringLiteral("Enter a number");
const QString DecimalField::belowZero = QStringLiteral("Enter 0 or more");
const QString DecimalField::noAmount = QStringLiteral("Enter an amount");

DecimalField::DecimalField(const QString &label, QWidget *parent) : Field(label, 1, parent)
{
    setKind(Kind::Decimal);
    connect(this, &Field::textChanged, this, [this](const QString &text) {
        // The flags are read at each keystroke, so changing them later applies from the next edit
        // onwards.
        const QString answer = problem(text, m_nonNegative, m_payment, m_money);
        // Only the field's own answer is taken back; a server message stays until the next
        // save.
        if (!answer.isEmpty())
            setError(answer);
        else if (errorText() == notANumber || errorText() == belowZero || errorText() == noAmount ||
                 errorText() == common::aboveMostRupees())
            setError({});
    });
}

DecimalField *DecimalField::setMoney(bool on)
{
    m_money = on;
    return this;
}

DecimalField *DecimalField::setNonNegative(bool on)
{
    m_nonNegative = on;
    return this;
}

DecimalField *DecimalField::setPayment(bool on)
{
    m_payment = on;
    return this;
}

QString DecimalField::problem(const QString &text, bool nonNegative, bool payment, bool money)
{
    // A blank field passes here; only check() can reject it, and only for payments.
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> n = common::readDecimal(text);
    if (!n)
        return notANumber;
    // A payment field refuses negatives even without setNonNegative.
    if ((nonNegative || payment) && *n < 0)
        return belowZero;
    // The absolute value is compared, so a large negative amount is refused too.
    if (money && std::fabs(*n) > common::mostRupees)
        return common::aboveMostRupees();
    // 0 itself is left to check(): it is on the way to "0.50" while typing.
    if (payment && *n > 0 && !common::aboveZero(*n))
        return noAmount;
    return {};
}

bool DecimalField::hasAmount() const
{
    const std::optional<double> n = value();
    // value() is empty for blank or non-numeric text, so hasAmount() is then false.
    return n && common::aboveZero(*n);
}

std::optional<double> DecimalField::value() const
{
    return common::readDecimal(text());
}

json::value DecimalField::number() const
{
    return common::typedDecimal(text());
}

bool DecimalField::isBlank() const
{
    return text().trimmed().isEmpty();
}

bool DecimalField::check()
{
    QString answer = problem(text(), m_nonNegative, m_payment, m_money);
    // For a payment field holding "0", problem() passes it (zero is left alone while typing),
    // hasAmount() is false, and the answer becomes noAmount.
    if (answer.isEmpty() && m_payment && !hasAmount())
        answer = noAmount;
    if (!answer.isEmpty())
        setError(answer);
    return answer.isEmpty();
}
