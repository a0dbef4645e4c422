/*
 * Shows a RecordModel through a RecordProxy in a TableView framed by a Surface. The view sees
 * proxy rows only, so every row-based method converts between shown rows and model rows through
 * the proxy, and rowOpened reports model rows. An event filter on the view redraws the frame
 * border while the view has keyboard focus.
 */
#include "components/desk_table.h"

#include "base/record_model.h"
#include "base/record_proxy.h"
#include "components/cell_delegate.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "ui/theme.h"

#include <QEvent>
#include <QVBoxLayout>

// Delegates with a new proxy of its own; the other constructor takes ownership of it.
DeskTable::DeskTable(table::RecordModel *model, QWidget *parent)
    : DeskTable(model, new table::RecordProxy(), parent)
{
}

DeskTable::DeskTable(table::RecordModel *model, table::RecordProxy *proxy, QWidget *parent)
    : Surface(parent), m_model(model), m_proxy(proxy), m_view(new TableView(this))
{
    // Parenting the proxy to the table deletes it together with the table.
    m_proxy->setParent(this);
    setObjectName(QStringLiteral("deskTable"));
    setFill(Qt::white)
        ->setBorder(QColor::fromRgb(theme::borderWide))
        ->setRadius(8, Surface::TopLeft | Surface::TopRight);
    auto *layout = new QVBoxLayout(this);
    // Room for the focus ring, which the frame draws while the table has the keyboard.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    m_view->installEventFilter(this);

    m_proxy->setSourceModel(model);
    // Unsorted at first: the rows keep the server's order until a header is clicked.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);

    QList<int> flex;
    QList<int> fixed;
    // A single two-line or wrapping column makes every row use the taller height.
    bool twoLines = false;
    for (const table::Column &c : model->columns()) {
        flex << c.flex;
        fixed << c.width;
        twoLines = twoLines || c.kind == table::Kind::TwoLine || c.kind == table::Kind::Wrap;
    }
    m_view->verticalHeader()->setDefaultSectionSize(twoLines ? CellDelegate::twoLineHeight
                                                             : CellDelegate::oneLineHeight);
    // Flex shares and fixed widths are passed in the model's column order, one entry per column.
    m_view->setColumnShares(flex, fixed);
    connect(m_view, &TableView::rowOpened, this, [this](int row) {
        // A shown row that maps to no model row (a negative index) emits nothing.
        const int modelRowIndex = m_proxy->modelRow(row);
        if (modelRowIndex >= 0)
            Q_EMIT rowOpened(modelRowIndex);
    });
}

TableHeader *DeskTable::header() const
{
    return static_cast<TableHeader *>(m_view->horizontalHeader());
}

int DeskTable::shownRows() const
{
    return m_proxy->rowCount();
}

int DeskTable::modelRow(int shownRow) const
{
    return m_proxy->modelRow(shownRow);
}

QString DeskTable::textAt(int shownRow, const QString &key) const
{
    const int column = m_model->columnOf(key);
    const int row = modelRow(shownRow);
    // An unknown key or a row that is not shown gives an empty text.
    if (column < 0 || row < 0)
        return {};
    return m_model->shownText(row, column);
}

int DeskTable::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    // Returns -1 when the view has no current cell.
    return i.isValid() ? m_proxy->modelRow(i.row()) : -1;
}

void DeskTable::setCurrentRow(int modelRowIndex)
{
    const int row = m_proxy->proxyRow(modelRowIndex);
    // A model row hidden by the filter leaves the current row unchanged.
    if (row < 0)
        return;
    const QModelIndex i = m_proxy->index(row, 0);
    m_view->setCurrentIndex(i);
    m_view->scrollTo(i);
}

void DeskTable::sortBy(const QString &key, Qt::SortOrder order)
{
    // An empty key gives column -1, which clears the sort indicator.
    const int column = key.isEmpty() ? -1 : m_model->columnOf(key);
    m_view->horizontalHeader()->setSortIndicator(column, order);
}

void DeskTable::setFilterText(const QString &text)
{
    m_proxy->setFilterText(text);
}

void DeskTable::setBottomRoom(int px)
{
    m_view->setBottomRoom(px);
}

bool DeskTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        // A 2-pixel focus-coloured border while focused, which the 2-pixel layout margins leave
        // room for, and a 1-pixel border otherwise.
        setBorder(QColor::fromRgb(focused ? theme::focus : theme::borderWide), focused ? 2 : 1);
    }
    // The focus events are passed on, not swallowed, so the view still receives them.
    return Surface::eventFilter(watched, event);
}
