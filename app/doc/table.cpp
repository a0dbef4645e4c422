#include "doc/table.h"

#include "doc/text.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <array>
#include <numeric>

namespace doc {

namespace {

// The longest word a wrapping column keeps whole before the columns kept whole are set smaller
// than their widest cells (points, padding aside): a dozen characters and more, so that a name
// keeps its words ("Distributors") and only a longer run without a blank (an e-mail address)
// breaks inside.
constexpr double kLongWord = 64;

// Header cells set at `scale` times their size.
std::vector<Ptr> scaledCells(const std::vector<Ptr> &cells, double scale)
{
    if (scale == 1)
        return cells;
    std::vector<Ptr> out;
    out.reserve(cells.size());
    for (const Ptr &c : cells) {
        const auto *t = dynamic_cast<const Text *>(c.get());
        out.push_back(t ? t->atSize(t->size() * scale) : c);
    }
    return out;
}

} // namespace

Table::Table(std::vector<Column> columns, Look look) : m_data(std::make_shared<Data>())
{
    m_data->columns = std::move(columns);
    m_data->look = std::move(look);
    m_end = 0;
}

Table::Table(std::shared_ptr<Data> data, int begin, int end, bool withHeader)
    : m_data(std::move(data)), m_begin(begin), m_end(end), m_withHeader(withHeader)
{
}

std::vector<Ptr> Table::Data::row(int i, double scale) const
{
    std::vector<Ptr> cells;
    if (maker) {
        cells = maker(i);
        cells.resize(columns.size());
    } else {
        cells = body[size_t(i)];
    }
    for (size_t c = 0; c < cells.size(); ++c) {
        auto *t = dynamic_cast<Text *>(cells[c].get());
        if (!t)
            continue;
        if (scale != 1) {
            std::shared_ptr<Text> smaller = t->atSize(t->size() * scale);
            t = smaller.get();
            cells[c] = std::move(smaller);
        }
        // Once the body is measured, a column kept whole is set as its widest cell: at one
        // size.
        if (measured.done && measured.widest[c] > 0)
            t->fitAs(measured.widest[c] * scale);
    }
    return cells;
}

void Table::setRows(int count, RowMaker make)
{
    m_data->body.clear();
    m_data->maker = std::move(make);
    m_data->made = std::max(0, count);
    m_end = m_data->made;
    m_data->sizes = {};
    m_data->measured = {};
}

void Table::addHeader(std::vector<Ptr> cells)
{
    cells.resize(m_data->columns.size());
    m_data->header.push_back(std::move(cells));
    m_data->sizes = {};
    m_data->measured = {};
}

void Table::addRow(std::vector<Ptr> cells)
{
    cells.resize(m_data->columns.size());
    m_data->body.push_back(std::move(cells));
    m_end = int(m_data->body.size());
    m_data->sizes = {};
    m_data->measured = {};
}

Ptr Table::cell(int column, const QString &s, const Style &style) const
{
    const Qt::Alignment align = column < int(m_data->columns.size())
                                    ? m_data->columns[size_t(column)].align
                                    : Qt::AlignLeft;
    return std::make_shared<Text>(s, style, align);
}

void Table::addHeader(const QStringList &cells, const Style &style)
{
    std::vector<Ptr> row;
    for (int i = 0; i < cells.size(); ++i)
        row.push_back(cell(i, cells[i], style));
    addHeader(std::move(row));
}

void Table::addRow(const QStringList &cells, const Style &style)
{
    std::vector<Ptr> row;
    for (int i = 0; i < cells.size(); ++i)
        row.push_back(cell(i, cells[i], style));
    addRow(std::move(row));
}

double Table::rowHeight(const Context &ctx, const std::vector<Ptr> &cells,
                        const std::vector<double> &widths) const
{
    const QMarginsF &pad = m_data->look.cellPad;
    double h = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (cells[c])
            h = std::max(
                h, cells[c]->height(ctx, std::max(0.0, widths[c] - pad.left() - pad.right())));
    }
    return h + pad.top() + pad.bottom();
}

