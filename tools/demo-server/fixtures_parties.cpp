// The customers and suppliers of each shop, with add, edit and delete: a party's balance and
// bills are read from the shop's bills and purchase bills.

#include "fixtures_parties.h"

#include "fixtures_gstin.h"

#include "fixtures.h"
#include "fixtures_figures.h"
#include "fixtures_invoice.h"
#include "fixtures_purchases.h"
#include "fixtures_shops.h"

#include "base/format.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

using demo::amount;

// Every party starts with no email and the city Pune. An empty gstin string is stored as null.
json::object party(int id, const char *name, const char *mobile, const char *gstin,
                   const char *address, const char *state)
{
    return json::object{{"id", id},
                        {"name", name},
                        {"mobile", mobile},
                        {"email", nullptr},
                        {"gstin", *gstin ? json::value(gstin) : json::value()},
                        {"address", address},
                        {"city", "Pune"},
                        {"state_code", state}};
}

struct Store {
    json::array customers;
    json::array suppliers;
    // Starts at 40, above every seeded id, which run from 11 to 24.
    int nextParty = 40;
};

void seed(Store *s)
{
    s->customers = json::array{
        party(11, "Aarav Deshmukh", "9822012345", "",
              "Flat 304, Shree Apartments, Kothrud, Pune 411038", "27"),
        party(12, "Priya Kulkarni", "9890456712", "", "22, Model Colony, Shivajinagar, Pune 411016",
              "27"),
        party(13, "Nikhil Traders", "9765432109", "27AAKFN4521M1ZY",
              "Shop 5, Market Yard, Gultekdi, Pune 411037", "27"),
        party(14, "Sneha Patil", "9561234567", "", "B-12, Baner Road, Baner, Pune 411045", "27"),
        party(15, "Rahul Iyer", "9845098450", "29ABCPI1234K1ZS",
              "HSR Layout, Sector 2, Bengaluru 560102", "29"),
        party(16, "Fatima Shaikh", "9011223344", "", "Lane 7, Kondhwa Khurd, Pune 411048", "27"),
        party(17, "Vikramaditya Raghunathan Joshi", "9372201188", "",
              "Parihar Chowk, Aundh, Pune 411007", "27"),
        party(18, "Imran Shaikh", "9011223355", "", "Camp, MG Road", "27"),
        party(19, "Kavya Reddy", "9845012345", "", "Hinjewadi Phase 1", "29"),
        party(20, "Pooja Nair", "9876501234", "", "Viman Nagar", "27"),
    };
    // Emails are set afterwards by list position, so reordering the list would change who gets
    // them.
    s->customers[1].as_object()["email"] = "priya.k@example.in";
    s->customers[2].as_object()["email"] = "accounts@nikhiltraders.in";
    s->customers[4].as_object()["email"] = "rahul.iyer@example.in";
    s->suppliers = json::array{
        party(21, "Shree Ganesh Mobile Distributors", "9822098220", "27AAECS5678K1ZP",
              "Shop 12, Budhwar Peth", "27"),
        party(22, "Metro Telecom LLP", "9561234567", "27AAHFM4321L1Z6", "Nana Peth", "27"),
        party(23, "Balaji Accessories Wholesale", "9850011223", "27ABCPB9876Q1ZV", "Raviwar Peth",
              "27"),
        party(24, "Deccan Digital Pvt Ltd", "9049012345", "29AAGCD2468M1Z4", "SP Road, Bengaluru",
              "29"),
    };
    // Only these two suppliers have an opening_balance key at all.
    s->suppliers[0].as_object()["opening_balance"] = 15000;
    s->suppliers[2].as_object()["opening_balance"] = 2500;
}

Store &storeOf(const QString &shop)
{
    // Only the demo shop gets the seeded parties. Any other shop starts with empty lists and its
    // counter at 40.
    return demo::storeFor<Store>(shop, [&shop](Store &s) {
        if (demo::isDemoShop(shop))
            seed(&s);
    });
}

