#include "components/table_view.h"

#include "components/cell_delegate.h"
#include "components/table_header.h"
#include "components/ui.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

TableView::TableView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("tableView"));
    setHorizontalHeader(new TableHeader(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(CellDelegate::oneLineHeight);
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCornerButtonEnabled(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    // An opaque viewport: repainting rows never repaints the frame under them.
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    theme::mark(this, "thinBars", QStringLiteral("table"));

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TableView::sectionResized);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowOpened(index.row());
    });
}

void TableView::setColumnShares(const QList<int> &flex, const QList<int> &fixed)
{
    m_weights.clear();
    m_fixed = fixed;
    for (int i = 0; i < flex.size(); ++i) {
        const bool isFixed = i < fixed.size() && fixed.at(i) > 0;
        m_weights << (isFixed ? 0.0 : double(std::max(1, flex.at(i))));
    }
    fitColumns();
}

QList<int> TableView::columnWidths() const
{
    QList<int> out;
    for (int i = 0; i < horizontalHeader()->count(); ++i)
        out << horizontalHeader()->sectionSize(i);
    return out;
}

void TableView::fitColumns()
{
    QHeaderView *header = horizontalHeader();
    const int n = header->count();
    if (n == 0 || m_weights.size() != n)
        return;
    const int avail = viewport()->width();
    int fixedTotal = 0;
    double weightTotal = 0;
    int lastFlex = -1;
    for (int i = 0; i < n; ++i) {
        if (m_weights.at(i) > 0) {
            weightTotal += m_weights.at(i);
            lastFlex = i;
        } else {
            fixedTotal += m_fixed.value(i);
        }
    }
    const int free = std::max(0, avail - fixedTotal);
    m_fitting = true;
    int given = 0;
    for (int i = 0; i < n; ++i) {
        int w;
        if (m_weights.at(i) <= 0) {
            w = m_fixed.value(i);
            header->setSectionResizeMode(i, QHeaderView::Fixed);
        } else {
            // The last flexible column takes what rounding left over, so the row is filled.
            w = i == lastFlex ? free - given : int(free * m_weights.at(i) / weightTotal);
            given += w;
            header->setSectionResizeMode(i, QHeaderView::Interactive);
        }
        header->resizeSection(i, std::max(minColumnWidth, w));
    }
    m_fitting = false;
}

void TableView::sectionResized(int logical, int oldSize, int newSize)
{
    if (m_fitting || m_weights.size() != horizontalHeader()->count())
        return;
    // A dragged edge moves the width to or from the next flexible column, as a splitter does.
    QHeaderView *header = horizontalHeader();
    const int visual = header->visualIndex(logical);
    int next = -1;
    for (int v = visual + 1; v < header->count() && next < 0; ++v)
        if (m_weights.value(header->logicalIndex(v)) > 0)
            next = header->logicalIndex(v);
    m_fitting = true;
    if (next >= 0) {
        int nextSize = header->sectionSize(next) - (newSize - oldSize);
        if (nextSize < minColumnWidth) {
            newSize -= minColumnWidth - nextSize;
            nextSize = minColumnWidth;
            header->resizeSection(logical, newSize);
        }
        header->resizeSection(next, nextSize);
    }
    m_fitting = false;
    // The proportions chosen now hold for later resizes of the window.
    for (int i = 0; i < m_weights.size(); ++i)
        if (m_weights.at(i) > 0)
            m_weights[i] = std::max(1, header->sectionSize(i));
}

void TableView::setStriped(bool on)
{
    m_striped = on;
    viewport()->update();
}

void TableView::setBottomRoom(int px)
{
    m_bottomRoom = std::max(0, px);
    updateGeometries();
}

void TableView::updateGeometries()
{
    QTableView::updateGeometries();
    if (m_bottomRoom <= 0)
        return;
    const int content = verticalHeader()->length();
    const int max = std::max(0, content + m_bottomRoom - viewport()->height());
    if (content > 0 && verticalScrollBar()->maximum() != max)
        verticalScrollBar()->setRange(0, max);
}

QModelIndex TableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemModel *m = model();
    if (!m || m->rowCount(rootIndex()) == 0)
        return {};
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    switch (action) {
    case MoveHome:
        return m->index(0, column, rootIndex());
    case MoveEnd:
        return m->index(m->rowCount(rootIndex()) - 1, column, rootIndex());
    case MoveLeft:
    case MoveRight:
    case MoveNext:
    case MovePrevious:
        // The cursor moves by rows only; sideways keys keep it where it is.
        return current.isValid() ? current : m->index(0, 0, rootIndex());
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void TableView::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier) {
        if (currentIndex().isValid()) {
            Q_EMIT rowOpened(currentIndex().row());
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

QRect TableView::rowRect(int row) const
{
    if (!model() || row < 0 || row >= model()->rowCount(rootIndex()))
        return {};
    return QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

void TableView::updateRow(int row)
{
    const QRect r = rowRect(row);
    if (r.isValid())
        viewport()->update(r.adjusted(0, -1, 0, 1));
}

void TableView::setHoverRow(int row)
{
    if (row == m_hoverRow)
        return;
    updateRow(m_hoverRow);
    m_hoverRow = row;
    updateRow(m_hoverRow);
}

void TableView::mouseMoveEvent(QMouseEvent *e)
{
    setHoverRow(rowAt(int(e->position().y())));
    QTableView::mouseMoveEvent(e);
}

void TableView::leaveEvent(QEvent *e)
{
    setHoverRow(-1);
    QTableView::leaveEvent(e);
}

void TableView::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    fitColumns();
}

void TableView::focusInEvent(QFocusEvent *e)
{
    QTableView::focusInEvent(e);
    updateRow(currentIndex().row());
}

void TableView::focusOutEvent(QFocusEvent *e)
{
    QTableView::focusOutEvent(e);
    updateRow(currentIndex().row());
}

void TableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The ring spans the whole row, not only the current cell.
    updateRow(previous.row());
    updateRow(current.row());
}

void TableView::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    if (!hasFocus() || !currentIndex().isValid())
        return;
    // The keyboard cursor's row carries the focus ring.
    const QRect r = rowRect(currentIndex().row());
    if (!r.isValid())
        return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgb(theme::focus), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(1.5, 0.8, -1.5, -1.3), 4, 4);
}
