/*
 * Holds the signed-in shop's state in statics for the whole run. set() takes the role and staff
 * from the reply's top level, else from its unwrapped record, then stores the record and raises
 * changed() with a running count. clear() resets everything to an owner with no shop and raises
 * cleared().
 */
#include "session/shop.h"

json::object Shop::data;
QString Shop::role = QStringLiteral("owner");
json::object Shop::staff;
int Shop::s_changes = 0;
QString Shop::s_id;

Shop *Shop::notifier()
{
    static Shop *instance = new Shop();
    return instance;
}

void Shop::set(const json::value &reply)
{
    const json::value &record = json::unwrap(reply);

    // The reply's top level wins; the unwrapped record is read only when the top level has no role
    // or a null one.
    const json::value *role = json::at(reply, "role");
    if (!role || role->is_null())
        role = json::at(record, "role");
    if (role && !role->is_null())
        Shop::role = json::text(*role);

    const json::value *member = json::at(reply, "staff");
    if (!member || member->is_null())
        member = json::at(record, "staff");
    if (member && member->is_object())
        Shop::staff = member->get_object();

    // Role and staff are kept even when the record is not a map.
    if (!record.is_object())
        return;
    Shop::data = record.get_object();
    if (const json::value *id = json::at(Shop::data, "id"); id && !id->is_null()) {
        // An id that reads as empty text keeps the id held before.
        if (const QString text = json::text(*id); !text.isEmpty())
            s_id = text;
    }
    ++s_changes;
    Q_EMIT notifier()->changed(s_changes);
}

void Shop::clear()
{
    data = {};
    s_id.clear();
    role = QStringLiteral("owner");
    staff = {};
    Q_EMIT notifier()->cleared();
}
