// The routes of one shop's stock (fixtures_stock_store.h): the products with prices and alert
// levels, the phones by IMEI, each product's movements, the stock summary, and the accessory
// catalog with its import. Products can be added, edited, adjusted and deleted (a product with
// history is deactivated instead).

#include "fixtures_stock_store.h"

#include "fixtures.h"
#include "fixtures_figures.h"
#include "fixtures_shops.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace demo::stock::kept;
using demo::stock::Entry;
using demo::stock::Phone;

// Case-insensitive substring test on one string field, shared by the product and catalog searches;
// callers only call it once they know the query is not empty.
bool contains(const json::object &o, const char *key, const QString &q)
{
    return common::str(o, key).contains(q, Qt::CaseInsensitive);
}

// Cuts one page out of the full result list and reports where it sits. The last page is at least
// 1, so an empty list still answers page 1 with no rows, and a missing, zero or too-large page
// number is clamped into range. Example: 31 rows at 15 per page gives last = (31 + 14) / 15 = 3;
// asking for page 5 gives page 3, which holds only the row at index 30.
fake::Reply page(const json::array &all, const fake::Request &r, int perPage)
{
    const int last = std::max(1, int((all.size() + perPage - 1) / perPage));
    const int at = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, last);
    json::array rows;
    for (size_t i = size_t(at - 1) * perPage; i < all.size() && rows.size() < size_t(perPage); ++i)
        rows.push_back(all[i]);
    return fake::Reply::json(json::object{
        {"data", rows}, {"current_page", at}, {"last_page", last}, {"total", all.size()}});
}

// A 422 answer with a top-level message and an errors map keyed by field, each field holding a
// list of messages; the key may be a dotted path such as items.0.catalog_item_id.
fake::Reply validation(const char *key, const QString &message)
{
    return fake::Reply::json(
        json::object{{"message", json::js(message)},
                     {"errors", json::object{{key, json::array{json::js(message)}}}}},
        422);
}

// Overload for literal messages, converted from UTF-8.
fake::Reply validation(const char *key, const char *message)
{
    return validation(key, QString::fromUtf8(message));
}

// Creates a product (existing is null) or edits one in place from a request body. The body is
// merged over a copy: fields it leaves out keep their values, fields sent as null are removed, and
// an id in the body is ignored. Every check runs on the copy before anything is written, so a
// refused edit leaves the stored product as it was.
fake::Reply saveProduct(Store &store, json::object *existing, const json::object &body)
{
    json::object merged = existing ? *existing : json::object{};
    for (const auto &kv : body) {
        if (kv.key() == "id") // the server's
            continue;
        if (kv.value().is_null())
            merged.erase(kv.key());
        else
            merged[kv.key()] = kv.value();
    }
    // The stock is counted from the phones and movements, never written.
    merged.erase("stock_qty");
    merged.erase("low_stock");
    // A name made only of spaces counts as missing.
    if (common::str(merged, "name").trimmed().isEmpty())
        return validation("name", "The name field is required.");
    // The sale price is checked before the purchase price, and the first problem found is the only
    // one reported, on that field.
    if (const demo::figures::Figure price =
            demo::figures::read(json::at(merged, "sale_price"), demo::figures::price,
                                QStringLiteral("sale price"), std::nullopt);
        !price)
        return validation("sale_price", price.problem);
    if (const demo::figures::Figure cost =
            demo::figures::read(json::at(merged, "purchase_price"), demo::figures::money,
                                QStringLiteral("purchase price"));
        !cost)
        return validation("purchase_price", cost.problem);
    // An edit replaces the stored record and answers 200 with the stock worked out from the phones
    // and movements.
    if (existing) {
        *existing = merged;
        return fake::Reply::json(json::object{{"data", withStock(store, *existing)}});
    }
    // New products draw from the store's nextId, the same counter catalog imports and exchanged
    // phones use. They are put first, so GET /products lists the newest on top, and creation
    // answers 201.
    merged["id"] = store.nextId++;
    merged["active"] = true;
    store.products.insert(store.products.begin(), merged);
    return fake::Reply::json(json::object{{"data", withStock(store, merged)}}, 201);
}

