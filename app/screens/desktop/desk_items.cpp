/*
 * Holds the desktop shell's item tables as function-local statics built on first use. Each table
 * passes through keyed(), so every item's shortcut comes from the single shellKeys() table. The
 * lookups walk the list _all() rebuilds in a fixed order (entry bar, left menu, reports, system
 * groups), so where two items match, the earlier table wins. Role filtering is one rule in _ok():
 * an owner sees everything, anyone else only items not marked ownerOnly. keyOf() turns the table's
 * shortcut texts into key combinations for bindings() and keyClashes().
 */
#include "screens/desktop/desk_items.h"
#include "ui/theme.h"

#include <QHash>

#include <algorithm>

namespace desktop {

namespace {

// Lets the tables write an item's arguments inline, as {{"kind", "customers"}}.
json::object args(std::initializer_list<std::pair<std::string_view, json::value>> pairs)
{
    json::object o;
    for (const auto &[k, v] : pairs)
        o[k] = v;
    return o;
}

// A report item always opens ReportDetailScreen with its key as its only argument. Its shortcut is
// left empty here and filled in by keyed(). The parameters come as id, label, icon, while the Item
// fields run id, icon, label.
Item report(QString id, QString label, QString icon, QRgb accent, bool owner, const char *key)
{
    return {std::move(id),
            std::move(icon),
            std::move(label),
            accent,
            {},
            owner,
            QStringLiteral("ReportDetailScreen"),
            args({{"key", key}})};
}

// Overwrites every item's shortcut with its first key in shellKeys(). An item absent from that
// table, such as r_all, ends with an empty shortcut.
QList<Item> keyed(QList<Item> items)
{
    for (Item &item : items)
        item.shortcut = shortcutOf(item.id);
    return items;
}

QList<Group> keyed(QList<Group> groups)
{
    for (Group &group : groups)
        group.items = keyed(std::move(group.items));
    return groups;
}

} // namespace

// Built once on first call. The item tables call it through keyed() while they are being built, so
// it must not read those tables itself.
const QList<ShellKey> &shellKeys()
{
    // Grouped by the table the item stands in. An item's first key is the one its tooltip and
    // key chip show.
    static const QList<ShellKey> keys = {
        // The entry bar.
        {QStringLiteral("F2"), QStringLiteral("e_sale")},
        {QStringLiteral("Ctrl+N"), QStringLiteral("e_sale")},
        {QStringLiteral("F4"), QStringLiteral("e_purchase")},
        {QStringLiteral("F6"), QStringLiteral("e_product")},
        {QStringLiteral("F7"), QStringLiteral("e_customer")},
        {QStringLiteral("F9"), QStringLiteral("e_expense")},
        {QStringLiteral("F3"), QStringLiteral("e_imei")},
        // The left menu.
        {QStringLiteral("Ctrl+1"), QStringLiteral("dash")},
        {QStringLiteral("Ctrl+2"), QStringLiteral("sales")},
        {QStringLiteral("Ctrl+5"), QStringLiteral("customers")},
        {QStringLiteral("Ctrl+3"), QStringLiteral("stock")},
        {QStringLiteral("Ctrl+7"), QStringLiteral("summary")},
        {QStringLiteral("Ctrl+4"), QStringLiteral("purchases")},
        {QStringLiteral("Alt+S"), QStringLiteral("suppliers")},
        {QStringLiteral("Alt+E"), QStringLiteral("expenses")},
        {QStringLiteral("Alt+T"), QStringLiteral("staff")},
        {QStringLiteral("Alt+Y"), QStringLiteral("salary")},
        // The reports.
        {QStringLiteral("Ctrl+6"), QStringLiteral("r_sales")},
        {QStringLiteral("Alt+2"), QStringLiteral("r_purchase")},
        {QStringLiteral("Alt+1"), QStringLiteral("r_gst")},
        {QStringLiteral("Alt+3"), QStringLiteral("r_pnl")},
        {QStringLiteral("Alt+4"), QStringLiteral("r_stock")},
        {QStringLiteral("Alt+5"), QStringLiteral("r_expense")},
        // The right menu's system groups.
        {QStringLiteral("Alt+G"), QStringLiteral("settings")},
        {QStringLiteral("Alt+N"), QStringLiteral("notif")},
        {QStringLiteral("Alt+H"), QStringLiteral("support")},
        {QStringLiteral("Alt+A"), QStringLiteral("about")},
        // The shell's own.
        {QStringLiteral("F5"), refreshTarget},
        {QStringLiteral("Esc"), backTarget},
    };
    return keys;
}

// A linear search that returns the first match, so an item with two keys shows the earlier one:
// e_sale has F2 and Ctrl+N and shows "F2". An id with no key gives an empty string.
QString shortcutOf(const QString &id)
{
    for (const ShellKey &k : shellKeys())
        if (k.target == id)
            return k.key;
    return {};
}

QStringList keyClashes(const QList<ShellKey> &keys)
{
    // Two spellings of one combination clash as much as one spelling twice.
    auto same = [](const QString &a, const QString &b) {
        // When both texts parse, the combinations are compared as values. When either text fails
        // to parse, the raw texts must match exactly.
        const std::optional<QKeyCombination> ka = keyOf(a), kb = keyOf(b);
        return ka && kb ? *ka == *kb : a == b;
    };
    QStringList out;
    // Each pair is tested once, since j starts past i. A key that appears three times therefore
    // yields three lines, one per pair, each naming the earlier target first.
    for (qsizetype i = 0; i < keys.size(); ++i)
        for (qsizetype j = i + 1; j < keys.size(); ++j)
            if (same(keys[i].key, keys[j].key))
                out << keys[i].key + QStringLiteral(": ") + keys[i].target + QStringLiteral(", ") +
                           keys[j].target;
    return out;
}

// The first item of the first group must stay the dashboard: _cur() falls back to it, and it is
// open to every role. Its screen is empty and its group has no icon.
const QList<Group> &_menus()
{
    static const QList<Group> groups = keyed(QList<Group>{
        {QStringLiteral("OVERVIEW"),
         {},
         {{QStringLiteral("dash"),
           QStringLiteral("dashboard"),
           QStringLiteral("Dashboard"),
           theme::blueAction,
           {},
           false,
           {}}}},
        {QStringLiteral("SALES"),
         {},
         {{QStringLiteral("sales"),
           QStringLiteral("long_receipt"),
           QStringLiteral("Sales & Invoices"),
           theme::green,
           {},
           false,
           QStringLiteral("SalesListScreen"),
           args({{"embedded", false}})},
          {QStringLiteral("customers"),
           QStringLiteral("group"),
           QStringLiteral("Customers"),
           theme::blueAction,
           {},
           false,
           QStringLiteral("PartiesScreen"),
           args({{"kind", "customers"}})}}},
        {QStringLiteral("INVENTORY"),
         {},
         {{QStringLiteral("stock"),
           QStringLiteral("box"),
           QStringLiteral("Stock"),
           theme::orangeAccent,
           {},
           false,
           QStringLiteral("ProductsTabs"),
           args({{"embedded", false}, {"initialIndex", 0}})},
          {QStringLiteral("summary"),
           QStringLiteral("warehouse"),
           QStringLiteral("Stock Summary"),
           theme::cyan,
           {},
           false,
           QStringLiteral("StockSummaryScreen")},
          {QStringLiteral("purchases"),
           QStringLiteral("shopping_bag"),
           QStringLiteral("Purchases"),
           theme::cyan,
           {},
           true,
           QStringLiteral("PurchasesListScreen")},
          {QStringLiteral("suppliers"),
           QStringLiteral("storefront"),
           QStringLiteral("Suppliers"),
           theme::purple,
           {},
           true,
           QStringLiteral("PartiesScreen"),
           args({{"kind", "suppliers"}})}}},
        {QStringLiteral("ACCOUNTS"),
         {},
         {{QStringLiteral("expenses"),
           QStringLiteral("wallet"),
           QStringLiteral("Expenses"),
           theme::red,
           {},
           true,
           QStringLiteral("ExpensesScreen")},
          {QStringLiteral("staff"),
           QStringLiteral("badge"),
           QStringLiteral("Staff"),
           theme::pink,
           {},
           true,
           QStringLiteral("StaffListScreen")},
          {QStringLiteral("salary"),
           QStringLiteral("payments"),
           QStringLiteral("Salary Sheet"),
           theme::green,
           {},
           true,
           QStringLiteral("SalaryScreen")}}},
    });
    return groups;
}

// Every id here starts with "e_", which framed() reads. Of the six items, staff see only Sale
// Entry, Customer Entry and IMEI Search.
const QList<Item> &_entries()
{
    static const QList<Item> items = keyed(QList<Item>{
        {QStringLiteral("e_sale"),
         QStringLiteral("point_of_sale"),
         QStringLiteral("Sale Entry"),
         theme::green,
         {},
         false,
         QStringLiteral("PosScreen")},
        {QStringLiteral("e_purchase"),
         QStringLiteral("business_add"),
         QStringLiteral("Purchase Entry"),
         theme::cyan,
         {},
         true,
         QStringLiteral("PurchaseFormScreen")},
        {QStringLiteral("e_product"),
         QStringLiteral("box_add"),
         QStringLiteral("Product Entry"),
         theme::orangeAccent,
         {},
         true,
         QStringLiteral("ProductFormScreen"),
         args({{"type", "mobile"}})},
        {QStringLiteral("e_customer"),
         QStringLiteral("person_add"),
         QStringLiteral("Customer Entry"),
         theme::blueAction,
         {},
         false,
         QStringLiteral("PartyFormScreen"),
         args({{"kind", "customers"}})},
        {QStringLiteral("e_expense"),
         QStringLiteral("receipt"),
         QStringLiteral("Expense Entry"),
         theme::red,
         {},
         true,
         QStringLiteral("ExpenseFormScreen")},
        {QStringLiteral("e_imei"),
         QStringLiteral("scanner"),
         QStringLiteral("IMEI Search"),
         theme::pink,
         {},
         false,
         QStringLiteral("ImeiSearchScreen")},
    });
    return items;
}

// Five items go through report(). The expense register opens the same ExpensesScreen as the left
// menu's Expenses item. "All Reports" has no key in shellKeys(), so its tooltip is its label
// alone.
const QList<Item> &_reports()
{
    static const QList<Item> items = keyed(QList<Item>{
        report(QStringLiteral("r_sales"), QStringLiteral("Sale Register"),
               QStringLiteral("point_of_sale"), theme::blueAction, true, "sales"),
        report(QStringLiteral("r_purchase"), QStringLiteral("Purchase Register"),
               QStringLiteral("shopping_bag"), theme::cyan, true, "purchases"),
        report(QStringLiteral("r_gst"), QStringLiteral("GST Summary"), QStringLiteral("bank"),
               theme::purple, true, "gst"),
        report(QStringLiteral("r_pnl"), QStringLiteral("Profit & Loss"), QStringLiteral("trend_up"),
               theme::green, true, "pnl"),
        report(QStringLiteral("r_stock"), QStringLiteral("Stock Report"),
               QStringLiteral("inventory"), theme::orangeAccent, false, "stock"),
        {QStringLiteral("r_expense"),
         QStringLiteral("long_receipt"),
         QStringLiteral("Expense Register"),
         theme::red,
         {},
         true,
         QStringLiteral("ExpensesScreen")},
        {QStringLiteral("r_all"),
         QStringLiteral("bar_chart"),
         QStringLiteral("All Reports"),
         theme::slate,
         {},
         true,
         QStringLiteral("ReportsScreen")},
    });
    return items;
}

const QList<Group> &_system()
{
    static const QList<Group> groups = keyed(QList<Group>{
        {QStringLiteral("ACCOUNT"),
         QStringLiteral("manage_accounts"),
         {{QStringLiteral("settings"),
           QStringLiteral("settings"),
           QStringLiteral("Shop Settings"),
           theme::blueAction,
           {},
           true,
           QStringLiteral("SettingsScreen")}}},
        {QStringLiteral("HELP"),
         QStringLiteral("help"),
         {{QStringLiteral("notif"),
           QStringLiteral("bell"),
           QStringLiteral("Notifications"),
           theme::red,
           {},
           false,
           QStringLiteral("NotificationsScreen")},
          {QStringLiteral("support"),
           QStringLiteral("support_agent"),
           QStringLiteral("Support Tickets"),
           theme::cyan,
           {},
           true,
           QStringLiteral("SupportScreen")},
          {QStringLiteral("about"),
           QStringLiteral("info"),
           QStringLiteral("About & Policies"),
           theme::slate,
           {},
           false,
           QStringLiteral("PagesScreen")}}},
    });
    return groups;
}

// Rebuilt on each call by appending the four tables in this order. Every lookup below walks it
// front to back, so this order decides which item wins when two share an id or label.
QList<Item> _all()
{
    QList<Item> all = _entries();
    for (const Group &g : _menus())
        all += g.items;
    all += _reports();
    for (const Group &g : _system())
        all += g.items;
    return all;
}

bool _ok(const Item &item, bool owner)
{
    // Example: staff (owner false) asking for Purchases (ownerOnly true) gets false. The owner
    // gets true for every item.
    return owner || !item.ownerOnly;
}

Item _cur(const QString &id, bool owner)
{
    // Id and role are matched together. An unknown id, an empty id, or an id the role may not open
    // all fall back to the dashboard; staff asking for "purchases" get "dash".
    for (const Item &item : _all())
        if (item.id == id && _ok(item, owner))
            return item;
    return _menus().front().items.front();
}

std::optional<QString> idOfLabel(const QString &label, bool owner)
{
    // The comparison is exact and case-sensitive, so a caller's text must match an item's label as
    // written in these tables.
    for (const Item &item : _all())
        if (item.label == label && _ok(item, owner))
            return item.id;
    return std::nullopt;
}

std::optional<Item> byId(const QString &id)
{
    // Ignores the role, so a caller that opens the item must check _ok() itself.
    for (const Item &item : _all())
        if (item.id == id)
            return item;
    return std::nullopt;
}

QList<Item> visible(const QList<Item> &items, bool owner)
{
    // Keeps table order and drops only the items the role may not see; an empty input gives an
    // empty list.
    QList<Item> out;
    for (const Item &item : items)
        if (_ok(item, owner))
            out.push_back(item);
    return out;
}

bool framed(const Item &item)
{
    // Example: e_sale and e_expense are framed; e_imei and every menu or report id are not.
    return item.id.startsWith(QLatin1String("e_")) && item.id != QLatin1String("e_imei");
}

QString tipOf(const Item &item)
{
    // Example: "Sale Entry  (F2)".
    if (item.shortcut.isEmpty())
        return item.label;
    return item.label + QStringLiteral("  (") + item.shortcut + QStringLiteral(")");
}

std::optional<QKeyCombination> keyOf(const QString &shortcut)
{
    // Names are matched case-sensitively after the prefixes are cut, so "esc" or "F10" yields
    // none.
    static const QHash<QString, Qt::Key> names = {
        {QStringLiteral("F2"), Qt::Key_F2}, {QStringLiteral("F3"), Qt::Key_F3},
        {QStringLiteral("F4"), Qt::Key_F4}, {QStringLiteral("F5"), Qt::Key_F5},
        {QStringLiteral("F6"), Qt::Key_F6}, {QStringLiteral("Esc"), Qt::Key_Escape},
        {QStringLiteral("F7"), Qt::Key_F7}, {QStringLiteral("F8"), Qt::Key_F8},
        {QStringLiteral("F9"), Qt::Key_F9}, {QStringLiteral("1"), Qt::Key_1},
        {QStringLiteral("2"), Qt::Key_2},   {QStringLiteral("3"), Qt::Key_3},
        {QStringLiteral("4"), Qt::Key_4},   {QStringLiteral("5"), Qt::Key_5},
        {QStringLiteral("6"), Qt::Key_6},   {QStringLiteral("7"), Qt::Key_7},
        {QStringLiteral("S"), Qt::Key_S},   {QStringLiteral("E"), Qt::Key_E},
        {QStringLiteral("T"), Qt::Key_T},   {QStringLiteral("Y"), Qt::Key_Y},
        {QStringLiteral("N"), Qt::Key_N},   {QStringLiteral("H"), Qt::Key_H},
        {QStringLiteral("G"), Qt::Key_G},   {QStringLiteral("A"), Qt::Key_A},
    };
    // The modifiers are read only from the start of the text. For the table's one-prefix texts,
    // "Alt+S" gives Alt with the name "S".
    const bool ctrl = shortcut.startsWith(QLatin1String("Ctrl+"));
    const bool alt = shortcut.startsWith(QLatin1String("Alt+"));
    QString name = shortcut;
    if (const qsizetype i = name.indexOf(QLatin1String("Ctrl+")); i >= 0)
        name.remove(i, 5);
    if (const qsizetype i = name.indexOf(QLatin1String("Alt+")); i >= 0)
        name.remove(i, 4);
    const auto it = names.constFind(name);
    if (it == names.constEnd())
        return std::nullopt;
    // With no prefix the modifiers stay empty, so "F2" and "Esc" bind the bare key.
    Qt::KeyboardModifiers mods;
    if (ctrl)
        mods |= Qt::ControlModifier;
    if (alt)
        mods |= Qt::AltModifier;
    return QKeyCombination(mods, it.value());
}

QList<Binding> bindings()
{
    QList<Binding> out;
    // Walks the table in order, so the first action of a repeated combination is kept. Two
    // different combinations for one target, such as F2 and Ctrl+N for a sale, are both bound.
    for (const ShellKey &k : shellKeys()) {
        const std::optional<QKeyCombination> key = keyOf(k.key);
        // A text keyOf() cannot read is skipped, not bound.
        if (!key)
            continue;
        // A key given twice keeps its first action (the table's test refuses the second).
        const bool taken =
            std::any_of(out.cbegin(), out.cend(), [&](const Binding &b) { return b.key == *key; });
        if (!taken)
            out.push_back({*key, k.target});
    }
    return out;
}

int entryMode(int width, int count)
{
    // A button needs 172 of width for icon, label and key chip, and 132 for icon and label.
    // Example: with 6 buttons at width 1000, 1032 does not fit but 792 does, so the result is 1. A
    // count of 0 gives 2 for any non-negative width.
    if (width >= 172 * count)
        return 2;
    if (width >= 132 * count)
        return 1;
    return 0;
}

} // namespace desktop
