#include "components/card_list.h"

#include "ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Offsets far from the view are kept within what widget geometry can hold.
int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, -(1 << 24), 1 << 24));
}

} // namespace

CardList::CardList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("cardList"));
    setFrameShape(QFrame::NoFrame);
    // The rows' controls take the keyboard; the list itself is no Tab stop.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { showFocus(now); });
}

CardList::~CardList() = default;

void CardList::setBuilder(Builder builder)
{
    m_builder = std::move(builder);
}

void CardList::setHeader(QWidget *header)
{
    if (m_header)
        m_header->deleteLater();
    m_header = header;
    if (header) {
        header->setParent(viewport());
        header->installEventFilter(this);
        header->show();
    }
    m_chainDirty = true;
    schedule();
}

void CardList::setFooter(QWidget *footer)
{
    if (m_footer)
        m_footer->deleteLater();
    m_footer = footer;
    if (footer) {
        const bool hidden =
            footer->isHidden() && footer->testAttribute(Qt::WA_WState_ExplicitShowHide);
        footer->setParent(viewport());
        footer->installEventFilter(this);
        footer->setVisible(!hidden);
    }
    m_chainDirty = true;
    schedule();
}

void CardList::setRowMargins(const QMargins &margins)
{
    m_margins = margins;
    schedule();
}

void CardList::setSpacing(int px)
{
    m_spacing = std::max(0, px);
    treeRebuild();
    schedule();
}

void CardList::setPanel(const Panel &panel)
{
    m_panel = panel;
    viewport()->update();
}

// ---- heights ----

void CardList::treeRebuild()
{
    const size_t n = m_height.size();
    m_tree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        m_tree[i] += m_height[i - 1] + m_spacing;
        const size_t j = i + (i & (~i + 1));
        if (j <= n)
            m_tree[j] += m_tree[i];
    }
}

