#pragma once
// The lookup lists of GET /meta, fetched once at start-up, each with a built-in default.

#include "base/json.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class Meta {
public:
    Meta() = delete;

    static json::object data; // the whole reply, never unwrapped from "data"

    // GET /meta into data; never fails, the defaults stay on any failure. Defined by the net
    // layer (net/meta_load.cpp), which holds the REST client.
    static QCoro::Task<void> load();

    static json::array brands();
    static json::array states();
    static json::array paymentModes();
    static json::array refundModes();
    static json::array expenseModes();
    static json::array salaryModes();
    static json::array expenseCategories();
    static json::array categories(); // accessory categories
    static json::array conditions();
    static json::array gstRates();
    static json::array salaryTypes();
    static json::array imeiStatuses();
    static json::array ticketCategories();
    static json::array ticketPriorities();
    static json::array reportTabs();
    static json::object support();

    // The label of a key in a list of {key, label}; the key itself when not found.
    static QString label(const json::array &list, const json::value &key);
    static QString label(const json::array &list, const QString &key);
    // The state's name for a code (compared as text); the code itself when not found.
    static QString stateName(const json::value &code);
};

namespace common {
// The first brand of the lookup list whose id, as text, equals the given id as text.
std::optional<json::object> brandById(const json::value &id);
} // namespace common