bool contains(const QString &hay, const QString &needle)
{
    return hay.contains(needle, Qt::CaseInsensitive);
}

json::array *listOf(Store &store, const QString &kind)
{
    // Any kind other than "suppliers" means customers.
    return kind == QLatin1String("suppliers") ? &store.suppliers : &store.customers;
}

// A customer owes what their bills still show as due; the shop owes a supplier the opening
// balance and what its purchase bills still show as due.
json::value withBalance(const QString &shop, const QString &kind, json::value party)
{
    const qint64 id = demo::figures::idOf(json::at(party, "id"));
    const bool supplier = kind == QLatin1String("suppliers");
    // A customer's bills are the rows customerSales gives. A supplier's are that shop's purchase
    // bills from that supplier.
    const json::array bills =
        supplier ? demo::purchases::ofSupplier(shop, id) : demo::invoice::customerSales(shop, id);
    double due = supplier ? common::numOf(json::at(party, "opening_balance")) : 0;
    for (const json::value &bill : bills)
        due += common::numOf(json::at(bill, "due"));
    // party is taken by value, so the stored record does not gain balance_due.
    party.as_object()["balance_due"] = amount(due);
    return party;
}

// The page of one party: the record with its bills.
json::object detailOf(const QString &shop, const QString &kind, const json::value &party)
{
    json::object p = withBalance(shop, kind, party).as_object();
    const qint64 id = demo::figures::idOf(json::at(p, "id"));
    if (kind == QLatin1String("suppliers")) {
        const json::array bills = demo::purchases::ofSupplier(shop, id);
        // purchased adds every bill's total, paid or not.
        double purchased = 0;
        for (const json::value &bill : bills)
            purchased += common::numOf(json::at(bill, "total"));
        p["purchased"] = amount(purchased);
        p["purchases"] = bills;
    } else {
        p["sales"] = demo::invoice::customerSales(shop, id);
    }
    return p;
}

fake::Reply validation(const QString &key, const QString &message)
{
    // Answers 422 with the message plus an errors map from the field to a one-message list.
    return fake::Reply::json(
        json::object{{"message", json::js(message)},
                     {"errors", json::object{{json::ss(key), json::array{json::js(message)}}}}},
        422);
}

// The checks a real server makes on a party.
std::optional<fake::Reply> checkParty(const json::object &body)
{
    // Checks run in order and the first failure is the answer, so only one field is reported at a
    // time.
    if (common::str(body, "name").trimmed().isEmpty())
        return validation(QStringLiteral("name"), QStringLiteral("The name field is required."));
    const QString mobile = common::str(body, "mobile");
    static const QRegularExpression tenDigits(QStringLiteral("^[6-9]\\d{9}$"));
    // A mobile that is sent must be ten digits starting with 6 to 9. An empty mobile passes.
    if (!mobile.isEmpty() && !tenDigits.match(mobile).hasMatch())
        return validation(QStringLiteral("mobile"),
                          QStringLiteral("Enter a valid 10-digit mobile number."));
    // The refusal names state_code when its atState is set, and gstin otherwise.
    if (const gstin::Refusal wrong =
            gstin::judge(common::str(body, "gstin"), common::str(body, "state_code"));
        !wrong.message.isEmpty())
        return validation(wrong.atState ? QStringLiteral("state_code") : QStringLiteral("gstin"),
                          wrong.message);
    if (const demo::figures::Figure opening =
            demo::figures::read(json::at(body, "opening_balance"), demo::figures::signedMoney,
                                QStringLiteral("opening balance"));
        !opening)
        return validation(QStringLiteral("opening_balance"), opening.problem);
    return std::nullopt;
}

