/*
 * Loads demo data into a fake server and keeps the shop record it serves. Each Registrar adds an
 * installer to a shared list. install runs those installers in ascending order, and installers
 * with equal order keep the order they were registered in. serve turns logging off before
 * installing. The shop record lives in one function-static object: it starts as firstShop, shop
 * returns a copy of it, and saveShop replaces it whole.
 */
#include "fixtures.h"

#include <algorithm>
#include <cmath>

namespace demo {

json::value amount(double v)
{
    // Rounds to two decimals. For example, 100.004 gives 10000.4, which rounds to 10000, then 100.
    const double r = std::round(v * 100) / 100;
    // A whole result below 1e15 fits std::int64_t, so it is sent as an integer (100 rather than
    // 100.0). Larger values and fractions stay double.
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        return std::int64_t(r);
    return r;
}

namespace {
std::vector<std::pair<int, Installer>> &registry()
{
    // Built on first use, so Registrars constructed during other files' static initialisation find
    // the list ready.
    static std::vector<std::pair<int, Installer>> r;
    return r;
}
} // namespace

Registrar::Registrar(int order, Installer installer)
{
    registry().emplace_back(order, std::move(installer));
}

void install(fake::FakeServer &server)
{
    // Sorts a copy, so the shared list keeps its registration order.
    auto entries = registry();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[order, installer] : entries)
        installer(server);
}

void serve(fake::FakeServer &server)
{
    server.setLogging(false);
    install(server);
}

namespace {
json::object firstShop()
{
    return json::object{
        {"id", 1},
        {"shop_name", "Sai Mobiles"},
        {"owner_name", "Ravi Kumar"},
        {"mobile", "9876543210"},
        {"alt_mobile", "9123456780"},
        {"email", "saimobiles@example.in"},
        {"address", "12, MG Road, Near Bus Stand"},
        {"city", "Pune"},
        {"pincode", "411001"},
        {"state_code", "27"},
        {"gstin", "27ABCDE1234F1Z0"},
        {"logo_url", ""},
        {"invoice_prefix", "SM"},
        {"invoice_terms", "Goods once sold will not be taken back. Warranty as per brand."},
        {"upi_id", "saimobiles@upi"},
        {"bank_details", "HDFC Bank, A/c 50100123456789, IFSC HDFC0000123"},
    };
}

json::object &stored()
{
    static json::object record = firstShop();
    return record;
}
} // namespace

json::object shop()
{
    return stored();
}

void saveShop(const json::object &record)
{
    stored() = record;
}

json::object owner()
{
    return json::object{{"name", "Ravi Kumar"}, {"designation", "Owner"}};
}

} // namespace demo
