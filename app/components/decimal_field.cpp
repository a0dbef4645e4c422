#include "components/decimal_field.h"

#include "base/format.h"

const QString DecimalField::notANumber = QStringLiteral("Enter a number");
const QString DecimalField::belowZero = QStringLiteral("Enter 0 or more");

DecimalField::DecimalField(const QString &label, QWidget *parent) : Field(label, 1, parent)
{
    setKind(Kind::Decimal);
    connect(this, &Field::textChanged, this, [this](const QString &text) {
        const QString answer = problem(text, m_nonNegative);
        // Only the field's own answer is taken back; a server message stays until the next
        // save.
        if (!answer.isEmpty())
            setError(answer);
        else if (errorText() == notANumber || errorText() == belowZero)
            setError({});
    });
}

DecimalField *DecimalField::setNonNegative(bool on)
{
    m_nonNegative = on;
    return this;
}

QString DecimalField::problem(const QString &text, bool nonNegative)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> n = common::readDecimal(text);
    if (!n)
        return notANumber;
    if (nonNegative && *n < 0)
        return belowZero;
    return {};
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
    const QString answer = problem(text(), m_nonNegative);
    if (!answer.isEmpty())
        setError(answer);
    return answer.isEmpty();
}