void CardList::treeAdd(int row, qint64 delta)
{
    for (size_t i = size_t(row) + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

qint64 CardList::prefix(int row) const
{
    qint64 sum = 0;
    for (size_t i = size_t(std::clamp(row, 0, count())); i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

int CardList::rowAtOffset(qint64 y) const
{
    const int n = count();
    if (n == 0 || y <= 0)
        return 0;
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 <= size_t(n))
        step *= 2;
    for (; step > 0; step /= 2) {
        if (pos + step <= size_t(n) && m_tree[pos + step] <= y) {
            pos += step;
            y -= m_tree[pos];
        }
    }
    return std::min(int(pos), n - 1);
}

int CardList::rowsTop() const
{
    return m_headerH + m_margins.top();
}

qint64 CardList::rowTop(int row) const
{
    return rowsTop() + prefix(row);
}

qint64 CardList::rowsHeight() const
{
    return count() ? prefix(count()) - m_spacing : 0;
}

int CardList::contentHeight() const
{
    const qint64 h = rowsTop() + rowsHeight() + m_margins.bottom() + m_footerH;
    return int(std::min<qint64>(h, std::numeric_limits<int>::max()));
}

int CardList::measure(QWidget *w, int width) const
{
    if (!w || w->isHidden())
        return 0;
    const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
    return std::clamp(std::max(h, 0), w->minimumHeight(), w->maximumHeight());
}

int CardList::estimate() const
{
    return m_knownCount ? int(std::lround(double(m_knownSum) / m_knownCount)) : m_counted;
}

void CardList::setHeightOf(int row, int h)
{
    const size_t i = size_t(row);
    if (m_known[i]) {
        m_knownSum += h - m_height[i];
    } else {
        m_known[i] = 1;
        m_knownSum += h;
        ++m_knownCount;
    }
    treeAdd(row, qint64(h) - m_height[i]);
    m_height[i] = h;
}

// ---- rows ----

void CardList::setCount(int n)
{
    n = std::max(0, n);
    const int old = count();
    if (n == old)
        return;
    if (n < old) {
        while (!m_made.empty() && m_made.rbegin()->first >= n)
            release(m_made.rbegin()->first);
        for (int i = n; i < old; ++i)
            if (m_known[size_t(i)]) {
                m_knownSum -= m_height[size_t(i)];
                --m_knownCount;
            }
    }
    m_height.resize(size_t(n), m_counted);
    m_known.resize(size_t(n), 0);
    treeRebuild();
    if (isVisible())
        layOut();
    else
        schedule();
}

void CardList::reset(int n)
{
    while (!m_made.empty())
        release(m_made.begin()->first);
    // What the last rows measured is the best guess for the new ones.
    m_counted = estimate();
    m_height.clear();
    m_known.clear();
    m_knownSum = 0;
    m_knownCount = 0;
    m_laying = true; // the scroll back to the top lays out once, below
    verticalScrollBar()->setValue(0);
    m_laying = false;
    m_height.assign(size_t(std::max(0, n)), m_counted);
    m_known.assign(m_height.size(), 0);
    treeRebuild();
    m_chainDirty = true;
    if (isVisible())
        layOut();
    else
        schedule();
}

QWidget *CardList::rowWidget(int row) const
{
    const auto it = m_made.find(row);
    return it == m_made.end() ? nullptr : it->second.widget;
}

QList<QWidget *> CardList::madeRows() const
{
    QList<QWidget *> out;
    out.reserve(qsizetype(m_made.size()));
    for (const auto &[row, made] : m_made)
        out << made.widget;
    return out;
}

QList<int> CardList::madeIndexes() const
{
    QList<int> out;
    for (const auto &[row, made] : m_made)
        out << row;
    return out;
}

int CardList::rowOf(const QWidget *w) const
{
    while (w && w->parentWidget() != viewport())
        w = w->parentWidget();
    if (!w)
        return -1;
    for (const auto &[row, made] : m_made)
        if (made.widget == w)
            return row;
    return -1;
}

std::vector<QPointer<QWidget>> CardList::stopsIn(QWidget *root)
{
    // The Tab stops inside root in the order of the window's focus chain (a widget made inside
    // the row after the row was placed sits elsewhere in the chain, so the walk is by chain and
    // not by children).
    QSet<QWidget *> wanted;
    auto isStop = [](QWidget *w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
    };
    if (isStop(root))
        wanted.insert(root);
    for (QWidget *w : root->findChildren<QWidget *>())
        if (isStop(w))
            wanted.insert(w);
    std::vector<QPointer<QWidget>> out;
    QWidget *w = root;
    do {
        if (wanted.contains(w))
            out.emplace_back(w);
        w = w->nextInFocusChain();
    } while (w && w != root && out.size() < size_t(wanted.size()));
    return out;
}

void CardList::make(int row)
{
    QWidget *w = nullptr;
    if (m_builder) {
        const theme::PolishLater once;
        w = m_builder(row);
    }
    if (!w)
        w = new QWidget();
    w->setParent(viewport());
    ++m_built;
    w->show(); // measured as it will be seen: a hidden widget counts for nothing in layouts
    Made made;
    made.widget = w;
    made.stops = stopsIn(w);
    m_made[row] = std::move(made);
}

void CardList::release(int row)
{
    const auto it = m_made.find(row);
    if (it == m_made.end())
        return;
    QWidget *w = it->second.widget;
    m_made.erase(it);
    if (w) {
        w->hide();
        w->deleteLater();
    }
}

// ---- layout ----

int CardList::margin() const
{
    return std::max(240, viewport()->height() / 2);
}

void CardList::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_scheduled)
                layOut();
        },
        Qt::QueuedConnection);
}

void CardList::layOutNow()
{
    layOut();
}

void CardList::updateRange()
{
    QScrollBar *bar = verticalScrollBar();
    const int view = viewport()->height();
    bar->setPageStep(std::max(1, view));
    bar->setRange(0, std::max(0, contentHeight() - view));
}

