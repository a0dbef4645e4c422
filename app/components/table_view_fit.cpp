// How a table's columns share the width: what each needs to show its texts whole, which give up
// their room by folding under another column, and the widths that follow.

#include "components/table_view.h"

#include "base/record_model.h"
#include "components/cell_delegate.h"
#include "components/table_header.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <algorithm>
#include <cmath>

void TableView::measure() const
{
    if (m_measuredValid)
        return;
    m_measuredValid = true;
    m_measured.clear();
    const QAbstractItemModel *m = model();
    if (!m)
        return;
    const QFontMetricsF plain(CellDelegate::mainFont(font(), false));
    const QFontMetricsF bold(CellDelegate::mainFont(font(), true));
    const QFontMetricsF second(CellDelegate::subFont(font()));
    const QFontMetricsF tag(CellDelegate::tagFont(font()));
    // Whole pixels rounded up: a text given exactly its rounded-down width would be elided.
    auto advance = [](const QFontMetricsF &fm, const QString &text) {
        return int(std::ceil(fm.horizontalAdvance(text)));
    };
    const int rows = std::min(m->rowCount(rootIndex()), sampleRows);
    for (int c = 0; c < m_columns.size() && c < m->columnCount(rootIndex()); ++c) {
        Measured out;
        const table::Kind kind = m_columns.at(c).kind;
        for (int r = 0; r < rows; ++r) {
            const auto cell =
                m->index(r, c, rootIndex()).data(table::RecordModel::CellRole).value<table::Cell>();
            const QString text = table::shownText(cell, m_columns.at(c));
            if (kind == table::Kind::Tag || kind == table::Kind::Pill)
                out.main << (cell.text.isEmpty() ? 0
                                                 : advance(tag, CellDelegate::tagWord(kind, text)) +
                                                       CellDelegate::tagRoom(kind));
            else
                out.main << advance(cell.bold ? bold : plain, text);
            int word = 0;
            if (kind == table::Kind::Wrap)
                for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    word = std::max(word, advance(cell.bold ? bold : plain, w));
            out.word << word;
            out.sub << (kind == table::Kind::TwoLine && !cell.sub.isEmpty()
                            ? advance(second, cell.sub)
                            : 0);
            out.asSub << (saysNothing(cell.text) ? 0 : advance(second, foldedText(c, cell.text)));
        }
        m_measured << out;
    }
}

TableView::Need TableView::neededWidth(int column, const QList<bool> &folded) const
{
    const table::Column &col = m_columns.at(column);
    if (col.width > 0)
        return {col.width, col.width};
    // The outer columns keep the row's edge.
    QHeaderView *header = horizontalHeader();
    int first = -1, last = -1;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (folded.value(logical))
            continue;
        if (first < 0)
            first = logical;
        last = logical;
    }
    const int pad = 2 * CellDelegate::padding + (column == first ? CellDelegate::edge : 0) +
                    (column == last ? CellDelegate::edge : 0);
    const int title = static_cast<const TableHeader *>(header)->titleWidth(column);
    measure();
    if (column >= m_measured.size())
        return {title + pad, title + pad};
    const Measured &own = m_measured.at(column);
    const int dot = int(std::ceil(
        QFontMetricsF(CellDelegate::subFont(font())).horizontalAdvance(QStringLiteral(" · "))));
    // A name that wraps needs no more than its room: it takes a second line.
    const bool mainFree =
        (col.freeText && col.kind != table::Kind::TwoLine) || col.kind == table::Kind::Wrap;
    int whole = title;
    int least = title;
    for (int r = 0; r < own.main.size(); ++r) {
        // The second line: fixed parts first, free text after them.
        int fixedPart = 0, freePart = 0;
        auto add = [&](int w, bool free) {
            if (w <= 0)
                return;
            int &part = free ? freePart : fixedPart;
            part += (fixedPart + freePart > 0 ? dot : 0) + w;
        };
        add(own.sub.at(r), col.freeText);
        for (int s = 0; s < m_foldTarget.size(); ++s)
            if (m_foldTarget.at(s) == column && folded.value(s) && s < m_measured.size())
                add(m_measured.at(s).asSub.value(r), m_columns.at(s).freeText);
        const int mainW = own.main.at(r);
        // A wrapped name needs its longest word and a little over half its length: the rest
        // goes on its second line.
        const int mainLeast =
            col.kind == table::Kind::Wrap
                ? std::min(mainW, std::max(own.word.value(r), (mainW * 3 + 4) / 5))
            : mainFree ? std::min(mainW, minFreeTextWidth)
                       : mainW;
        whole = std::max({whole, mainW, fixedPart + freePart});
        least = std::max({least, mainLeast, fixedPart + std::min(freePart, minFreeTextWidth)});
    }
    return {whole + pad, least + pad};
}

