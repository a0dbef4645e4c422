/*
 * Keeps the catalog selection as an ordered list of picks keyed by each item's whole-number id,
 * turns it into the import request body, and builds the texts the screen shows. Ids, counts and
 * prices are read from loosely typed JSON, so each reader falls back to 0, null or the selected
 * count instead of failing.
 */
#include "screens/catalog/data/catalog_data.h"

#include "base/format.h"
#include "screens/products/data/product_record.h"
#include "session/meta.h"

#include <cmath>

namespace catalog {

namespace {

// A count of the reply: a list by its length, a number or numeric text as sent, else 0.
double countOf(const json::value *v)
{
    if (!v)
        return 0;
    if (v->is_array())
        return double(v->get_array().size());
    return common::numOf(*v);
}

} // namespace

qint64 itemId(const json::object &item)
{
    const double id = common::numOf(item, "id");
    // An id that is not finite, or is at least 9e15 in size, reads as 0, and a fraction is cut
    // off, so 42.9 becomes 42; the limit stays below 2^53, where doubles still hold every whole
    // number exactly.
    return std::isfinite(id) && std::fabs(id) < 9e15 ? qint64(std::trunc(id)) : 0;
}

bool Selection::contains(qint64 id) const
{
    return find(id) != nullptr;
}

const Pick *Selection::find(qint64 id) const
{
    // A linear scan that compares ids read afresh from each pick's item, so two items whose ids
    // both read as 0 count as the same pick.
    for (const Pick &p : m_picks)
        if (itemId(p.item) == id)
            return &p;
    return nullptr;
}

void Selection::add(Pick pick)
{
    // Removing first keeps one pick per id; picking the same item again moves it to the end with
    // its new prices.
    remove(itemId(pick.item));
    m_picks.push_back(std::move(pick));
}

void Selection::remove(qint64 id)
{
    m_picks.removeIf([id](const Pick &p) { return itemId(p.item) == id; });
}

json::object Selection::importBody() const
{
    json::array items;
    for (const Pick &p : m_picks) {
        json::object entry;
        // The id goes out as a 64-bit integer rather than a double.
        entry["catalog_item_id"] = std::int64_t(itemId(p.item));
        if (!p.salePrice.is_null())
            entry["sale_price"] = p.salePrice;
        if (!p.purchasePrice.is_null())
            entry["purchase_price"] = p.purchasePrice;
        items.push_back(std::move(entry));
    }
    return json::object{{"items", std::move(items)}};
}

QString importNotice(const json::value &reply, int selected)
{
    // Starts from the selected count, so a reply that is not a map reports every item as added.
    double added = selected;
    double skipped = 0;
    if (reply.is_object()) {
        // An "added" that is missing or says no number is unreadable: the items sent were
        // taken, as with a reply that is no map at all.
        const json::value *a = json::at(reply.get_object(), "added");
        // For example, {"added": [a, b], "skipped_already_added": 1} with 3 selected counts 2
        // added and 1 skipped; "added": "abc" is not read, and 3 stands.
        if (a && (a->is_array() || a->is_number() || common::readDecimal(common::str(*a))))
            added = countOf(a);
        skipped = countOf(json::at(reply.get_object(), "skipped_already_added"));
    }
    QString text =
        QStringLiteral("Added ") + products::qtyText(added) + QStringLiteral(" accessories");
    if (skipped > 0)
        text +=
            QStringLiteral(", ") + products::qtyText(skipped) + QStringLiteral(" already added");
    return text + QStringLiteral(". Stock is 0 until you purchase.");
}

QString itemTitle(const json::object &item)
{
    QString brand;
    // The brand map's name wins over brand_name, even when that name is empty.
    if (const json::object *b = json::objectAt(item, "brand"))
        brand = common::str(*b, "name");
    else
        brand = common::str(item, "brand_name");
    const QString name = common::str(item, "name");
    if (brand.isEmpty())
        return name;
    if (name.isEmpty())
        return brand;
    return brand + u' ' + name;
}

bool isImported(const json::object &item)
{
    const json::value *added = json::at(item, "added_product_id");
    // An added_product_id that is present but null counts as not imported.
    return added && !added->is_null();
}

QString itemSubtitle(const json::object &item, const Pick *pick)
{
    if (isImported(item))
        return QStringLiteral("Already in your products");
    QString text = QStringLiteral("MRP ") + common::money(json::at(item, "mrp")) +
                   QStringLiteral(" · ") +
                   Meta::label(Meta::categories(), common::str(item, "category"));
    if (pick && !pick->salePrice.is_null())
        text += QStringLiteral(" · selling at ") + common::money(pick->salePrice);
    return text;
}

QString priceLine(const json::object &item)
{
    const json::value *gst = json::at(item, "gst_percent");
    return QStringLiteral("MRP ") + common::money(json::at(item, "mrp")) +
           QStringLiteral(" · GST ") + (gst ? common::str(*gst) : QString()) +
           QStringLiteral("% · HSN ") + common::str(item, "hsn");
}

} // namespace catalog
