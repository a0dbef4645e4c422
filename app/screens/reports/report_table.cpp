#include "screens/reports/report_table.h"

#include "base/aside.h"
#include "base/format.h"
#include "base/record_model.h"
#include "base/record_proxy.h"
#include "components/cell_delegate.h"
#include "components/desk_table.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "screens/reports/data/report_values.h"
#include "ui/theme.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

table::Columns columnsOf(const std::vector<const json::object *> &rows)
{
    const reports::TableShape shape = reports::tableShapeOf(rows);
    table::Columns out;
    for (int i = 0; i < shape.keys.size(); ++i) {
        const QString key = shape.keys[i];
        const std::string k = json::ss(key);
        table::Column c;
        c.key = key;
        c.title = shape.titles[i];
        c.kind = shape.numeric[i] ? table::Kind::Money
                 : shape.wraps[i] ? table::Kind::Wrap
                                  : table::Kind::Text;
        c.align = shape.numeric[i] ? Qt::AlignRight : Qt::AlignLeft;
        // The desk tables' rule for room: words leave for a line under the first column, free
        // text gives up its room; a row without the key shows nothing there.
        if (shape.folds[i])
            c.foldInto = shape.keys.first();
        c.freeText = shape.freeText[i];
        c.blankWhenEmpty = true;
        // Short of room, the row's party is what stands first under its number.
        c.foldsFirst = shape.foldsFirst[i];
        c.cell = [key, k](const table::Record &r) {
            const json::value *v = json::at(r, k);
            return table::Cell{.text = reports::tableText(key, v),
                               .bold = reports::tableBold(key, v)};
        };
        // Numbers sort by value, everything else by its text (dates are written yyyy-MM-dd).
        c.sortValue = [k](const table::Record &r) -> QVariant {
            const json::value *v = json::at(r, k);
            if (v && v->is_number())
                return common::numOf(*v);
            return common::str(v);
        };
        out << c;
    }
    return out;
}

// A header click asks the table for the order, which it puts the rows in itself: sorting a
// hundred thousand rows through the proxy's comparisons would hold the window up.
class OrderProxy final : public table::RecordProxy {
public:
    std::function<void(int, Qt::SortOrder)> onSort;
    void sort(int column, Qt::SortOrder order) override
    {
        if (onSort)
            onSort(column, order);
    }
};

std::vector<int> serverOrder(size_t n)
{
    std::vector<int> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = int(i);
    return out;
}

} // namespace

QColor ReportTable::headingTint()
{
    // The accent at 7 % over white: the strip is painted on the table's white.
    const QColor accent = QColor::fromRgb(theme::brand);
    const QColor white = QColor::fromRgb(theme::white);
    const double a = 0.07;
    return QColor::fromRgbF(float(white.redF() * (1 - a) + accent.redF() * a),
                            float(white.greenF() * (1 - a) + accent.greenF() * a),
                            float(white.blueF() * (1 - a) + accent.blueF() * a));
}

ReportTable::ReportTable(std::vector<json::object> rows, int maxHeight, QWidget *parent)
    : ReportTable(std::make_shared<const std::vector<json::object>>(std::move(rows)), maxHeight,
                  parent)
{
}

ReportTable::ReportTable(std::shared_ptr<const std::vector<json::object>> rows, int maxHeight,
                         QWidget *parent)
    : ReportTable(
          [&rows] {
              std::vector<const json::object *> refs;
              refs.reserve(rows->size());
              for (const json::object &r : *rows)
                  refs.push_back(&r);
              return refs;
          }(),
          rows, maxHeight, parent)
{
}

