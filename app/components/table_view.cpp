#include "components/table_view.h"

#include "base/record_model.h"
#include "components/cell_delegate.h"
#include "components/table_header.h"
#include "components/ui.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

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
    m_columns.clear();
    m_foldTarget.clear();
    m_folded.clear();
    m_weights.clear();
    m_fixed = fixed;
    for (int i = 0; i < flex.size(); ++i) {
        const bool isFixed = i < fixed.size() && fixed.at(i) > 0;
        m_weights << (isFixed ? 0.0 : double(std::max(1, flex.at(i))));
    }
    // Nothing folds by shares: a column folded by what the cells held comes back.
    for (int i = 0; i < horizontalHeader()->count(); ++i)
        horizontalHeader()->setSectionHidden(i, false);
    fitColumns();
}

void TableView::setColumns(const table::Columns &columns)
{
    m_columns = columns;
    m_weights.clear();
    m_fixed.clear();
    m_foldTarget.clear();
    m_folded = QList<bool>(columns.size(), false);
    for (const table::Column &c : columns) {
        m_weights << (c.width > 0 ? 0.0 : double(std::max(1, c.flex)));
        m_fixed << c.width;
        int target = -1;
        for (int i = 0; !c.foldInto.isEmpty() && i < columns.size(); ++i)
            if (columns.at(i).key == c.foldInto && columns.at(i).foldInto.isEmpty())
                target = i;
        m_foldTarget << target;
    }
    m_measuredValid = false;
    fitColumns();
}

void TableView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (!model)
        return;
    // What the rows hold decides the widths: measured again whenever it changes.
    connect(model, &QAbstractItemModel::modelReset, this, &TableView::contentChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TableView::contentChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TableView::contentChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TableView::contentChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &TableView::contentChanged);
}

void TableView::contentChanged()
{
    m_measuredValid = false;
    if (!m_columns.isEmpty())
        fitColumns();
}

QString TableView::foldedText(int column, const QString &text) const
{
    // A figure away from its column says what it is: an amount, or a count kept to the right.
    const table::Column &c = m_columns.at(column);
    const bool figure = c.kind == table::Kind::Money || (c.align & Qt::AlignRight);
    return figure ? c.title + QLatin1Char(' ') + text : text;
}

bool TableView::saysNothing(const QString &text)
{
    // "—" stands in an empty cell; under another column it is left out.
    return text.isEmpty() || text == QStringLiteral("—");
}

bool TableView::isFreeText(int column) const
{
    return column >= 0 && column < m_columns.size() && m_columns.at(column).freeText;
}

QList<TableView::Folded> TableView::foldedParts(const QModelIndex &index) const
{
    QList<Folded> out;
    if (!index.isValid())
        return out;
    for (int s = 0; s < m_foldTarget.size(); ++s) {
        if (m_foldTarget.at(s) != index.column() || !m_folded.value(s))
            continue;
        const auto cell =
            index.siblingAtColumn(s).data(table::RecordModel::CellRole).value<table::Cell>();
        if (!saysNothing(cell.text))
            out << Folded{foldedText(s, cell.text), m_columns.at(s).freeText};
    }
    return out;
}

void TableView::keepLeadInView()
{
    // The first column stays at the left while the others scroll under it, when it leaves room
    // enough beside it to show each of them whole.
    QHeaderView *header = horizontalHeader();
    const int lead = TableHeader::firstShown(header);
    const int room = viewport()->width();
    int kept = 0;
    if (lead >= 0 && header->length() > room) {
        int widest = 0;
        for (int i = 0; i < header->count(); ++i)
            if (i != lead && !header->isSectionHidden(i))
                widest = std::max(widest, header->sectionSize(i));
        if (header->sectionSize(lead) + widest <= room)
            kept = header->sectionSize(lead);
    }
    if (kept == keptWidth())
        return;
    static_cast<TableHeader *>(header)->setKeptWidth(kept);
    viewport()->update();
}

int TableView::keptWidth() const
{
    return static_cast<const TableHeader *>(horizontalHeader())->keptWidth();
}

bool TableView::showsWhole(const QRect &cell, int column) const
{
    if (!overflows())
        return true;
    const int kept = keptWidth();
    const bool scrolled = horizontalOffset() > 0 && kept > 0;
    // The kept column itself is painted at the left edge over the others.
    const bool keptCell =
        scrolled && cell.left() == 0 && column == TableHeader::firstShown(horizontalHeader());
    return TableHeader::wholeInView(cell.left(), cell.width(), scrolled && !keptCell ? kept : 0,
                                    viewport()->width());
}