void CardList::layOut()
{
    if (m_laying)
        return;
    m_laying = true;
    m_scheduled = false;
    const int width = viewport()->width();
    const int rowWidth = std::max(0, width - m_margins.left() - m_margins.right());
    if (width != m_width) {
        m_width = width;
        for (auto &[row, made] : m_made)
            made.dirty = true;
    }
    m_headerH = m_header ? measure(m_header, width) : 0;
    m_footerH = m_footer ? measure(m_footer, width) : 0;

    QScrollBar *bar = verticalScrollBar();
    const int n = count();
    // The row at the top of the view and how far into it the view starts: it stays put when
    // rows above it change height.
    int anchor = -1;
    qint64 into = 0;
    if (const qint64 y = qint64(bar->value()) - rowsTop(); n > 0 && y > 0) {
        anchor = rowAtOffset(y);
        into = y - prefix(anchor);
    }
    bool changed = false;
    const bool shown = isVisible();
    // The rows in view are made at once; those of the margin a few per turn of the event loop,
    // so that a jump far down the list, or its first showing, holds the window up only for what
    // can be seen.
    int aheadLeft = kAheadPerTurn;
    bool behind = false;
    for (int pass = 0; pass < 4; ++pass) {
        const int top = bar->value();
        bool moved = false;
        // A row that changed since it was measured gets its height again.
        auto remeasure = [&](int i, Made &made) {
            if (!made.dirty)
                return;
            made.dirty = false;
            const int h = measure(made.widget, rowWidth);
            if (h != m_height[size_t(i)] || !m_known[size_t(i)]) {
                setHeightOf(i, h);
                if (i < anchor)
                    moved = true;
            }
        };
        if (shown && n > 0) {
            const qint64 lo = qint64(top) - margin();
            const qint64 hi = qint64(top) + viewport()->height() + margin();
            for (int i = rowAtOffset(lo - rowsTop()); i < n && rowTop(i) < hi; ++i) {
                auto it = m_made.find(i);
                if (it == m_made.end()) {
                    const bool inView = rowTop(i) < qint64(top) + viewport()->height() &&
                                        rowTop(i) + m_height[size_t(i)] > top;
                    if (!inView && aheadLeft == 0) {
                        behind = true;
                        continue;
                    }
                    if (!inView)
                        --aheadLeft;
                    make(i);
                    changed = true;
                    it = m_made.find(i);
                }
                remeasure(i, it->second);
            }
            // Rows kept beyond the margin are measured too when they change: none is placed at
            // a height it no longer has.
            for (auto &[i, made] : m_made)
                remeasure(i, made);
            // Rows not seen yet count at the mean of those measured, re-counted while the mean
            // still moves noticeably.
            if (const int e = estimate(); std::abs(e - m_counted) >= std::max(2, m_counted / 10)) {
                m_counted = e;
                for (size_t i = 0; i < m_height.size(); ++i)
                    if (!m_known[i])
                        m_height[i] = e;
                treeRebuild();
                moved = moved || anchor > 0;
            }
        }
        updateRange();
        if (moved && anchor >= 0)
            bar->setValue(int(std::min<qint64>(rowTop(anchor) + into, bar->maximum())));
        if (bar->value() == top)
            break;
    }

    // Rows far out of view go, but never the one that holds the keyboard.
    if (shown && !m_made.empty()) {
        const int top = bar->value();
        const int first = rowAtOffset(qint64(top) - 2 * margin() - rowsTop());
        const int last = rowAtOffset(qint64(top) + viewport()->height() + 2 * margin() - rowsTop());
        QWidget *focus = QApplication::focusWidget();
        std::vector<int> gone;
        for (const auto &[row, made] : m_made) {
            if (row >= first && row <= last)
                continue;
            if (focus && made.widget && (made.widget == focus || made.widget->isAncestorOf(focus)))
                continue;
            gone.push_back(row);
        }
        for (int row : gone)
            release(row);
        changed = changed || !gone.empty();
    }
    place();
    if (changed || m_chainDirty)
        chainTabOrder();
    viewport()->update();
    m_laying = false;
    if (behind)
        schedule();
}

void CardList::place()
{
    const int width = viewport()->width();
    const int rowWidth = std::max(0, width - m_margins.left() - m_margins.right());
    const qint64 y = verticalScrollBar()->value();
    if (m_header)
        m_header->setGeometry(0, clampToInt(-y), width, m_headerH);
    for (const auto &[row, made] : m_made)
        made.widget->setGeometry(m_margins.left(), clampToInt(rowTop(row) - y), rowWidth,
                                 m_height[size_t(row)]);
    if (m_footer)
        m_footer->setGeometry(0, clampToInt(rowsTop() + rowsHeight() + m_margins.bottom() - y),
                              width, m_footerH);
}

