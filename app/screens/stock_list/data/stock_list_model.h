#pragma once
// The stock list without widgets: its filters and sort orders, the table of the desktop look,
// and the model under both looks. The model keeps, per product, what the filter, the chip
// counts and the sorts read (quantity, stock state, value, the name key), worked out once when
// the rows arrive, so that tens of thousands of products filter, count and sort quickly.

#include "base/record_model.h"
#include "base/record_proxy.h"
#include "screens/products/data/product_record.h"

#include <QString>
#include <optional>
#include <vector>

namespace stock_list {

enum class StockFilter { all, inStock, low, out };
enum class StockSort { name, stockHigh, stockLow, value };

inline constexpr StockFilter allFilters[] = {StockFilter::all, StockFilter::inStock,
                                             StockFilter::low, StockFilter::out};
inline constexpr StockSort allSorts[] = {StockSort::name, StockSort::stockHigh, StockSort::stockLow,
                                         StockSort::value};

// The chip's caption ("All", "In stock", "Low", "Out of stock") and the menu's ("Name A–Z",
// "Stock: high to low", "Stock: low to high", "Stock value").
QString caption(StockFilter filter);
QString caption(StockSort sort);
// "StockFilter.inStock", "StockSort.value".
QString textForm(StockFilter filter);
QString textForm(StockSort sort);

bool passes(StockFilter filter, products::StockState state);

// The desktop table: Product, Variant / Colour, Cost, Sale, Stock, Value, Status.
const table::Columns &stockColumns();

// A sort order as a sorted column of the table.
struct SortColumn {
    QString key;
    Qt::SortOrder order;
};
SortColumn sortColumn(StockSort sort);
// The sort order a sorted column stands for, if any.
std::optional<StockSort> sortOf(const QString &columnKey, Qt::SortOrder order);

// "12 models", "1 model", "0 items", "1 item".
QString headingText(int shown, bool mobiles);

struct Counts {
    int all = 0;
    int inStock = 0; // not out: low ones too
    int low = 0;
    int out = 0;
    int of(StockFilter filter) const;
};

class ProductListModel : public table::RecordModel {
    Q_OBJECT
public:
    explicit ProductListModel(QObject *parent = nullptr);

    products::StockState stateAt(int row) const;
    double qtyAt(int row) const;
    double valueAt(int row) const;
    // nameWithBrand lower-cased: the name order compares these by character codes.
    const QString &nameKeyAt(int row) const;

    // Over all rows, whatever the filter.
    Counts counts() const;

private:
    struct Derived {
        QString nameKey;
        double qty = 0;
        double value = 0;
        products::StockState state = products::StockState::In;
    };
    const Derived &derived(int row) const;

    // Rows are only replaced (a reset) or added at the end: the kept values of the rows seen so
    // far stay valid until a reset.
    mutable std::vector<Derived> m_derived;
};

// The filter and the sorts of the stock list over a ProductListModel: the stock filter keeps
// its rows; the Product column sorts by the name key by character codes, Stock by quantity and
// Value by quantity x cost; equal keys keep the server's order.
class StockProxy : public table::RecordProxy {
    Q_OBJECT
public:
    explicit StockProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    void setStockFilter(StockFilter filter);
    // Sorts by a sort order of the menu.
    void sortBy(StockSort sort);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    ProductListModel *m_products = nullptr;
    StockFilter m_filter = StockFilter::all;
    int m_nameColumn = -1;
    int m_stockColumn = -1;
    int m_valueColumn = -1;
};

} // namespace stock_list