bool TableView::overflows() const
{
    return horizontalHeader()->length() > viewport()->width();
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
    if (!m_columns.isEmpty()) {
        fitToContent();
        return;
    }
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
    // The row's edge at either side is no column's share: the first and the last column hold
    // it on top of theirs, so that the cells' own room keeps the weights.
    const int first = TableHeader::firstShown(header);
    const int last = TableHeader::lastShown(header);
    const int edges = (first >= 0 ? CellDelegate::edge : 0) + (last >= 0 ? CellDelegate::edge : 0);
    const int free = std::max(0, avail - fixedTotal - edges);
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
        w += (i == first ? CellDelegate::edge : 0) + (i == last ? CellDelegate::edge : 0);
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
        if (m_weights.at(i) > 0 && !header->isSectionHidden(i))
            m_weights[i] = std::max(1, header->sectionSize(i));
}

void TableView::setStriped(bool on)
{
    m_striped = on;
    viewport()->update();
}

void TableView::setFoldsWhileScrolling(bool on)
{
    if (on == m_foldsWhileScrolling)
        return;
    m_foldsWhileScrolling = on;
    fitColumns();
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

void TableView::scrollAcross(bool forward)
{
    QHeaderView *header = horizontalHeader();
    QScrollBar *across = horizontalScrollBar();
    const int offset = across->value();
    const int width = viewport()->width();
    const int lead = TableHeader::firstShown(header);
    // Scrolled at all, the kept first column covers the left of the view.
    const int kept = keptWidth();
    int target = offset;
    if (forward) {
        // The next column that does not show whole at the right comes whole into view there.
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (header->isSectionHidden(c))
                continue;
            const int right = header->sectionPosition(c) + header->sectionSize(c);
            if (right > offset + width) {
                target = right - width;
                break;
            }
        }
    } else {
        // The column before the first one shown whole comes whole into view beside the kept one.
        target = 0;
        for (int v = header->count() - 1; v >= 0; --v) {
            const int c = header->logicalIndex(v);
            if (header->isSectionHidden(c) || c == lead)
                continue;
            const int left = header->sectionPosition(c);
            if (left < offset + (offset > 0 ? kept : 0)) {
                target = std::max(0, left - kept);
                break;
            }
        }
    }
    across->setValue(std::clamp(target, 0, across->maximum()));
}

void TableView::keyPressEvent(QKeyEvent *e)
{
    // A grid wider than its room scrolls sideways by Left and Right, a column at a time (the
    // cursor is a row's and stays).
    if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && overflows()) {
        scrollAcross(e->key() == Qt::Key_Right);
        e->accept();
        return;
    }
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

void TableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Scrolled sideways, what moves is painted again rather than moved: the kept column stays,
    // and a cell or title shows only while it is wholly in view.
    if (dx != 0) {
        viewport()->update();
        horizontalHeader()->viewport()->update();
    }
}

void TableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The cursor is a row's: moving it scrolls up and down only, never back to the left.
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(across);
}

void TableView::paintKeptColumn(QPainter &p, const QRect &area)
{
    const int lead = TableHeader::firstShown(horizontalHeader());
    QAbstractItemModel *m = model();
    const int kept = keptWidth();
    if (kept <= 0 || horizontalOffset() <= 0 || lead < 0 || !m || area.left() >= kept)
        return;
    const int rows = m->rowCount(rootIndex());
    int first = rowAt(area.top());
    int last = rowAt(area.bottom());
    if (first < 0)
        first = 0;
    if (last < 0)
        last = rows - 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State plain = option.state & ~QStyle::State_Selected;
    for (int r = first; r <= last && r < rows; ++r) {
        const QModelIndex index = m->index(r, lead, rootIndex());
        option.rect = QRect(0, rowViewportPosition(r), kept, rowHeight(r));
        option.state = plain;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        itemDelegateForIndex(index)->paint(&p, option, index);
    }
    // Its edge: a line, and a faint shade over the rows scrolled under it.
    p.fillRect(QRect(kept - 1, area.top(), 1, area.height()), QColor::fromRgb(theme::borderWide));
    QLinearGradient shade(kept, 0, kept + 6, 0);
    shade.setColorAt(0, theme::color(theme::keptShade));
    shade.setColorAt(1, Qt::transparent);
    p.fillRect(QRect(kept, area.top(), 6, area.height()), shade);
}

void TableView::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    QPainter p(viewport());
    paintKeptColumn(p, e->rect());
    // More columns to the right: a faint shade at the edge says so.
    if (overflows() && horizontalScrollBar()->value() < horizontalScrollBar()->maximum()) {
        const int right = viewport()->width();
        QLinearGradient shade(right - 6, 0, right, 0);
        shade.setColorAt(0, Qt::transparent);
        shade.setColorAt(1, theme::color(theme::keptShade));
        p.fillRect(QRect(right - 6, e->rect().top(), 6, e->rect().height()), shade);
    }
    if (!hasFocus() || !currentIndex().isValid())
        return;
    // The keyboard cursor's row carries the focus ring.
    const QRect r = rowRect(currentIndex().row());
    if (!r.isValid())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgb(theme::focus), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(1.5, 0.8, -1.5, -1.3), 4, 4);
}
