#pragma once
// The signed-in shop, the user's role and staff record, for the whole run.

#include "base/json.h"

#include <QObject>
#include <QString>
#include <optional>

class Shop : public QObject {
    Q_OBJECT
public:
    static json::object data;  // the shop record (ShopProfile)
    static QString role;       // "owner" or "staff"
    static json::object staff; // the signed-in staff member

    // Stores the shop record of a reply; a reply that is not a map changes nothing.
    static void set(const json::value &reply);
    static void clear();
    static bool isOwner() { return role != QLatin1String("staff"); }
    // The signed-in shop's id as the sign-in (or a later record) gave it: a record without one,
    // such as the settings, keeps it; "" when none has been given since the last clear().
    static QString id() { return s_id; }
    static int changes() { return s_changes; }

    // Observers connect to changed(), raised synchronously by every set() that stores a record.
    static Shop *notifier();

Q_SIGNALS:
    void changed(int changes);
    // Raised by clear(): nobody is signed in any more.
    void cleared();

private:
    Shop() = default;
    static int s_changes;
    static QString s_id;
};