// Natural columns follow an automatic table layout that keeps rows on one line as long as it
// can. Each column has a width per stage, every stage narrower than the one before:
//   0. every cell on one line, the totals row's as any other's;
//   1. header cells wrapped at their blanks;
//   2. the columns that wrap (names, descriptions) in two lines, broken at their blanks;
//   3. the columns that wrap down to their longest word;
//   4. a word longer than its column's fair share, and longer than a long word, broken
//      inside: the columns kept whole keep their widths and the wrapping columns share what is
//      left, none given more than its stage 3 width and the rest evenly (so one long name or
//      e-mail address takes only what the shorter columns leave, and squeezes no one).
// Throughout, a column kept whole (a figure, a date, a code) has the width of its widest cell,
// totals included. The table takes the widest stage that fits and shares the room left over it
// in proportion to what each column gives up from the stage before, so that a text column
// keeps room in proportion to its text instead of being squeezed to its longest word.
//
// Where a table may be set smaller (Look::leastSize), all its texts are set at one size: the
// size they are made at while stages 0 to 2 fit there, else the largest size, down to the least
// one, at which the wrapping columns keep two lines, else at which they keep their words, else
// at which stage 4 fits. Widths are measured once, at the size the cells are made at: a text's
// width grows in proportion to its size.
//
// When nothing fits at the least size, the wrapping columns keep their stage 4 widths (their
// words whole, but for the longest) and the columns kept whole share what they leave, each set
// at one smaller size.
const Table::Sizes &Table::sizes(const Context &ctx, double width) const
{
    columnsFor(ctx, width);
    Sizes &s = m_data->sizes;
    if (!s.rows)
        rowsFor(ctx, s);
    return s;
}

const Table::Sizes &Table::columnsFor(const Context &ctx, double width) const
{
    Sizes &s = m_data->sizes;
    if (s.width == width && !s.columns.empty())
        return s;
    const auto &cols = m_data->columns;
    const size_t n = cols.size();
    const QMarginsF &pad = m_data->look.cellPad;
    const double padX = pad.left() + pad.right();
    // Text widths at the size the cells are made at, padding aside.
    std::vector<double> w(n, 0), headMost(n, 0), headWord(n, 0);
    double fixed = 0, shares = 0;
    std::vector<size_t> natural;
    for (size_t c = 0; c < n; ++c) {
        if (cols[c].kind == Column::Kind::Fixed) {
            w[c] = cols[c].value;
            fixed += w[c];
        } else if (cols[c].kind == Column::Kind::Flex) {
            shares += cols[c].value;
        } else {
            natural.push_back(c);
            for (const auto &r : m_data->header)
                if (r[c]) {
                    headMost[c] = std::max(headMost[c], r[c]->naturalWidth(ctx));
                    headWord[c] = std::max(headWord[c], r[c]->minWidth(ctx));
                }
        }
    }
    const Measured &m = measured(ctx);
    const double room = width - fixed;
    constexpr size_t kStages = 5;
    using Widths = std::array<std::vector<double>, kStages>;
    std::array<std::vector<double>, 4> text;
    for (auto &t : text)
        t.assign(n, 0);
    for (size_t c : natural) {
        text[0][c] = std::max(m.most[c], headMost[c]);
        text[1][c] = std::max(m.most[c], headWord[c]);
        text[2][c] = cols[c].keepWhole ? text[1][c] : std::max(m.twoLines[c], headWord[c]);
        text[3][c] = cols[c].keepWhole ? text[1][c] : std::max(m.word[c], headWord[c]);
    }
    auto sum = [&](const std::vector<double> &v) {
        double t = 0;
        for (size_t c : natural)
            t += v[c];
        return t;
    };
    // Every stage's widths, padding included, with the texts set at `scale` times their size.
    auto stagesAt = [&](double scale) {
        Widths st;
        for (size_t k = 0; k < 4; ++k) {
            st[k].assign(n, 0);
            for (size_t c : natural)
                st[k][c] = padX + scale * text[k][c];
        }
        // What the columns kept whole leave, shared out from the narrowest wrapping column up:
        // each takes its longest word while that is within an even share of the rest or no
        // longer than a long word.
        st[4] = st[3];
        std::vector<size_t> wrapping;
        double left = room;
        for (size_t c : natural) {
            if (cols[c].keepWhole)
                left -= st[4][c];
            else
                wrapping.push_back(c);
        }
        std::sort(wrapping.begin(), wrapping.end(),
                  [&](size_t a, size_t b) { return st[3][a] < st[3][b]; });
        for (size_t i = 0; i < wrapping.size(); ++i) {
            const size_t c = wrapping[i];
            const double fair = left / double(wrapping.size() - i);
            st[4][c] = std::min(st[3][c], std::max(fair, scale * kLongWord + padX));
            left -= st[4][c];
        }
        return st;
    };
    auto fitsIn = [&](const std::vector<double> &v) { return sum(v) <= room + 1e-6; };

    // The scale: the size the cells are made at, else the largest size that keeps the most.
    // The sizes tried go down in tenths of a point from the body's size.
    const double made = m.size;
    const double least =
        made > 0 && m_data->look.leastSize > 0 ? std::min(made, m_data->look.leastSize) : made;
    std::vector<double> scales{1};
    for (double size = std::floor(made * 10 - 1e-6) / 10; size > least + 1e-6; size -= 0.1)
        scales.push_back(size / made);
    if (least < made)
        scales.push_back(least / made);
    double scale = 1;
    Widths st = stagesAt(1);
    bool found = fitsIn(st[2]);
    for (size_t k = 2; !found && k < kStages; ++k) {
        for (double sc : scales) {
            Widths at = stagesAt(sc);
            if (fitsIn(at[k])) {
                scale = sc;
                st = std::move(at);
                found = true;
                break;
            }
        }
    }
    if (!found) {
        scale = scales.back();
        st = stagesAt(scale);
    }
    s.scale = scale;

    size_t fit = 0;
    while (fit < kStages && !fitsIn(st[fit]))
        ++fit;
    s.reach = int(fit);
    if (fit == 0) {
        const std::vector<double> &floor = st[0];
        const double floorSum = sum(floor);
        for (size_t c : natural)
            w[c] = floor[c];
        const double spare = room - floorSum;
        if (shares == 0 && m_data->look.fillWidth && spare > 0 && floorSum > 0)
            for (size_t c : natural)
                w[c] += spare * floor[c] / floorSum;
    } else if (fit < kStages) {
        const std::vector<double> &floor = st[fit];
        const std::vector<double> &above = st[fit - 1];
        const double floorSum = sum(floor);
        const double want = sum(above) - floorSum;
        for (size_t c : natural)
            w[c] = floor[c] + (want > 0 ? (room - floorSum) * (above[c] - floor[c]) / want : 0);
    } else {
        // Not even that fits: the wrapping columns keep their words and the columns kept whole
        // share the rest in proportion to their text, not their padding, so that all are set
        // at about one size, each column's cells at one; failing that, every column gives in
        // proportion.
        const std::vector<double> &floor = st[kStages - 1];
        const double floorSum = sum(floor);
        double loose = 0, whole = 0, wholePad = 0;
        for (size_t c : natural) {
            if (cols[c].keepWhole) {
                whole += floor[c] - padX;
                wholePad += padX;
            } else {
                loose += floor[c];
            }
        }
        for (size_t c : natural) {
            if (loose + wholePad < room && whole > 0)
                w[c] = cols[c].keepWhole
                           ? padX + (room - loose - wholePad) * (floor[c] - padX) / whole
                           : floor[c];
            else
                w[c] = floorSum > 0 ? std::max(0.0, room) * floor[c] / floorSum : 0;
        }
    }
    const double left = std::max(0.0, width - fixed - sum(w));
    if (shares > 0)
        for (size_t c = 0; c < n; ++c)
            if (cols[c].kind == Column::Kind::Flex)
                w[c] = left * cols[c].value / shares;
    s.width = width;
    s.columns = std::move(w);
    s.rows = false;
    return s;
}