ReportTable::ReportTable(std::vector<const json::object *> rows, std::shared_ptr<const void> owner,
                         int maxHeight, QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows)), m_owner(std::move(owner)),
      m_shown(serverOrder(m_rows.size())), m_maxHeight(maxHeight)
{
    setObjectName(QStringLiteral("reportTable"));
    m_model = new table::RecordModel(columnsOf(m_rows), this);
    m_orders.resize(size_t(m_model->columnCount()));
    m_working.assign(size_t(m_model->columnCount()), false);
    m_model->setBorrowed(m_rows, m_owner);
    auto *proxy = new OrderProxy();
    QPointer<ReportTable> self = this;
    proxy->onSort = [self](int column, Qt::SortOrder order) {
        if (self)
            self->sort(column, order);
    };
    m_table = new DeskTable(m_model, proxy, this);
    // A report's look: titles in words as written, the heading row tinted with the accent and
    // rows alternating white and faint blue; a header click still sorts.
    m_table->header()->setTitlesAsWritten(true);
    m_table->header()->setFill(headingTint());
    m_table->view()->setStriped(true);
    // Where the table must scroll sideways all the same, its words still fold under the first
    // column, the row's party first: the row reads by its number and party wherever the scroll
    // stands, and the columns keep the rows' order.
    m_table->view()->setFoldsWhileScrolling(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    setFocusProxy(m_table);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The columns take their widths as every desk table's do; the rows' height follows (two
    // lines once a column folded), and so does the sideways scroll bar's room under them.
    connect(m_table->view(), &TableView::columnsFitted, this, [this] { fit(); });
    connect(m_table->view()->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { fit(); });
    fit();
}

void ReportTable::sort(int column, Qt::SortOrder order)
{
    m_wantColumn = column;
    m_wantOrder = order;
    if (column < 0 || column >= m_model->columnCount()) {
        apply(serverOrder(m_rows.size()));
    } else {
        std::shared_ptr<const table::ColumnOrder> &known = m_orders[size_t(column)];
        if (!known && int(m_rows.size()) < orderAsideFrom)
            known = std::make_shared<const table::ColumnOrder>(
                table::columnOrder(m_model->columns().at(column), m_rows));
        if (!known) {
            m_sorting = true;
            if (!m_working[size_t(column)])
                orderAside(column);
            return;
        }
        apply(order == Qt::AscendingOrder ? known->ascending : known->descending());
    }
    m_sorting = false;
    Q_EMIT sorted();
}

QCoro::Task<void> ReportTable::orderAside(int column)
{
    QPointer<ReportTable> self = this;
    m_working[size_t(column)] = true;
    // The worker keeps the rows alive itself: the table may close before it is done.
    auto work = [c = m_model->columns().at(column), rows = m_rows, owner = m_owner] {
        return std::make_shared<const table::ColumnOrder>(table::columnOrder(c, rows));
    };
    auto ordering = async::aside(this, std::move(work));
    auto order = co_await ordering;
    if (!self || !order)
        co_return;
    m_working[size_t(column)] = false;
    m_orders[size_t(column)] = *order;
    // Applied only while it is still the order asked for.
    if (m_wantColumn == column)
        sort(column, m_wantOrder);
}

void ReportTable::apply(const std::vector<int> &order)
{
    if (order == m_shown)
        return;
    std::vector<int> place(m_shown.size());
    for (size_t i = 0; i < m_shown.size(); ++i)
        place[size_t(m_shown[i])] = int(i);
    std::vector<int> from;
    from.reserve(order.size());
    for (int row : order)
        from.push_back(place[size_t(row)]);
    m_model->reorder(from);
    m_shown = order;
}

void ReportTable::fit()
{
    TableView *view = m_table->view();
    // A report's columns are the server's: where even folding leaves them more than the room
    // there is, the table scrolls sideways as its last resort (the first column kept in view).
    const bool sideways = view->overflows();
    view->setProperty("scrollsSideways", sideways);
    view->horizontalHeader()->setProperty("scrollsSideways", sideways);
    const int rows = view->verticalHeader()->defaultSectionSize() * m_model->rowCount();
    const int scrollBar = view->horizontalScrollBar()->maximum() > 0
                              ? view->horizontalScrollBar()->sizeHint().height()
                              : 0;
    // The frame keeps room around the grid for its focus ring: without it the rows would miss
    // a few pixels and scroll when they all fit.
    const QMargins ring = m_table->layout()->contentsMargins();
    const int content = ring.top() + TableHeader::stripHeight + rows + scrollBar + ring.bottom();
    setFixedHeight(std::min(content, m_maxHeight));
}

void ReportTable::setMaxHeight(int px)
{
    if (px == m_maxHeight)
        return;
    m_maxHeight = px;
    fit();
}

void ReportTable::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    fit();
}

QStringList ReportTable::keys() const
{
    QStringList out;
    for (const table::Column &c : m_model->columns())
        out << c.key;
    return out;
}

int ReportTable::shownRows() const
{
    return m_table->shownRows();
}

QString ReportTable::textAt(int shownRow, const QString &key) const
{
    return m_table->textAt(shownRow, key);
}

void ReportTable::sortBy(const QString &key, Qt::SortOrder order)
{
    m_table->sortBy(key, order);
}
