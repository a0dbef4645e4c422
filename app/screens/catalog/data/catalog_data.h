#pragma once
// The accessory catalog without widgets: the selection in the order chosen, the import request
// and the notice its reply gives, and the texts of a catalog row.

#include "base/json.h"

#include <QList>
#include <QString>

namespace catalog {

// One chosen catalog item with the shop's prices (null when none was entered).
struct Pick {
    json::object item;
    json::value salePrice;
    json::value purchasePrice;
};

// The id of a catalog item as a whole number.
qint64 itemId(const json::object &item);

class Selection {
public:
    bool contains(qint64 id) const;
    const Pick *find(qint64 id) const;
    void add(Pick pick); // at the end
    void remove(qint64 id);
    void clear() { m_picks.clear(); }
    int size() const { return int(m_picks.size()); }
    bool isEmpty() const { return m_picks.isEmpty(); }
    const QList<Pick> &picks() const { return m_picks; }

    // POST /catalog/import: {"items": [{catalog_item_id, sale_price?, purchase_price?}...]}
    // in the order chosen; a price goes out only when one was entered.
    json::object importBody() const;

private:
    QList<Pick> m_picks;
};

// The notice after an import: "Added 2 accessories, 1 already added. Stock is 0 until you
// purchase." A list counts its entries, a number (or numeric text) counts as sent; a reply that
// is not a map, or whose "added" is missing or unreadable, counts every selected item as added.
// "skipped_already_added" counts the same way, 0 when it is missing or unreadable.
QString importNotice(const json::value &reply, int selected);

// A row's title: the brand (the brand map's name, else brand_name) and the name, whichever are
// not empty, joined by one space.
QString itemTitle(const json::object &item);
// A row's subtitle: "MRP ₹…" and the category's label; for a pick with a sale price,
// " · selling at ₹…" after them. Already imported items say so.
QString itemSubtitle(const json::object &item, const Pick *pick);
bool isImported(const json::object &item);
// The price dialog's line: "MRP ₹… · GST 18% · HSN 8518".
QString priceLine(const json::object &item);

} // namespace catalog