void Table::rowsFor(const Context &ctx, Sizes &s) const
{
    const Measured &m = measured(ctx);
    const size_t n = m_data->columns.size();
    const QMarginsF &pad = m_data->look.cellPad;
    const double padX = pad.left() + pad.right();
    const double scale = s.scale;
    s.rows = true;
    s.header.clear();
    s.body.clear();
    for (const auto &r : m_data->header)
        s.header.push_back(rowHeight(ctx, scaledCells(r, scale), s.columns));
    // A row whose cells all keep their one line at these widths has the height it was measured
    // with, in proportion to its size; only the others are made again and measured at their
    // widths.
    const double lines = m.size > 0 && scale != 1
                             ? ctx.lineHeight(m.lineStyle.withSize(m.lineStyle.size * scale)) /
                                   ctx.lineHeight(m.lineStyle)
                             : 1;
    std::vector<double> inner(n);
    for (size_t c = 0; c < n; ++c)
        inner[c] = std::max(0.0, s.columns[c] - padX);
    const double padY = pad.top() + pad.bottom();
    const int rows = m_data->bodyCount();
    s.body.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        const size_t at = size_t(i) * n;
        bool oneLine = m.oneLine[size_t(i)] >= 0;
        for (size_t c = 0; oneLine && c < n; ++c)
            oneLine = m.fixedLines[at + c] || m.natural[at + c] * scale <= inner[c];
        s.body.push_back(oneLine ? m.oneLine[size_t(i)] * lines + padY
                                 : rowHeight(ctx, m_data->row(i, scale), s.columns));
    }
    // A part's height in one step: a table cut over thousands of pages is asked for the height
    // of what is left once per page.
    s.bodyBefore.assign(size_t(rows) + 1, 0);
    for (int i = 0; i < rows; ++i)
        s.bodyBefore[size_t(i) + 1] = s.bodyBefore[size_t(i)] + s.body[size_t(i)];
}