void CardList::chainTabOrder()
{
    m_chainDirty = false;
    std::vector<QWidget *> chain;
    auto add = [&chain](const std::vector<QPointer<QWidget>> &stops) {
        for (const QPointer<QWidget> &w : stops)
            if (w)
                chain.push_back(w);
    };
    if (m_header)
        add(stopsIn(m_header));
    for (const auto &[row, made] : m_made)
        add(made.stops);
    if (m_footer)
        add(stopsIn(m_footer));
    for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i - 1]->nextInFocusChain() != chain[i])
            QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void CardList::scrollToRow(int row)
{
    if (row < 0 || row >= count())
        return;
    QScrollBar *bar = verticalScrollBar();
    // Twice: the row may be measured only once it is made, which can move it.
    for (int round = 0; round < 2; ++round) {
        layOut();
        const qint64 top = rowTop(row);
        const qint64 h = m_height[size_t(row)];
        const int view = viewport()->height();
        qint64 want = bar->value();
        if (top < want || h > view)
            want = top;
        else if (top + h > want + view)
            want = top + h - view;
        if (want == bar->value() && m_made.count(row))
            return;
        bar->setValue(int(std::clamp<qint64>(want, 0, std::numeric_limits<int>::max())));
    }
    layOut();
}

void CardList::showFocus(QWidget *now)
{
    if (!now || !viewport()->isAncestorOf(now) || m_laying)
        return;
    // A control that takes the keyboard out of view is brought into it.
    const QRect at(now->mapTo(viewport(), QPoint(0, 0)), now->size());
    const QRect view = viewport()->rect();
    if (view.contains(at))
        return;
    const int row = rowOf(now);
    if (row >= 0 && at.height() <= view.height()) {
        scrollToRow(row);
        const QRect again(now->mapTo(viewport(), QPoint(0, 0)), now->size());
        if (view.contains(again))
            return;
    }
    QScrollBar *bar = verticalScrollBar();
    const QRect fresh(now->mapTo(viewport(), QPoint(0, 0)), now->size());
    if (fresh.top() < 0 || fresh.height() > view.height())
        bar->setValue(bar->value() + fresh.top());
    else if (fresh.bottom() > view.bottom())
        bar->setValue(bar->value() + fresh.bottom() - view.bottom());
}

bool CardList::focusNextPrevChild(bool next)
{
    // The row after (or before) the one with the keyboard is made first, so that Tab reaches
    // it even when it lies beyond the margin (a row taller than the view).
    if (QWidget *f = QApplication::focusWidget()) {
        const int row = rowOf(f);
        const int other = next ? row + 1 : row - 1;
        if (row >= 0 && other >= 0 && other < count() && !m_made.count(other)) {
            make(other);
            m_made[other].dirty = true;
            chainTabOrder();
            schedule();
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// ---- events ----

void CardList::scrollContentsBy(int, int)
{
    if (!m_laying)
        layOut();
}

void CardList::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    layOut();
}

void CardList::showEvent(QShowEvent *e)
{
    QAbstractScrollArea::showEvent(e);
    layOut();
}

bool CardList::viewportEvent(QEvent *e)
{
    // A row, the header or the footer changed what it needs: measure the rows again.
    if (e->type() == QEvent::LayoutRequest) {
        for (auto &[row, made] : m_made)
            made.dirty = true;
        schedule();
    }
    return QAbstractScrollArea::viewportEvent(e);
}

bool CardList::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_header || watched == m_footer) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::LayoutRequest))
        schedule();
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CardList::paintEvent(QPaintEvent *)
{
    if (!m_panel.fill.isValid() || m_made.empty())
        return;
    const qint64 y = verticalScrollBar()->value();
    const double grow = m_panel.border.isValid() ? 1 : 0;
    const double pad = m_panel.radius + 4;
    // Only the part that can be seen: the ends far out of view are cut (their corners with
    // them), so the painter never meets lengths of millions of pixels.
    const double top = std::max<double>(double(rowsTop() - y) - grow, -pad);
    const double bottom =
        std::min<double>(double(rowsTop() + rowsHeight() - y) + grow, viewport()->height() + pad);
    if (bottom <= top)
        return;
    const QRectF box(m_margins.left() - grow, top,
                     viewport()->width() - m_margins.left() - m_margins.right() + 2 * grow,
                     bottom - top);
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = m_panel.border.isValid() ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box;
    QPainterPath path;
    path.addRoundedRect(inner, m_panel.radius, m_panel.radius);
    p.fillPath(path, m_panel.fill);
    if (m_panel.border.isValid()) {
        p.setPen(QPen(m_panel.border, 1));
        p.drawPath(path);
    }
}
