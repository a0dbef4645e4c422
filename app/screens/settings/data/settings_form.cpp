/*
 * Turns the settings form's texts into the ordered name/value parts of a save, and merges those
 * parts back into the shop record. parts builds the list from textKeys and partValue reads a name
 * back out of it. paymentCopy, withLocalPayment and keepSentPayment move the three paymentKeys
 * between that list, a device-local object and the record. savedRecord layers the held record, the
 * sent parts and the server's answer in that order of precedence. The last three functions produce
 * the text the form shows while the user types.
 */
#include "screens/settings/data/settings_form.h"

#include "base/format.h"

#include <QRegularExpression>

namespace settings {

const QStringList &textKeys()
{
    // A function-local static, so it is built on the first call and shared after that; parts sends
    // the keys in this order.
    static const QStringList keys = {
        QStringLiteral("shop_name"),      QStringLiteral("owner_name"),
        QStringLiteral("address"),        QStringLiteral("city"),
        QStringLiteral("pincode"),        QStringLiteral("alt_mobile"),
        QStringLiteral("email"),          QStringLiteral("gstin"),
        QStringLiteral("invoice_prefix"), QStringLiteral("invoice_terms"),
        QStringLiteral("upi_id"),         QStringLiteral("bank_details")};
    return keys;
}

const QStringList &paymentKeys()
{
    // Each of these keys is also in textKeys, so every one of them has a part after parts() has
    // run.
    static const QStringList keys = {QStringLiteral("upi_id"), QStringLiteral("bank_details"),
                                     QStringLiteral("invoice_terms")};
    return keys;
}

QString fieldText(const json::object &record, const QString &key)
{
    return common::str(record, json::ss(key));
}

Parts parts(const std::optional<QString> &stateCode, const QMap<QString, QString> &texts,
            bool removeLogo)
{
    Parts out;
    // The state part is always first and is sent even when no state is chosen, as an empty value.
    out.append({QStringLiteral("state_code"), stateCode.value_or(QString())});
    for (const QString &key : textKeys())
        out.append({key, texts.value(key).trimmed()});
    if (removeLogo)
        out.append({QStringLiteral("remove_logo"), QStringLiteral("1")});
    return out;
}

QString partValue(const Parts &parts, const QString &key)
{
    // The first part with that name wins. The search is linear over at most fourteen parts.
    for (const auto &[name, value] : parts)
        if (name == key)
            return value;
    return {};
}

json::object paymentCopy(const Parts &sent)
{
    json::object out;
    for (const QString &key : paymentKeys())
        out[json::ss(key)] = json::js(partValue(sent, key));
    return out;
}

void withLocalPayment(json::object &record, const json::object &local)
{
    for (const QString &key : paymentKeys()) {
        const QString mine = fieldText(local, key);
        // This only fills gaps. With a record upi_id of "" and a local "shop@okaxis", the record
        // gets "shop@okaxis". A non-empty server value stays, and an empty local value never
        // blanks a field.
        if (fieldText(record, key).isEmpty() && !mine.isEmpty())
            record[json::ss(key)] = json::js(mine);
    }
}

void keepSentPayment(json::object &record, const Parts &sent)
{
    for (const QString &key : paymentKeys()) {
        // Unlike withLocalPayment, the sent value is written even when it is empty itself.
        if (fieldText(record, key).isEmpty())
            record[json::ss(key)] = json::js(partValue(sent, key));
    }
}

json::object savedRecord(const json::object &current, const Parts &sent, const json::value &answer)
{
    json::object out = current;
    for (const auto &[name, value] : sent) {
        // remove_logo is not a field of the record, so it empties logo_url instead of storing
        // "remove_logo": "1".
        if (name == QLatin1String("remove_logo"))
            out["logo_url"] = "";
        else
            out[json::ss(name)] = json::js(value);
    }
    // Keys from the answer's record override both the held record and the sent parts. An answer
    // that is not an object, such as a string, adds nothing.
    const json::value &record = json::unwrap(answer);
    if (const json::object *given = record.if_object())
        for (const auto &member : *given)
            out[member.key()] = member.value();
    return out;
}

bool isUpiId(const QString &text)
{
    // Compiled once on first use and reused by every later call.
    static const QRegularExpression upi(QStringLiteral("^[A-Za-z0-9_.\\-]{2,}@[a-zA-Z]{2,}$"));
    return upi.match(text.trimmed()).hasMatch();
}

QString prefixPreview(const QString &prefix)
{
    const QString p = prefix.trimmed();
    if (p.isEmpty())
        return {};
    // For " inv " the prefix is trimmed to "inv" and upper-cased, giving "Bills will look like
    // INV-0001".
    return QStringLiteral("Bills will look like ") + p.toUpper() + QStringLiteral("-0001");
}

QString headerName(const QString &shopName)
{
    // The blank test uses the trimmed name, but the untrimmed name is upper-cased, so any
    // surrounding spaces are kept.
    return shopName.trimmed().isEmpty() ? QStringLiteral("Your shop") : shopName.toUpper();
}

} // namespace settings
