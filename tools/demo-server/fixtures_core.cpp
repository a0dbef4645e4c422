// Sign-in state and lookup lists of the demo shop.

#include "fixtures.h"
#include "fixtures_shops.h"

namespace {

// Code and name pairs, sent in list order.
json::array states()
{
    const std::pair<const char *, const char *> list[] = {
        {"07", "Delhi"},       {"09", "Uttar Pradesh"}, {"24", "Gujarat"},
        {"27", "Maharashtra"}, {"29", "Karnataka"},     {"32", "Kerala"},
        {"33", "Tamil Nadu"},  {"36", "Telangana"},     {"37", "Andhra Pradesh"}};
    json::array out;
    for (const auto &[code, name] : list)
        out.push_back(json::object{{"code", code}, {"name", name}});
    return out;
}

// Ids run from 1 to 10, following the array order, and every logo_url is empty.
json::array brands()
{
    const char *names[] = {"Samsung", "Apple",  "Xiaomi",  "Redmi",    "Vivo",
                           "Oppo",    "Realme", "OnePlus", "Motorola", "Generic"};
    json::array out;
    int id = 1;
    for (const char *name : names)
        out.push_back(json::object{{"id", id++}, {"name", name}, {"logo_url", ""}});
    return out;
}

// Turns each pair into a key/label object, keeping the order given.
json::array options(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    json::array out;
    for (const auto &[k, l] : pairs)
        out.push_back(json::object{{"key", k}, {"label", l}});
    return out;
}

// Builds the one lookup object for GET /meta. Most lists are key/label options; accessory
// categories also carry hsn and gst_percent.
json::object meta()
{
    return json::object{
        {"brands", brands()},
        {"states", states()},
        {"payment_modes", options({{"cash", "Cash"},
                                   {"upi", "UPI"},
                                   {"card", "Card"},
                                   {"bank", "Bank transfer"},
                                   {"finance", "Finance (EMI)"},
                                   {"credit", "Credit"}})},
        {"refund_modes", options({{"cash", "Cash"}, {"upi", "UPI"}, {"bank", "Bank transfer"}})},
        {"expense_modes", options({{"cash", "Cash"}, {"upi", "UPI"}, {"bank", "Bank"}})},
        {"salary_modes", options({{"cash", "Cash"}, {"upi", "UPI"}, {"bank", "Bank"}})},
        {"expense_categories", options({{"rent", "Rent"},
                                        {"electricity", "Electricity"},
                                        {"tea", "Tea & snacks"},
                                        {"courier", "Courier"},
                                        {"internet", "Internet & phone"},
                                        {"maintenance", "Repairs & maintenance"},
                                        {"other", "Other"}})},
        {"accessory_categories",
         json::array{
             json::object{
                 {"key", "charger"}, {"label", "Charger"}, {"hsn", "8504"}, {"gst_percent", 18}},
             json::object{{"key", "earphones"},
                          {"label", "Earphones"},
                          {"hsn", "8518"},
                          {"gst_percent", 18}},
             json::object{
                 {"key", "cover"}, {"label", "Back cover"}, {"hsn", "3926"}, {"gst_percent", 18}}}},
        {"conditions", options({{"new", "New"}, {"used", "Used"}, {"refurbished", "Refurbished"}})},
        {"gst_rates", json::array{0, 5, 12, 18, 28}},
        {"imei_statuses", json::array{"in_stock", "sold", "returned", "replaced", "defective"}},
        {"support", json::object{{"mobile", "9000000001"}, {"email", "help@velmora.in"}}},
        {"report_tabs", options({{"sales", "Sales"},
                                 {"gst", "GST"},
                                 {"purchases", "Purchases"},
                                 {"profit", "Profit"},
                                 {"pnl", "P&L"},
                                 {"stock", "Stock"}})},
        {"ticket_categories", options({{"billing", "Billing & invoices"},
                                       {"technical", "App problem"},
                                       {"account", "Account & login"},
                                       {"feature", "Feature request"},
                                       {"other", "Other"}})},
        {"ticket_priorities", options({{"low", "Low"}, {"normal", "Normal"}, {"high", "Urgent"}})},
    };
}

const demo::Registrar core(0, [](fake::FakeServer &server) {
    // meta() runs once, at install time, so every GET /meta answers the same object.
    server.on("GET", "/meta", fake::Reply::json(meta()));
    server.on("GET", "/me", [](const fake::Request &r) {
        // Requires an Authorization header beginning exactly with "Bearer " and a profile for the
        // request's shop key; if either is missing, the reply is 401. The role is always owner,
        // with staff null.
        const std::optional<json::object> shop = r.header("authorization").startsWith("Bearer ")
                                                     ? demo::profileOf(demo::shopKey(r))
                                                     : std::nullopt;
        if (!shop)
            return fake::Reply::error(401, QStringLiteral("Unauthenticated."));
        return fake::Reply::json(
            json::object{{"data", *shop}, {"role", "owner"}, {"staff", nullptr}});
    });
    // A fixed reply: no handler code runs, so nothing about the caller's token or shop changes.
    server.on("POST", "/auth/logout", fake::Reply::json(json::object{{"message", "Logged out"}}));
});

} // namespace
