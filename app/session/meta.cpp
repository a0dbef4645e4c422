/*
 * Serves the app's option lists (brands, states, payment and other modes, categories, GST rates,
 * ticket topics and priorities, report tabs) out of the static Meta::data object. Each accessor
 * reads one key through listOr and falls back to a built-in list when the key is absent or null.
 * Most fallbacks are key/label objects built by options. The two label overloads turn a stored key
 * into its display text for any such list, and stateName does the same for state codes.
 */
#include "session/meta.h"

// Every accessor reads this one object; until it is filled, each list returns its fallback.
json::object Meta::data;

namespace {

json::array options(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    // For example, {"cash", "Cash"} becomes [{"key":"cash","label":"Cash"}].
    json::array out;
    for (const auto &[key, label] : pairs)
        out.push_back(json::object{{"key", key}, {"label", label}});
    return out;
}

json::array listOr(std::string_view key, json::array fallback)
{
    // When the key is absent or null, the fallback is returned. An array is copied out. A value of
    // any other type gives an empty array, not the fallback.
    if (const json::value *v = json::at(Meta::data, key); v && !v->is_null())
        return v->is_array() ? v->get_array() : json::array{};
    return fallback;
}

} // namespace

json::array Meta::brands()
{
    return listOr("brands", {});
}
json::array Meta::states()
{
    return listOr("states", {});
}
json::array Meta::paymentModes()
{
    return listOr("payment_modes", options({{"cash", "Cash"}}));
}
json::array Meta::refundModes()
{
    return listOr("refund_modes", options({{"cash", "Cash"}}));
}
json::array Meta::expenseModes()
{
    return listOr("expense_modes", options({{"cash", "Cash"}}));
}
json::array Meta::salaryModes()
{
    return listOr("salary_modes", options({{"cash", "Cash"}}));
}
json::array Meta::expenseCategories()
{
    return listOr("expense_categories", options({{"other", "Other"}}));
}
json::array Meta::categories()
{
    return listOr("accessory_categories", {});
}
json::array Meta::conditions()
{
    return listOr("conditions", options({{"new", "New"}}));
}
json::array Meta::gstRates()
{
    // GST rates are plain numbers, not key/label objects, so label() finds no match in this list.
    return listOr("gst_rates", json::array{0, 5, 12, 18, 28});
}
json::array Meta::salaryTypes()
{
    return listOr("salary_types", options({{"salary", "Salary"}, {"advance", "Advance"}}));
}
json::array Meta::imeiStatuses()
{
    return listOr("imei_statuses", {});
}
json::array Meta::ticketCategories()
{
    return listOr("ticket_categories", options({{"other", "Other"}}));
}
json::array Meta::ticketPriorities()
{
    return listOr("ticket_priorities",
                  options({{"low", "Low"}, {"normal", "Normal"}, {"high", "Urgent"}}));
}
json::array Meta::reportTabs()
{
    return listOr("report_tabs", options({{"sales", "Sales"},
                                          {"gst", "GST"},
                                          {"purchases", "Purchases"},
                                          {"profit", "Profit"},
                                          {"stock", "Stock"}}));
}

json::object Meta::support()
{
    // Returns a copy of the "support" object, or an empty object when it is missing or not an
    // object.
    if (const json::object *s = json::objectAt(data, "support"))
        return *s;
    return {};
}

QString Meta::label(const json::array &list, const json::value &key)
{
    for (const auto &entry : list) {
        const json::value *k = json::at(entry, "key");
        if (k && *k == key) {
            const json::value *l = json::at(entry, "label");
            // A matching entry with a missing or null label yields the literal text "null".
            return l && !l->is_null() ? json::text(*l) : QStringLiteral("null");
        }
    }
    // When no entry matches, the key's own text is returned, or an empty string for a null key.
    return key.is_null() ? QString() : json::text(key);
}

QString Meta::label(const json::array &list, const QString &key)
{
    // The QString is wrapped as a JSON string so it compares equal to string keys in the list.
    return label(list, json::value(json::js(key)));
}

QString Meta::stateName(const json::value &code)
{
    if (code.is_null())
        return {};
    const QString text = json::text(code);
    for (const auto &entry : states()) {
        const json::value *c = json::at(entry, "code");
        // Only codes stored as strings are compared. A numeric code in the list never matches.
        if (c && c->is_string() && json::qs(c->get_string()) == text) {
            const json::value *n = json::at(entry, "name");
            return n && !n->is_null() ? json::text(*n) : QString();
        }
    }
    // An unknown code is returned as its own text.
    return text;
}
