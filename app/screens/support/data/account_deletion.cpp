/*
 * Builds the deletion request body and the warning and confirmation texts from plain inputs; these
 * functions send nothing and keep no state.
 */
#include "screens/support/data/account_deletion.h"

#include "base/format.h"

namespace support {

json::object deletionBody(const QString &reason)
{
    json::object body;
    // "confirm" is always sent as true.
    body["confirm"] = true;
    // The reason is trimmed: "  moving  " is sent as "moving", and a blank-only reason leaves out
    // the key.
    if (const QString r = reason.trimmed(); !r.isEmpty())
        body["reason"] = json::js(r);
    return body;
}

QString deletionMessage(const json::value &reply)
{
    // A missing or null "message" falls through to the fixed text.
    if (const json::value *message = json::at(reply, "message"); message && !message->is_null())
        return common::str(*message);
    return QStringLiteral("Your account deletion request has been received.");
}

QString deletionTitle(bool owner, const QString &shopName)
{
    // A staff member's title ignores shopName.
    if (!owner)
        return QStringLiteral("Delete staff login");
    if (shopName.isEmpty())
        return QStringLiteral("Delete shop account");
    // Example: shop "Nova" gives "Delete shop account – Nova".
    return QStringLiteral("Delete shop account – ") + shopName;
}

QString deletionText(bool owner)
{
    return owner ? QStringLiteral(
                       "This will permanently delete your shop and all its data: products, "
                       "invoices, customers, staff, expenses. Download your reports first. This "
                       "cannot be undone.")
                 : QStringLiteral(
                       "This will delete your staff login. Bills you made stay with the shop.");
}

} // namespace support