void installParties(fake::FakeServer &server, const QString &kind)
{
    const QString base = QStringLiteral("/") + kind;
    server.on("GET", base, [kind](const fake::Request &r) {
        const QString shop = demo::shopKey(r);
        Store *store = &storeOf(shop);
        // The search matches the name or mobile containing q, ignoring case. An empty q lists
        // everyone.
        const QString q = r.queryValue(QStringLiteral("q")).trimmed();
        json::array all;
        for (const auto &p : *listOf(*store, kind)) {
            const auto &o = p.as_object();
            if (q.isEmpty() || contains(common::str(o, "name"), q) ||
                contains(common::str(o, "mobile"), q))
                all.push_back(withBalance(shop, kind, p));
        }
        const int perPage = 20;
        // Example: 45 matches give last 3. Page 2 starts at index 20, and a page past the last
        // gives empty rows but the same total.
        const int page = std::max(1, r.queryValue(QStringLiteral("page")).toInt());
        const int last = std::max(1, int((all.size() + perPage - 1) / perPage));
        json::array rows;
        for (size_t i = size_t((page - 1) * perPage); i < all.size() && rows.size() < perPage; ++i)
            rows.push_back(all[i]);
        return fake::Reply::json(json::object{
            {"data", rows}, {"current_page", page}, {"last_page", last}, {"total", all.size()}});
    });
    server.on("GET", base + QStringLiteral("/*"), [kind](const fake::Request &r) {
        const QString shop = demo::shopKey(r);
        Store *store = &storeOf(shop);
        // Of "/customers/12", section 2 is "12", which is compared with the stored id as text.
        const QString id = r.path.section(u'/', 2, 2);
        for (const auto &p : *listOf(*store, kind)) {
            if (common::str(p.as_object(), "id") == id)
                return fake::Reply::json(json::object{{"data", detailOf(shop, kind, p)}});
        }
        return fake::Reply::error(404, QStringLiteral("Not found."));
    });
    server.on("DELETE", base + QStringLiteral("/*"), [kind](const fake::Request &r) {
        const QString shop = demo::shopKey(r);
        Store *store = &storeOf(shop);
        const QString id = r.path.section(u'/', 2, 2);
        json::array *list = listOf(*store, kind);
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (common::str(it->as_object(), "id") != id)
                continue;
            const json::object detail = detailOf(shop, kind, *it);
            const json::array *bills =
                json::arrayAt(detail, kind == QLatin1String("suppliers") ? "purchases" : "sales");
            // A party with any bill or purchase bill is refused with 409 and stays in the list.
            if (bills && !bills->empty())
                return fake::Reply::error(409, QStringLiteral("Cannot delete: this party has "
                                                              "bills."));
            list->erase(it);
            return fake::Reply::json(json::object{{"message", "Deleted"}});
        }
        return fake::Reply::error(404, QStringLiteral("Not found."));
    });
    server.on("POST", base, [kind](const fake::Request &r) {
        Store *store = &storeOf(demo::shopKey(r));
        const json::object &body = r.object();
        if (auto refused = checkParty(body))
            return *refused;
        // The id is the server's: one sent is no party's to take.
        json::object saved;
        // Every field sent is stored. Then id and balance_due overwrite whatever the body held,
        // balance_due being the opening balance.
        for (const auto &kv : body)
            saved[kv.key()] = kv.value();
        saved["id"] = store->nextParty++;
        saved["balance_due"] = amount(common::numOf(body, "opening_balance"));
        // A new party goes to the front of the list.
        listOf(*store, kind)->insert(listOf(*store, kind)->begin(), saved);
        return fake::Reply::json(json::object{{"data", saved}}, 201);
    });
    server.on("PUT", base + QStringLiteral("/*"), [kind](const fake::Request &r) {
        Store *store = &storeOf(demo::shopKey(r));
        const QString id = r.path.section(u'/', 2, 2);
        const json::object &body = r.object();
        if (auto refused = checkParty(body))
            return *refused;
        for (auto &p : *listOf(*store, kind)) {
            json::object &o = p.as_object();
            if (common::str(o, "id") != id)
                continue;
            // These five fields take what was sent, becoming null when left out. state_code and
            // opening_balance change only when sent.
            for (const char *key : {"name", "mobile", "email", "address", "gstin"})
                o[key] = json::at(body, key) ? body.at(key) : json::value();
            if (json::at(body, "state_code"))
                o["state_code"] = body.at("state_code");
            if (json::at(body, "opening_balance"))
                o["opening_balance"] = body.at("opening_balance");
            return fake::Reply::json(json::object{{"data", o}});
        }
        return fake::Reply::error(404, QStringLiteral("Not found."));
    });
}