// A product's movement records for its movements page; a product that never moved gives an empty
// list. Pointers are sorted, not the records, so the stored order is left untouched.
json::array movementsOf(const Store &s, qint64 product)
{
    const auto it = s.movements.find(product);
    if (it == s.movements.end())
        return {};
    std::vector<const Move *> sorted;
    for (const Move &m : it->second)
        sorted.push_back(&m);
    // Newest first; a day's movements in the order they were made, the last on top.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Move *a, const Move *b) {
        // Ties on the date fall to the move id, which addMove hands out in creation order.
        // Example: two moves on the same day with ids 7 and 9 list 9 first.
        return a->date != b->date ? a->date > b->date
                                  : common::numOf(a->record, "id") > common::numOf(b->record, "id");
    });
    json::array out;
    for (const Move *m : sorted)
        out.push_back(m->record);
    return out;
}

// Registers the stock routes; every handler works on the store of the shop the request belongs to,
// found through demo::shopKey.
void install(fake::FakeServer &server)
{
    server.on("GET", "/products", [](const fake::Request &r) {
        Store &store = storeOf(demo::shopKey(r));
        // type must match exactly; q is trimmed and searched in the name, variant, colour and
        // brand name.
        const QString type = r.queryValue(QStringLiteral("type"));
        const QString q = r.queryValue(QStringLiteral("q")).trimmed();
        json::array hits;
        for (const json::object &p : store.products) {
            if (!type.isEmpty() && common::str(p, "type") != type)
                continue;
            if (!q.isEmpty() && !contains(p, "name", q) && !contains(p, "variant", q) &&
                !contains(p, "color", q) && !brandName(p).contains(q, Qt::CaseInsensitive))
                continue;
            // Each hit carries its stock worked out at request time; pages hold 15 products.
            hits.push_back(withStock(store, p));
        }
        return page(hits, r, 15);
    });
    // One pattern serves both the detail and the movements: for /products/12/movements, section 2
    // is "12" and section 3 is "movements". An id that is not a number reads as 0.
    server.on("GET", "/products/*", [](const fake::Request &r) {
        Store &store = storeOf(demo::shopKey(r));
        json::object *p = find(store, r.path.section(u'/', 2, 2).toLongLong());
        if (!p)
            return fake::Reply::error(404, QStringLiteral("Product not found."));
        if (r.path.section(u'/', 3, 3) == QLatin1String("movements"))
            return page(movementsOf(store, idOf(*p)), r, 20);
        json::object out = withStock(store, *p);
        // A phone product's detail also lists each unit on the shelf (in stock, returned or
        // replaced) with its IMEIs and purchase rate; sold and defective units are left out.
        if (demo::stock::isMobile(out)) {
            json::array units;
            for (const Phone &ph : store.phones)
                if (ph.product == idOf(*p) && demo::stock::onShelf(ph))
                    units.push_back(json::object{{"id", ph.id},
                                                 {"imei1", json::js(ph.imei1)},
                                                 {"imei2", json::js(ph.imei2)},
                                                 {"status", json::js(ph.status)},
                                                 {"purchase_rate", number(ph.rate)}});
            out["imeis_in_stock"] = std::move(units);
        }
        return fake::Reply::json(json::object{{"data", out}});
    });
    server.on("POST", "/products", [](const fake::Request &r) {
        return saveProduct(storeOf(demo::shopKey(r)), nullptr, r.object());
    });
    server.on("PUT", "/products/*", [](const fake::Request &r) {
        Store &store = storeOf(demo::shopKey(r));
        json::object *p = find(store, r.path.section(u'/', 2, 2).toLongLong());
        if (!p)
            return fake::Reply::error(404, QStringLiteral("Product not found."));
        return saveProduct(store, p, r.object());
    });
    // POST on a product path only serves adjust-stock; any other suffix, like an unknown product,
    // answers 404.
    server.on("POST", "/products/*", [](const fake::Request &r) {
        Store &store = storeOf(demo::shopKey(r));
        json::object *p = find(store, r.path.section(u'/', 2, 2).toLongLong());
        if (!p || r.path.section(u'/', 3, 3) != QLatin1String("adjust-stock"))
            return fake::Reply::error(404, QStringLiteral("Not found."));
        const json::object &body = r.object();
        const demo::figures::Figure change = demo::figures::read(
            json::at(body, "qty"), demo::figures::signedPieces, QStringLiteral("quantity"));
        if (!change)
            return validation("qty", change.problem);
        // A negative change lowers the count. Zero is refused, since it would only record an empty
        // movement.
        const double qty = change.value;
        if (qty == 0)
            return validation("qty", "The quantity must not be 0.");
        // Phones are counted from their IMEI records, so a bare quantity change on a mobile
        // product is refused with 422 after the quantity has been checked.
        if (demo::stock::isMobile(*p))
            return fake::Reply::error(
                422, QStringLiteral("Phones come in through purchase bills, by IMEI."));
        const qint64 id = idOf(*p);
        // Changes the accessory count, records an adjustment dated today with the body's notes,
        // and answers with the recomputed count.
        store.quantity[id] += qty;
        addMove(store, id, qty,
                Entry{QDate::currentDate(), QStringLiteral("adjustment"), QString(),
                      common::str(body, "notes")});
        return fake::Reply::json(json::object{{"message", "Stock adjusted."},
                                              {"stock_qty", number(quantityOf(store, *p))}});
    });
    server.on("DELETE", "/products/*", [](const fake::Request &r) {
        Store &store = storeOf(demo::shopKey(r));
        const qint64 id = r.path.section(u'/', 2, 2).toLongLong();
        json::object *p = find(store, id);
        if (!p)
            return fake::Reply::error(404, QStringLiteral("Product not found."));
        // A product with any movement is kept and only marked inactive, so its history stays
        // readable; only a product that never moved is removed from the list.
        if (!store.movements[id].empty()) {
            (*p)["active"] = false;
            return fake::Reply::json(
                json::object{{"message", "Product deactivated."}, {"deactivated", true}});
        }
        std::erase_if(store.products, [id](const json::object &o) { return idOf(o) == id; });
        return fake::Reply::json(json::object{{"message", "Product deleted."}});
    });

    // Works over active products only. The value at cost adds quantity times purchase price for
    // positive quantities alone; for example, 12 pieces at 650 add 7800. The low list takes every
    // product at or below its alert level, zero included, while the low_stock flag from withStock
    // is set only above zero.
    server.on("GET", "/stock/summary", [](const fake::Request &r) {
        Store &store = storeOf(demo::shopKey(r));
        double value = 0;
        json::array low;
        for (const json::object &p : store.products) {
            if (!active(p))
                continue;
            const double qty = quantityOf(store, p);
            if (qty > 0)
                value += qty * common::numOf(p, "purchase_price");
            if (qty <= common::numOf(p, "low_stock_alert"))
                low.push_back(withStock(store, p));
        }
        return fake::Reply::json(json::object{
            {"data", json::object{{"value_at_cost", number(value)}, {"low_stock", low}}}});
    });

    server.on("GET", "/catalog", [](const fake::Request &r) {
        Store &store = storeOf(demo::shopKey(r));
        const QString category = r.queryValue(QStringLiteral("category"));
        const QString brandId = r.queryValue(QStringLiteral("brand_id"));
        // brand_id is turned into a brand name and compared case-insensitively with the name in
        // the item's brand record.
        const QString brand = brandById(brandId.toInt());
        const QString q = r.queryValue(QStringLiteral("q")).trimmed();
        json::array hits;
        for (const json::object &c : store.catalog) {
            const json::object *b = json::objectAt(c, "brand");
            const QString itemBrand = b ? common::str(*b, "name") : QString();
            if (!category.isEmpty() && common::str(c, "category") != category)
                continue;
            if (!brandId.isEmpty() && itemBrand.compare(brand, Qt::CaseInsensitive) != 0)
                continue;
            // q matches the item's name or its brand name; pages hold 20 items.
            if (!q.isEmpty() && !contains(c, "name", q) &&
                !itemBrand.contains(q, Qt::CaseInsensitive))
                continue;
            hits.push_back(c);
        }
        return page(hits, r, 20);
    });
    // The selection comes in whole or not at all: an entry that names no item of the catalog
    // refuses the request, and nothing is added.
    server.on("POST", "/catalog/import", [](const fake::Request &r) {
        Store &store = storeOf(demo::shopKey(r));
        const json::array *items = json::arrayAt(r.object(), "items");
        if (!items || items->empty())
            return validation("items", "Select at least one item.");
        // First pass: every entry is resolved before anything changes. An entry whose
        // catalog_item_id is missing or unknown refuses the whole request, with the error keyed by
        // its index, e.g. items.2.catalog_item_id for the third entry.
        std::vector<json::object *> chosen;
        for (size_t i = 0; i < items->size(); ++i) {
            const QString id = common::str(json::at((*items)[i], "catalog_item_id"));
            const auto found = std::find_if(store.catalog.begin(), store.catalog.end(),
                                            [&id](const json::object &c) {
                                                return !id.isEmpty() && common::str(c, "id") == id;
                                            });
            if (found == store.catalog.end()) {
                const std::string key = "items." + std::to_string(i) + ".catalog_item_id";
                return validation(key.c_str(), "The selected item is not in the catalog.");
            }
            // These pointers into the catalog stay usable through the second pass, which changes
            // catalog entries but adds to and removes from products only.
            chosen.push_back(&*found);
        }
        json::array added;
        json::array skipped;
        // Second pass, in request order. An item imported earlier is reported as skipped. The same
        // catalog item listed twice is added once and then skipped, because the first pass through
        // sets its added_product_id.
        for (size_t i = 0; i < chosen.size(); ++i) {
            json::object &c = *chosen[i];
            const json::object &entry = (*items)[i].as_object();
            const json::value *already = json::at(c, "added_product_id");
            if (already && !already->is_null()) {
                skipped.push_back(c.at("id"));
                continue;
            }
            // The sale price is the entry's when it sends one, otherwise the item's MRP. The
            // purchase price is set only when sent, and every import gets an alert level of 2.
            const json::value *price = json::first(entry, {"sale_price"});
            json::object p{{"id", store.nextId++},
                           {"type", "accessory"},
                           {"name", c["name"]},
                           {"category", c["category"]},
                           {"condition", "new"},
                           {"hsn", c["hsn"]},
                           {"gst_percent", c["gst_percent"]},
                           {"mrp", c["mrp"]},
                           {"sale_price", price ? *price : c["mrp"]},
                           {"low_stock_alert", 2},
                           {"active", true}};
            if (const json::value *cost = json::first(entry, {"purchase_price"}))
                p["purchase_price"] = *cost;
            if (const json::object *b = json::objectAt(c, "brand"))
                p["brand_name"] = b->at("name");
            // The catalog entry keeps the id of the product it became, which is what marks it as
            // already added on a later import.
            c["added_product_id"] = p["id"];
            store.products.insert(store.products.begin(), p);
            added.push_back(c.at("id"));
        }
        return fake::Reply::json(
            json::object{{"added", added}, {"skipped_already_added", skipped}});
    });
}

const demo::Registrar stockRoutes(45, install);

} // namespace
