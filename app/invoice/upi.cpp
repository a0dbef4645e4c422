#include "invoice/upi.h"

namespace invoice::upi {

namespace {

// Two upper-case hex digits, zero-padded: byte 0x0A gives "%0A", and 0xE2 gives "%E2".
QString escape(unsigned char c)
{
    return QStringLiteral("%") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
}

} // namespace

QString component(const QString &text)
{
    static const QByteArray keep = "-_.!~*'()";
    QString out;
    for (unsigned char c : text.toUtf8()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            keep.contains(char(c)))
            out += QChar(c);
        else
            out += escape(c);
    }
    return out;
}

QString payee(const QString &upiId)
{
    static const QByteArray special = "&=#?%+";
    QString out;
    for (unsigned char c : upiId.toUtf8()) {
        if (c <= 0x20 || c >= 0x7F || special.contains(char(c)))
            out += escape(c);
        else
            out += QChar(c);
    }
    return out;
}

QString link(const QString &upiId, const QString &shopName, double amount,
             const std::optional<QString> &note)
{
    // The amount always has two decimals, so 499.5 is written as "499.50".
    QString out = QStringLiteral("upi://pay?pa=") + payee(upiId) + QStringLiteral("&pn=") +
                  component(shopName) + QStringLiteral("&am=") + QString::number(amount, 'f', 2) +
                  QStringLiteral("&cu=INR");
    if (note)
        out += QStringLiteral("&tn=") + component(*note);
    return out;
}

} // namespace invoice::upi