const demo::Registrar partyRoutes(30, [](fake::FakeServer &server) {
    // Customers and suppliers get the same routes, each under its own path.
    installParties(server, QStringLiteral("customers"));
    installParties(server, QStringLiteral("suppliers"));
});

} // namespace

namespace demo::parties {

std::optional<json::object> find(const QString &shop, const QString &kind, qint64 id)
{
    // Matches ids numerically, so an id stored as text or as a number is found alike. Returns a
    // copy.
    for (const json::value &p : *listOf(storeOf(shop), kind))
        if (p.is_object() && demo::figures::idOf(json::at(p, "id")) == id)
            return p.as_object();
    return std::nullopt;
}

json::value customerFor(const QString &shop, const json::object &sent, bool keep)
{
    Store &store = storeOf(shop);
    auto sentText = [&sent](const char *key) { return common::str(sent, key).trimmed(); };
    const QString name = sentText("name");
    const QString mobile = sentText("mobile");
    // Names compare as people read them: case and runs of blanks aside.
    auto sameName = [](const QString &a, const QString &b) {
        return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
    };
    json::object *known = nullptr;
    // Only a sent mobile can match a known customer; a name alone never does.
    if (!mobile.isEmpty())
        for (json::value &c : store.customers) {
            json::object &o = c.as_object();
            // A record on the same number but with a different name is not taken when a name was
            // sent, so a second person on one number gets a new record.
            if (common::str(o, "mobile") != mobile)
                continue;
            if (sameName(common::str(o, "name"), name)) {
                known = &o;
                break;
            }
            // With no name sent, the number names the customer who had it first: a firm
            // billed on its buyer's phone came later.
            if (name.isEmpty())
                known = &o;
        }
    // The bill's customer starts from the fields sent, trimmed, with a null id.
    json::object bill{{"id", nullptr}};
    for (const char *key : {"name", "mobile", "gstin", "address", "state_code"})
        bill[key] = json::js(sentText(key));
    // A GSTIN names its state: a bill sent with one and no state is taxed in the GSTIN's.
    if (sentText("state_code").isEmpty() && !sentText("gstin").isEmpty())
        bill["state_code"] = json::js(gstin::stateOf(sentText("gstin")));
    // For a known customer, a blank name, address or state takes the record's value, and the email
    // always comes from the record.
    if (known) {
        bill["id"] = known->at("id");
        for (const char *key : {"name", "address", "state_code"})
            if (common::str(bill, key).isEmpty())
                bill[key] = json::js(common::str(*known, key));
        bill["email"] = json::js(common::str(*known, "email"));
        // With keep, only fields the record lacks are filled; a stored GSTIN, address or state is
        // never overwritten.
        if (keep)
            for (const char *key : {"gstin", "address", "state_code"})
                if (common::str(*known, key).isEmpty() && !common::str(bill, key).isEmpty())
                    (*known)[key] = bill.at(key);
        return bill;
    }
    // With no match, keep takes the next party id. Without keep, the id shown is the one the next
    // saved party would get, and the counter stays.
    bill["id"] = keep ? store.nextParty++ : store.nextParty;
    // A new customer is saved only with keep and a mobile. One without a mobile is billed under
    // the id taken but is not listed.
    if (keep && !mobile.isEmpty()) {
        json::object kept = bill;
        // An empty GSTIN is saved as null, as the seeded parties hold it.
        if (sentText("gstin").isEmpty())
            kept["gstin"] = nullptr;
        store.customers.insert(store.customers.begin(), kept);
    }
    return bill;
}

} // namespace demo::parties