const Table::Measured &Table::measured(const Context &ctx) const
{
    Measured &m = m_data->measured;
    if (m.done)
        return m;
    // One walk over the body, each made row made once for it.
    const size_t n = m_data->columns.size();
    const int rows = m_data->bodyCount();
    m.natural.assign(size_t(rows) * n, -1);
    m.fixedLines.assign(size_t(rows) * n, false);
    m.oneLine.assign(size_t(rows), -1);
    m.widest.assign(n, 0);
    m.most.assign(n, 0);
    m.word.assign(n, 0);
    m.twoLines.assign(n, 0);
    // The words of a wrapping column are measured once per text: names recur.
    struct Words {
        double word = 0, two = 0;
    };
    std::vector<QHash<QString, Words>> words(n);
    for (int i = 0; i < rows; ++i) {
        const std::vector<Ptr> r = m_data->row(i, 1);
        const size_t at = size_t(i) * n;
        double h = 0;
        bool allText = true;
        for (size_t c = 0; c < n && c < r.size(); ++c) {
            if (!r[c])
                continue;
            const double nw = r[c]->naturalWidth(ctx);
            m.natural[at + c] = nw;
            m.most[c] = std::max(m.most[c], nw);
            const bool whole = m_data->columns[c].keepWhole;
            if (whole)
                m.widest[c] = std::max(m.widest[c], nw);
            // A text given at least its one-line width keeps that one layout, so its height
            // there is its height at any wider width; one that never wraps has it at any width.
            // Other blocks are measured at each width.
            if (const auto *t = dynamic_cast<const Text *>(r[c].get())) {
                m.fixedLines[at + c] = !t->wraps();
                h = std::max(h, t->height(ctx, nw));
                if (m.size == 0) {
                    m.size = t->size();
                    m.lineStyle = t->style();
                }
                if (!whole && t->style().bold) {
                    m.word[c] = std::max(m.word[c], t->minWidth(ctx));
                    m.twoLines[c] = std::max(m.twoLines[c], t->twoLineWidth(ctx));
                } else if (!whole) {
                    QHash<QString, Words> &known = words[c];
                    auto it = known.constFind(t->text());
                    if (it == known.cend()) {
                        if (known.size() >= 4096)
                            known.clear();
                        it = known.insert(t->text(), {t->minWidth(ctx), t->twoLineWidth(ctx)});
                    }
                    m.word[c] = std::max(m.word[c], it->word);
                    m.twoLines[c] = std::max(m.twoLines[c], it->two);
                }
            } else {
                allText = false;
                if (!whole) {
                    m.word[c] = std::max(m.word[c], r[c]->minWidth(ctx));
                    m.twoLines[c] = std::max(m.twoLines[c], nw);
                }
            }
        }
        if (allText)
            m.oneLine[size_t(i)] = h;
    }
    m.done = true;
    return m;
}

double Table::headerHeight(const Sizes &s) const
{
    return m_withHeader ? std::accumulate(s.header.begin(), s.header.end(), 0.0) : 0.0;
}

double Table::naturalWidth(const Context &ctx) const
{
    const Sizes &s = columnsFor(ctx, 1e6);
    double w = 0;
    for (size_t c = 0; c < m_data->columns.size(); ++c)
        w += m_data->columns[c].kind == Column::Kind::Flex ? 0 : s.columns[c];
    return w;
}

double Table::height(const Context &ctx, double width) const
{
    const Sizes &s = sizes(ctx, width);
    return headerHeight(s) + s.bodyBefore[size_t(m_end)] - s.bodyBefore[size_t(m_begin)];
}

Table::Fit Table::fit(const Context &ctx, double width) const
{
    const int reach = columnsFor(ctx, width).reach;
    return reach <= 2 ? Fit::TwoLines : reach <= 4 ? Fit::Words : Fit::No;
}

double Table::bodySize(const Context &ctx, double width) const
{
    return measured(ctx).size * columnsFor(ctx, width).scale;
}

int Table::lastBreak() const
{
    const int rows = m_data->bodyCount();
    if (!m_data->look.totalsRow || m_end < rows)
        return m_end - 1;
    // The totals row takes two body rows with it, or the one there is.
    return rows - 1 - std::min(2, rows - 1);
}