void TableView::measureAll(Plan &p) const
{
    p.needs.clear();
    p.whole = p.least = 0;
    for (int i = 0; i < p.folded.size(); ++i) {
        p.needs << (p.folded.at(i) ? Need{0, 0} : neededWidth(i, p.folded));
        p.whole += p.needs.at(i).whole;
        p.least += p.needs.at(i).least;
    }
}

QList<int> TableView::foldOrder(bool partyFirst) const
{
    // The others the last one first; the row's party before them when asked.
    const int n = int(m_columns.size());
    QList<int> order;
    for (int i = 0; i < n && partyFirst; ++i)
        if (m_foldTarget.value(i) >= 0 && m_columns.at(i).foldsFirst)
            order << i;
    for (int i = n - 1; i >= 0; --i)
        if (m_foldTarget.value(i) >= 0 && (!partyFirst || !m_columns.at(i).foldsFirst))
            order << i;
    return order;
}

TableView::Plan TableView::foldIn(int avail, const QList<int> &order) const
{
    const int n = int(m_columns.size());
    Plan p;
    p.folded = QList<bool>(n, false);
    measureAll(p);
    p.fits = p.whole <= avail || p.least <= avail;
    // A fold stays only when it narrows the table: a long second line can cost its column more
    // than the folded column gave back.
    for (const int i : order) {
        if (p.fits)
            break;
        const int least = p.least;
        const int whole = p.whole;
        p.folded[i] = true;
        measureAll(p);
        if (p.least > least || (p.least == least && p.whole >= whole)) {
            p.folded[i] = false;
            measureAll(p);
            continue;
        }
        p.anyFolded = true;
        p.fits = p.whole <= avail || p.least <= avail;
    }
    return p;
}

TableView::Plan TableView::plan(int avail) const
{
    // The row's party folds first. Where the table fits only when the others fold before it
    // (a name that wraps in a column of its own takes less room than on one line under the
    // first), it keeps its column, in view with every other one; where the table must scroll
    // sideways all the same, the party stands under the first column.
    const QList<int> partyFirst = foldOrder(true);
    const Plan first = foldIn(avail, partyFirst);
    if (first.fits)
        return first;
    const QList<int> others = foldOrder(false);
    if (others == partyFirst)
        return first;
    const Plan plain = foldIn(avail, others);
    return plain.fits ? plain : first;
}

void TableView::keepFirstInView(Plan &p, int avail) const
{
    // Folded all the same, the first column must still leave room beside it to show any other
    // column whole, or it would scroll away under them: the folds made last go back first (the
    // row's party last of all), as long as that brings the room.
    QHeaderView *header = horizontalHeader();
    auto roomBesideFirst = [&] {
        int lead = -1, widest = 0;
        for (int v = 0; v < header->count(); ++v) {
            const int i = header->logicalIndex(v);
            if (p.folded.at(i))
                continue;
            if (lead < 0)
                lead = i;
            else
                widest = std::max(widest, p.needs.at(i).least);
        }
        return lead < 0 || p.needs.at(lead).least + widest <= avail;
    };
    const Plan folded = p;
    const QList<int> order = foldOrder(true);
    for (auto it = order.crbegin(); it != order.crend() && !roomBesideFirst(); ++it) {
        const int i = *it;
        if (!p.folded.at(i))
            continue;
        p.folded[i] = false;
        measureAll(p);
    }
    if (!roomBesideFirst())
        p = folded;
}

