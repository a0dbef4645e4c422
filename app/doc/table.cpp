#include "doc/table.h"

#include "doc/text.h"

#include <QPainter>
#include <algorithm>
#include <numeric>

namespace doc {

namespace {

// The longest word a wrapping column keeps whole before the columns kept whole are set smaller
// than their widest cells (points, padding aside): a dozen characters and more, so that a name
// keeps its words ("Distributors") and only a longer run without a blank (an e-mail address)
// breaks inside.
constexpr double kLongWord = 64;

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

std::vector<Ptr> Table::Data::row(int i) const
{
    std::vector<Ptr> cells;
    if (maker) {
        cells = maker(i);
        cells.resize(columns.size());
    } else {
        cells = body[size_t(i)];
    }
    // Once the body is measured, a column kept whole is set as its widest cell: at one size.
    if (measured.done)
        for (size_t c = 0; c < cells.size(); ++c)
            if (measured.widest[c] > 0)
                if (auto *t = dynamic_cast<Text *>(cells[c].get()))
                    t->fitAs(measured.widest[c]);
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
//   2. the columns that wrap (names, descriptions) wrapped, down to their longest word;
//   3. a word longer than its column's fair share, and longer than a long word, broken
//      inside: the columns kept whole keep their widths and the wrapping columns share what is
//      left, none given more than its stage 2 width and the rest evenly (so one long name or
//      e-mail address takes only what the shorter columns leave, and squeezes no one).
// Until then a column kept whole (a figure, a date, a code) has the width of its widest cell,
// totals included. The table takes the widest stage that fits and shares the room left over it
// in proportion to what each column gives up from the stage before, so that a text column
// keeps room in proportion to its text instead of being squeezed to its longest word. When
// not even stage 3 fits, the wrapping columns keep its widths (their words whole, but for the
// longest) and the columns kept whole share what they leave, each set at one smaller size.
const Table::Sizes &Table::sizes(const Context &ctx, double width) const
{
    Sizes &s = m_data->sizes;
    if (s.width == width && !s.columns.empty())
        return s;
    const auto &cols = m_data->columns;
    const size_t n = cols.size();
    const QMarginsF &pad = m_data->look.cellPad;
    const double padX = pad.left() + pad.right();
    std::vector<double> w(n, 0), bodyMost(n, 0), headMost(n, 0), headWord(n, 0);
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
            headMost[c] += padX;
            headWord[c] += padX;
        }
    }
    // The body's one-line widths, measured once for every width asked.
    if (!natural.empty()) {
        const Measured &m = measured(ctx);
        const int rows = m_data->bodyCount();
        for (int i = 0; i < rows; ++i) {
            const size_t at = size_t(i) * n;
            for (size_t c : natural)
                bodyMost[c] = std::max(bodyMost[c], m.natural[at + c]);
        }
    }
    for (size_t c : natural)
        bodyMost[c] += padX;
    const double room = width - fixed;
    auto sum = [&](const std::vector<double> &v) {
        double t = 0;
        for (size_t c : natural)
            t += v[c];
        return t;
    };
    std::vector<std::vector<double>> stages(4, std::vector<double>(n, 0));
    for (size_t c : natural) {
        stages[0][c] = std::max(bodyMost[c], headMost[c]);
        stages[1][c] = std::max(bodyMost[c], headWord[c]);
        stages[2][c] = stages[1][c];
    }
    size_t fit = 0;
    while (fit < 3 && sum(stages[fit]) > room + 1e-6) {
        ++fit;
        if (fit == 3) {
            // What the columns kept whole leave, shared out from the narrowest wrapping column
            // up: each takes its longest word while that is within an even share of the rest
            // or no longer than a long word.
            stages[3] = stages[2];
            std::vector<size_t> wrapping;
            double left = room;
            for (size_t c : natural) {
                if (cols[c].keepWhole)
                    left -= stages[3][c];
                else
                    wrapping.push_back(c);
            }
            std::sort(wrapping.begin(), wrapping.end(),
                      [&](size_t a, size_t b) { return stages[2][a] < stages[2][b]; });
            for (size_t i = 0; i < wrapping.size(); ++i) {
                const size_t c = wrapping[i];
                const double fair = left / double(wrapping.size() - i);
                stages[3][c] = std::min(stages[2][c], std::max(fair, kLongWord + padX));
                left -= stages[3][c];
            }
        } else if (fit == 2) {
            // Only now are the words of the body measured, and only in columns that wrap.
            std::vector<double> word(n, 0);
            const int rows = m_data->bodyCount();
            for (int i = 0; i < rows; ++i) {
                const std::vector<Ptr> r = m_data->row(i);
                for (size_t c : natural)
                    if (!cols[c].keepWhole && r[c])
                        word[c] = std::max(word[c], r[c]->minWidth(ctx));
            }
            for (size_t c : natural)
                if (!cols[c].keepWhole)
                    stages[2][c] = std::max(word[c] + padX, headWord[c]);
        }
    }
    const std::vector<double> &floor = stages[fit];
    const double floorSum = sum(floor);
    if (fit == 0) {
        for (size_t c : natural)
            w[c] = floor[c];
        const double spare = room - floorSum;
        if (shares == 0 && m_data->look.fillWidth && spare > 0 && floorSum > 0)
            for (size_t c : natural)
                w[c] += spare * floor[c] / floorSum;
    } else if (floorSum <= room + 1e-6) {
        const std::vector<double> &above = stages[fit - 1];
        const double want = sum(above) - floorSum;
        for (size_t c : natural)
            w[c] = floor[c] + (want > 0 ? (room - floorSum) * (above[c] - floor[c]) / want : 0);
    } else {
        // Not even that fits: the wrapping columns keep their words and the columns kept whole
        // share the rest in proportion to their text, not their padding, so that all are set
        // at about one size, each column's cells at one; failing that, every column gives in
        // proportion.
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
    s.header.clear();
    s.body.clear();
    for (const auto &r : m_data->header)
        s.header.push_back(rowHeight(ctx, r, s.columns));
    // A row whose cells all keep their one line at these widths has the height it was measured
    // with; only the others are made again and measured at their widths.
    const Measured &m = measured(ctx);
    std::vector<double> inner(n);
    for (size_t c = 0; c < n; ++c)
        inner[c] = std::max(0.0, s.columns[c] - padX);
    const int rows = m_data->bodyCount();
    s.body.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        const size_t at = size_t(i) * n;
        bool oneLine = m.oneLine[size_t(i)] >= 0;
        for (size_t c = 0; oneLine && c < n; ++c)
            oneLine = m.fixedLines[at + c] || m.natural[at + c] <= inner[c];
        s.body.push_back(oneLine ? m.oneLine[size_t(i)]
                                 : rowHeight(ctx, m_data->row(i), s.columns));
    }
    // A part's height in one step: a table cut over thousands of pages is asked for the height
    // of what is left once per page.
    s.bodyBefore.assign(size_t(rows) + 1, 0);
    for (int i = 0; i < rows; ++i)
        s.bodyBefore[size_t(i) + 1] = s.bodyBefore[size_t(i)] + s.body[size_t(i)];
    return s;
}

const Table::Measured &Table::measured(const Context &ctx) const
{
    Measured &m = m_data->measured;
    if (m.done)
        return m;
    // One walk over the body, each made row made once for it.
    const size_t n = m_data->columns.size();
    const QMarginsF &pad = m_data->look.cellPad;
    const int rows = m_data->bodyCount();
    m.natural.assign(size_t(rows) * n, -1);
    m.fixedLines.assign(size_t(rows) * n, false);
    m.oneLine.assign(size_t(rows), -1);
    m.widest.assign(n, 0);
    for (int i = 0; i < rows; ++i) {
        const std::vector<Ptr> r = m_data->row(i);
        const size_t at = size_t(i) * n;
        double h = 0;
        bool allText = true;
        for (size_t c = 0; c < n && c < r.size(); ++c) {
            if (!r[c])
                continue;
            const double nw = r[c]->naturalWidth(ctx);
            m.natural[at + c] = nw;
            if (m_data->columns[c].keepWhole)
                m.widest[c] = std::max(m.widest[c], nw);
            // A text given at least its one-line width keeps that one layout, so its height
            // there is its height at any wider width; one that never wraps has it at any width.
            // Other blocks are measured at each width.
            if (const auto *t = dynamic_cast<const Text *>(r[c].get())) {
                m.fixedLines[at + c] = !t->wraps();
                h = std::max(h, t->height(ctx, nw));
            } else {
                allText = false;
            }
        }
        if (allText)
            m.oneLine[size_t(i)] = h + pad.top() + pad.bottom();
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
    const Sizes &s = sizes(ctx, 1e6);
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

double Table::minHead(const Context &ctx, double width) const
{
    const Sizes &s = sizes(ctx, width);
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
    if (k == m_begin)
        return {nullptr, std::shared_ptr<Table>(new Table(m_data, m_begin, m_end, m_withHeader))};
    Ptr head(new Table(m_data, m_begin, k, m_withHeader));
    Ptr rest;
    if (k < m_end)
        rest.reset(new Table(m_data, k, m_end, m_data->look.repeatHeader));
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
            paintCells(m_data->header[r], y, s.header[r]);
            y += s.header[r];
        }
        hline(look.headerRule, y - look.headerRule.width, rect.left(), rect.right());
    }
    for (int i = m_begin; i < m_end; ++i) {
        const double h = s.body[size_t(i)];
        if (i % 2 == 1 && look.zebraFill.isValid())
            p.fillRect(QRectF(rect.left(), y, rect.width(), h), look.zebraFill);
        paintCells(m_data->row(i), y, h);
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