double Table::minHead(const Context &ctx, double width) const
{
    const Sizes &s = sizes(ctx, width);
    // The header with the first row under it; with the whole part where that row must stay
    // with the totals row.
    if (m_begin + 1 > lastBreak())
        return height(ctx, width);
    return headerHeight(s) + (m_end > m_begin ? s.body[size_t(m_begin)] : 0);
}

Split Table::split(const Context &ctx, double width, double room) const
{
    const Sizes &s = sizes(ctx, width);
    double used = headerHeight(s);
    int k = m_begin;
    while (k < m_end && used + s.body[size_t(k)] <= room + 1e-6) {
        used += s.body[size_t(k)];
        ++k;
    }
    // No header without a row under it, and no totals row without the rows before it.
    if (k < m_end)
        k = std::min(k, lastBreak());
    // The parts say what the whole table says when a row is taller than a page.
    auto part = [this](int begin, int end, bool withHeader) {
        Ptr p(new Table(m_data, begin, end, withHeader));
        p->tooTall = tooTall;
        return p;
    };
    if (k <= m_begin)
        return {nullptr, part(m_begin, m_end, m_withHeader)};
    Ptr head = part(m_begin, k, m_withHeader);
    Ptr rest;
    if (k < m_end)
        rest = part(k, m_end, m_data->look.repeatHeader);
    return {head, rest};
}

Split Table::cutOff(const Context &ctx, double width, double room, const Ptr &self) const
{
    if (m_end - m_begin <= 1)
        return Block::cutOff(ctx, width, room, self);
    Ptr first(new Table(m_data, m_begin, m_begin + 1, m_withHeader));
    Ptr rest(new Table(m_data, m_begin + 1, m_end, m_data->look.repeatHeader));
    return {cutAt(first, room), rest};
}

void Table::paint(QPainter &p, const Context &ctx, const QRectF &rect) const
{
    const Sizes &s = sizes(ctx, rect.width());
    const Look &look = m_data->look;
    const QMarginsF &pad = look.cellPad;
    const int lastRow = m_data->bodyCount() - 1;

    auto hline = [&](const Edge &e, double y, double x0, double x1) {
        if (e.width > 0)
            p.fillRect(QRectF(x0, y, x1 - x0, e.width), e.color);
    };
    auto vline = [&](const Edge &e, double x, double y0, double y1) {
        if (e.width > 0)
            p.fillRect(QRectF(x, y0, e.width, y1 - y0), e.color);
    };
    auto paintCells = [&](const std::vector<Ptr> &cells, double y, double h) {
        double x = rect.left();
        for (size_t c = 0; c < cells.size(); ++c) {
            const double w = s.columns[c];
            if (cells[c]) {
                const QRectF inner = inset(QRectF(x, y, w, h), pad);
                cells[c]->paint(
                    p, ctx,
                    QRectF(inner.topLeft(),
                           QSizeF(inner.width(), cells[c]->height(ctx, inner.width()))));
            }
            x += w;
        }
    };

    p.save();
    double y = rect.top();
    if (m_withHeader && !m_data->header.empty()) {
        const double hh = headerHeight(s);
        if (look.headerFill.isValid())
            p.fillRect(QRectF(rect.left(), y, rect.width(), hh), look.headerFill);
        for (size_t r = 0; r < m_data->header.size(); ++r) {
            paintCells(scaledCells(m_data->header[r], s.scale), y, s.header[r]);
            y += s.header[r];
        }
        hline(look.headerRule, y - look.headerRule.width, rect.left(), rect.right());
    }
    for (int i = m_begin; i < m_end; ++i) {
        const double h = s.body[size_t(i)];
        if (i % 2 == 1 && look.zebraFill.isValid())
            p.fillRect(QRectF(rect.left(), y, rect.width(), h), look.zebraFill);
        paintCells(m_data->row(i, s.scale), y, h);
        if (i < lastRow || look.ruleUnderLast)
            hline(look.rowRule, y + h - look.rowRule.width, rect.left(), rect.right());
        y += h;
    }
    const double bottom = y;
    // Column rules and the frame run over the whole part, header included.
    double x = rect.left();
    for (size_t c = 0; c + 1 < s.columns.size(); ++c) {
        x += s.columns[c];
        vline(look.columnRule, x - look.columnRule.width / 2, rect.top(), bottom);
    }
    hline(look.top, rect.top(), rect.left(), rect.right());
    hline(look.bottom, bottom - look.bottom.width, rect.left(), rect.right());
    vline(look.left, rect.left(), rect.top(), bottom);
    vline(look.right, rect.right() - look.right.width, rect.top(), bottom);
    p.restore();
}

} // namespace doc