TableView::Plan TableView::planFor(int avail) const
{
    Plan p = plan(avail);
    // Where even folding leaves the table too wide, it scrolls sideways with its first column
    // kept in view, and reads best one line per row: nothing folds, unless its figures are to
    // come into view first.
    if (!p.fits && p.anyFolded && m_foldsWhileScrolling) {
        keepFirstInView(p, avail);
    } else if (!p.fits && p.anyFolded) {
        p.folded = QList<bool>(int(m_columns.size()), false);
        measureAll(p);
    }
    return p;
}

int TableView::leastWidth() const
{
    if (m_columns.isEmpty() || horizontalHeader()->count() != m_columns.size())
        return 0;
    return plan(0).least;
}

void TableView::fitToContent()
{
    QHeaderView *header = horizontalHeader();
    const int n = header->count();
    if (n == 0 || m_columns.size() != n)
        return;
    const int avail = viewport()->width();
    const Plan p = planFor(avail);
    const QList<bool> &folded = p.folded;
    const QList<Need> &needs = p.needs;
    const int whole = p.whole;
    const int least = p.least;
    QList<int> widths(n, 0);
    // Room to spare goes to the flexible columns by their weights. Short of room, free text
    // gives up its room first: only it shares what is left above every column's least. With
    // nothing left to give, each column keeps its least and the grid scrolls sideways rather
    // than cut a figure or a name.
    const bool roomy = whole <= avail;
    auto shares = [&](int i) {
        return !folded.at(i) && m_weights.at(i) > 0 &&
               (roomy || needs.at(i).least < needs.at(i).whole);
    };
    double weights = 0;
    int lastShared = -1;
    for (int i = 0; i < n; ++i) {
        widths[i] = roomy ? needs.at(i).whole : needs.at(i).least;
        if (shares(i)) {
            weights += m_weights.at(i);
            lastShared = i;
        }
    }
    // Where the weights alone give every column the room it needs, they decide.
    if (roomy) {
        int fixedTotal = 0;
        double flexTotal = 0;
        for (int i = 0; i < n; ++i) {
            if (folded.at(i))
                continue;
            if (m_weights.at(i) > 0)
                flexTotal += m_weights.at(i);
            else
                fixedTotal += needs.at(i).whole;
        }
        const int free = avail - fixedTotal;
        bool byWeight = flexTotal > 0;
        QList<int> shared = widths;
        int handed = 0;
        for (int i = 0; i < n && byWeight; ++i) {
            if (folded.at(i) || m_weights.at(i) <= 0)
                continue;
            shared[i] = i == lastShared ? free - handed : int(free * m_weights.at(i) / flexTotal);
            handed += shared.at(i);
            byWeight = shared.at(i) >= needs.at(i).whole + CellDelegate::edge;
        }
        if (byWeight) {
            widths = shared;
            lastShared = -1; // nothing left to share
        }
    }
    const int spare = std::max(0, avail - (roomy ? whole : least));
    int given = 0;
    for (int i = 0; i < n && lastShared >= 0; ++i) {
        if (!shares(i))
            continue;
        const int share = i == lastShared ? spare - given : int(spare * m_weights.at(i) / weights);
        widths[i] += share;
        given += share;
    }
    m_fitting = true;
    bool twoLines = false;
    for (int i = 0; i < n; ++i) {
        m_folded[i] = folded.at(i);
        header->setSectionHidden(i, folded.at(i));
        if (folded.at(i))
            continue;
        header->setSectionResizeMode(i, m_weights.at(i) > 0 ? QHeaderView::Interactive
                                                            : QHeaderView::Fixed);
        header->resizeSection(i, std::max(minColumnWidth, widths.at(i)));
        // A name that wraps needs its second line only where its column is narrower than it;
        // a column of a set width may always need it.
        const table::Column &col = m_columns.at(i);
        twoLines =
            twoLines || col.kind == table::Kind::TwoLine ||
            (col.kind == table::Kind::Wrap && (col.width > 0 || widths.at(i) < needs.at(i).whole));
    }
    for (int s = 0; s < n; ++s)
        twoLines = twoLines || folded.at(s);
    verticalHeader()->setDefaultSectionSize(twoLines ? CellDelegate::twoLineHeight
                                                     : CellDelegate::oneLineHeight);
    m_fitting = false;
    keepLeadInView();
    viewport()->update();
    Q_EMIT columnsFitted();
}
