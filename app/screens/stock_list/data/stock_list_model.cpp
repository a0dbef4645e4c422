/*
 * Turns the stock list's filter and sort choices into captions, object-name forms, row tests and
 * table columns, and supplies the model and proxy behind the list. ProductListModel keeps one
 * Derived entry per row, built lazily by derived() and dropped on each reset; its accessors and
 * counts() read only that cache. StockProxy looks up the indexes of the Product, Stock and Value
 * columns when it is given its source. It then filters by stock state and sorts those three
 * columns from the cached values, and falls back to the base proxy for other columns and for any
 * source that is not a ProductListModel.
 */
#include "screens/stock_list/data/stock_list_model.h"

#include "base/format.h"
#include "screens/products/data/product_names.h"

#include <QStringList>

namespace stock_list {

using products::StockState;

// StockFilter::all breaks out of the switch and takes the caption after it, so every path returns
// a value.
QString caption(StockFilter filter)
{
    switch (filter) {
    case StockFilter::inStock:
        return QStringLiteral("In stock");
    case StockFilter::low:
        return QStringLiteral("Low");
    case StockFilter::out:
        return QStringLiteral("Out of stock");
    case StockFilter::all:
        break;
    }
    return QStringLiteral("All");
}

// Name A–Z is the fallback, reached by StockSort::name.
QString caption(StockSort sort)
{
    switch (sort) {
    case StockSort::stockHigh:
        return QStringLiteral("Stock: high to low");
    case StockSort::stockLow:
        return QStringLiteral("Stock: low to high");
    case StockSort::value:
        return QStringLiteral("Stock value");
    case StockSort::name:
        break;
    }
    return QStringLiteral("Name A–Z");
}

QString textForm(StockFilter filter)
{
    // The array is indexed by the enumerator's value, so the names must follow the declaration
    // order all, inStock, low, out. StockFilter::low gives "StockFilter.low", and callers take the
    // part after the dot for object names.
    static const char *names[] = {"all", "inStock", "low", "out"};
    return QStringLiteral("StockFilter.") + QLatin1String(names[int(filter)]);
}

QString textForm(StockSort sort)
{
    // The same indexing as above: the order must follow name, stockHigh, stockLow, value.
    static const char *names[] = {"name", "stockHigh", "stockLow", "value"};
    return QStringLiteral("StockSort.") + QLatin1String(names[int(sort)]);
}

// inStock lets Low rows through as well, matching Counts::inStock, which counts every row that is
// not Out.
bool passes(StockFilter filter, StockState state)
{
    switch (filter) {
    case StockFilter::inStock:
        return state != StockState::Out;
    case StockFilter::low:
        return state == StockState::Low;
    case StockFilter::out:
        return state == StockState::Out;
    case StockFilter::all:
        break;
    }
    return true;
}

// Maps a chip's filter to its count; all is the fallback.
int Counts::of(StockFilter filter) const
{
    switch (filter) {
    case StockFilter::inStock:
        return inStock;
    case StockFilter::low:
        return low;
    case StockFilter::out:
        return out;
    case StockFilter::all:
        break;
    }
    return all;
}

namespace {

// Out is red, Low orange and anything else green; both the Stock and Status cells use it, so the
// two always agree.
table::Tone toneOf(StockState state)
{
    switch (state) {
    case StockState::Out:
        return table::Tone::Red;
    case StockState::Low:
        return table::Tone::Orange;
    case StockState::In:
        break;
    }
    return table::Tone::Green;
}

// Falls back to the product title when nameWithBrand gives an empty string.
QString productName(const json::object &p)
{
    const QString name = products::nameWithBrand(p);
    return name.isEmpty() ? products::productTitle(p) : name;
}

} // namespace

const table::Columns &stockColumns()
{
    using table::Cell;
    using table::Kind;
    using table::Record;
    using table::Tone;
    // Built on the first call and shared by every model, so the returned reference stays valid. A
    // column's foldInto names another column's key: Variant folds into Product, Cost into Sale and
    // Status into Stock.
    static const table::Columns cols = {
        {.key = QStringLiteral("product"),
         .title = QStringLiteral("Product"),
         .flex = 5,
         .cell = [](const Record &p) -> Cell { return {.text = productName(p), .bold = true}; }},
        {.key = QStringLiteral("variant"),
         .title = QStringLiteral("Variant / Colour"),
         .flex = 3,
         .cell = [](const Record &p) -> Cell {
             // Empty variant or colour strings are dropped before the join, so a product with only
             // a colour shows just that colour, with no dangling separator.
             QStringList parts{common::str(p, "variant"), common::str(p, "color")};
             parts.removeAll(QString());
             return {.text = parts.join(QStringLiteral(" · "))};
         },
         .foldInto = QStringLiteral("product")},
        {.key = QStringLiteral("cost"),
         .title = QStringLiteral("Cost"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             // A zero or negative purchase price leaves the cell blank, while the sort value below
             // still uses the raw number.
             const double cost = common::numOf(p, "purchase_price");
             return {.text = cost > 0 ? common::money(cost) : QString()};
         },
         .sortValue = [](const Record &p) -> QVariant {
             return common::numOf(p, "purchase_price");
         },
         .foldInto = QStringLiteral("sale")},
        {.key = QStringLiteral("sale"),
         .title = QStringLiteral("Sale"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             return {.text = common::money(json::at(p, "sale_price")),
                     .tone = Tone::Brand,
                     .bold = true};
         },
         .sortValue = [](const Record &p) -> QVariant { return common::numOf(p, "sale_price"); }},
        {.key = QStringLiteral("stock"),
         .title = QStringLiteral("Stock"),
         .flex = 1,
         .align = Qt::AlignRight,
         .cell = [](const Record &p) -> Cell {
             return {.text = products::qtyText(products::qtyOf(p)),
                     .tone = toneOf(products::stateOf(p)),
                     .bold = true};
         },
         .sortValue = [](const Record &p) -> QVariant { return products::qtyOf(p); }},
        {.key = QStringLiteral("value"),
         .title = QStringLiteral("Value"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             // The cell shows valueAtCost, while sorting uses valueOf; the proxy's lessThan for
             // this column also reads the cached valueOf.
             return {.text = common::money(products::valueAtCost(p))};
         },
         .sortValue = [](const Record &p) -> QVariant { return products::valueOf(p); }},
        {.key = QStringLiteral("status"),
         .title = QStringLiteral("Status"),
         .kind = Kind::Tag,
         .flex = 2,
         .align = Qt::AlignHCenter,
         .cell = [](const Record &p) -> Cell {
             const StockState state = products::stateOf(p);
             // texts is indexed by the StockState value, so it relies on In, Low and Out being 0,
             // 1 and 2 in that order. The sort value uses the same integer, so an ascending Status
             // sort goes In, Low, Out.
             static const QString texts[] = {QStringLiteral("In stock"), QStringLiteral("Low"),
                                             QStringLiteral("Out")};
             return {.text = texts[int(state)], .tone = toneOf(state)};
         },
         .sortValue = [](const Record &p) -> QVariant { return int(products::stateOf(p)); },
         // The quantity is drawn in the status colour, so the word may go under it.
         .foldInto = QStringLiteral("stock")},
    };
    return cols;
}

// StockSort::name is the fallback: Product, ascending.
SortColumn sortColumn(StockSort sort)
{
    switch (sort) {
    case StockSort::stockHigh:
        return {QStringLiteral("stock"), Qt::DescendingOrder};
    case StockSort::stockLow:
        return {QStringLiteral("stock"), Qt::AscendingOrder};
    case StockSort::value:
        return {QStringLiteral("value"), Qt::DescendingOrder};
    case StockSort::name:
        break;
    }
    return {QStringLiteral("product"), Qt::AscendingOrder};
}

// The reverse of sortColumn, found by trying each sort in allSorts. Example: ("stock", Descending)
// gives stockHigh, while ("product", Descending), or any column with no menu entry such as "sale",
// gives nullopt.
std::optional<StockSort> sortOf(const QString &columnKey, Qt::SortOrder order)
{
    for (StockSort s : allSorts) {
        const SortColumn c = sortColumn(s);
        if (c.key == columnKey && c.order == order)
            return s;
    }
    return std::nullopt;
}

// The plural is added whenever shown is not 1: 0 gives "0 items", and 1 with mobiles gives "1
// model".
QString headingText(int shown, bool mobiles)
{
    return QString::number(shown) + (mobiles ? QStringLiteral(" model") : QStringLiteral(" item")) +
           (shown == 1 ? QString() : QStringLiteral("s"));
}

// ---- The model ----

ProductListModel::ProductListModel(QObject *parent) : table::RecordModel(stockColumns(), parent)
{
    // Connected before any view or proxy, so the kept values are gone before they look again.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_derived.clear(); });
}

// Extends the cache from its current length up to the record count, so rows appended since the
// last call are worked out once and earlier entries are reused. For example, with 50 entries
// cached and 80 records, rows 50 to 79 are computed and pushed. After a reset, the cleared cache
// is rebuilt on first access. row must be below records().size(), since it indexes without a
// check.
const ProductListModel::Derived &ProductListModel::derived(int row) const
{
    const auto total = size_t(records().size());
    if (m_derived.size() < total) {
        m_derived.reserve(total);
        for (size_t r = m_derived.size(); r < total; ++r) {
            const json::object &p = records().at(qsizetype(r));
            Derived d;
            d.nameKey = products::nameWithBrand(p).toLower();
            d.qty = products::qtyOf(p);
            d.value = products::valueOf(p);
            d.state = products::stateOf(p);
            m_derived.push_back(std::move(d));
        }
    }
    return m_derived[size_t(row)];
}

StockState ProductListModel::stateAt(int row) const
{
    return derived(row).state;
}

double ProductListModel::qtyAt(int row) const
{
    return derived(row).qty;
}

double ProductListModel::valueAt(int row) const
{
    return derived(row).value;
}

const QString &ProductListModel::nameKeyAt(int row) const
{
    return derived(row).nameKey;
}

// Reads only cached states, and Low rows count in both low and inStock. With 10 rows, 2 Out and 3
// Low, the result is all 10, inStock 8, low 3, out 2.
Counts ProductListModel::counts() const
{
    Counts c;
    const int rows = rowCount();
    c.all = rows;
    for (int r = 0; r < rows; ++r) {
        switch (derived(r).state) {
        case StockState::Out:
            ++c.out;
            break;
        case StockState::Low:
            ++c.low;
            break;
        case StockState::In:
            break;
        }
    }
    c.inStock = c.all - c.out;
    return c;
}

// ---- The proxy ----

StockProxy::StockProxy(QObject *parent) : table::RecordProxy(parent)
{
}

// A non-null source that is not a ProductListModel trips the assertion in debug builds; otherwise
// m_products stays null and the proxy acts as its base. The three column indexes are looked up
// once here, so lessThan only compares integers.
void StockProxy::setSourceModel(QAbstractItemModel *source)
{
    m_products = qobject_cast<ProductListModel *>(source);
    Q_ASSERT(!source || m_products);
    if (m_products) {
        m_nameColumn = m_products->columnOf(QStringLiteral("product"));
        m_stockColumn = m_products->columnOf(QStringLiteral("stock"));
        m_valueColumn = m_products->columnOf(QStringLiteral("value"));
    }
    table::RecordProxy::setSourceModel(source);
}

void StockProxy::setStockFilter(StockFilter filter)
{
    // Setting the filter already in force does nothing and skips the invalidation.
    if (filter == m_filter)
        return;
    m_filter = filter;
    // One layout change instead of a removal per run of hidden rows: with thousands of rows
    // the per-run signals cost the view far more than the filtering itself.
    invalidate();
}

void StockProxy::sortBy(StockSort sort)
{
    // Maps the menu order to a column and direction; with no ProductListModel the column passed is
    // -1.
    const SortColumn c = stock_list::sortColumn(sort);
    this->sort(m_products ? m_products->columnOf(c.key) : -1, c.order);
}

bool StockProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_products)
        return table::RecordProxy::lessThan(left, right);
    // left and right are source indexes, so their rows index the model's cache directly. Product
    // compares the lower-cased name keys with QString::compare's default case-sensitive
    // comparison, Stock compares quantities and Value compares the valueOf figures.
    const int column = left.column();
    const int l = left.row();
    const int r = right.row();
    if (column == m_nameColumn)
        return QString::compare(m_products->nameKeyAt(l), m_products->nameKeyAt(r)) < 0;
    if (column == m_stockColumn)
        return m_products->qtyAt(l) < m_products->qtyAt(r);
    if (column == m_valueColumn)
        return m_products->valueAt(l) < m_products->valueAt(r);
    return table::RecordProxy::lessThan(left, right);
}

bool StockProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // The stock-state test runs first, and a row it rejects never reaches the base's own filter.
    if (m_products && !passes(m_filter, m_products->stateAt(sourceRow)))
        return false;
    return table::RecordProxy::filterAcceptsRow(sourceRow, sourceParent);
}

} // namespace stock_list
