#pragma once
// A table: columns of fixed, natural or flexible width with their own alignment, header rows
// on a fill, a fill for every second body row, and rules between rows and columns. On flowing
// pages it splits between rows and prints its header rows again on the next page.

#include "doc/block.h"
#include "doc/box.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace doc {

class Table final : public Block {
public:
    struct Column {
        enum class Kind { Fixed, Natural, Flex } kind = Kind::Flex;
        double value = 1; // the width (Fixed) or the share (Flex)
        Qt::Alignment align = Qt::AlignLeft;
        // A natural column whose cells never break (figures, dates, codes): it keeps the width
        // of its widest cell while any other column can give way, and only as a last resort is
        // it narrower, every fitted text of it then set at the one size its widest cell fits.
        bool keepWhole = false;
    };
    static Column fixed(double width, Qt::Alignment align = Qt::AlignLeft)
    {
        return {Column::Kind::Fixed, width, align};
    }
    static Column natural(Qt::Alignment align = Qt::AlignLeft, bool keepWhole = false)
    {
        return {Column::Kind::Natural, 0, align, keepWhole};
    }
    static Column flex(double share = 1, Qt::Alignment align = Qt::AlignLeft)
    {
        return {Column::Kind::Flex, share, align};
    }

    struct Look {
        QMarginsF cellPad{4, 3, 4, 3};
        QColor headerFill; // behind the header rows; none when invalid
        QColor zebraFill;  // behind the second, fourth, ... body row; none when invalid
        Edge rowRule;      // between body rows
        bool ruleUnderLast = false;
        Edge headerRule;               // under the header rows
        Edge columnRule;               // between columns
        Edge left, top, right, bottom; // around each part of the table
        bool repeatHeader = true;      // print the header rows again where the table continues
        bool fillWidth = true; // natural columns share the spare width when none is flexible
        // The least size the texts of the header and body may be set at, where the natural
        // columns do not fit at the size their cells are made at: all of them at one size,
        // never a column on its own. 0: always the size they are made at.
        double leastSize = 0;
        // The last body row is a totals row: it never stands on a page without the body rows
        // before it (two of them, or the one there is).
        bool totalsRow = false;
    };

    Table(std::vector<Column> columns, Look look);

    // Header rows come before the body rows.
    void addHeader(std::vector<Ptr> cells);
    void addHeader(const QStringList &cells, const Style &style);
    void addRow(std::vector<Ptr> cells);
    void addRow(const QStringList &cells, const Style &style);
    // A text cell aligned as its column.
    Ptr cell(int column, const QString &text, const Style &style) const;
    // Body rows made when they are measured or painted and let go of afterwards: the table keeps
    // only their count, so a table of 100,000 rows does not hold a block per cell. The cells
    // must come out the same each time; they replace rows added before.
    using RowMaker = std::function<std::vector<Ptr>(int row)>;
    void setRows(int count, RowMaker make);

    int rowCount() const { return m_end - m_begin; }
    // How the table fits a width at best, set no smaller than its least size and its columns
    // kept whole on their one line: with its wrapping columns (names) in two lines at most;
    // with their words whole, but for words longer than a dozen characters; or not at all.
    enum class Fit { No, Words, TwoLines };
    Fit fit(const Context &ctx, double width) const;
    // The size the body texts are set at for the width (that of the first text cell made).
    double bodySize(const Context &ctx, double width) const;

    double naturalWidth(const Context &ctx) const override;
    double height(const Context &ctx, double width) const override;
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override;
    bool splittable() const override { return true; }
    Split split(const Context &ctx, double width, double room) const override;
    double minHead(const Context &ctx, double width) const override;
    // A row taller than a page is cut off at the page's end; the rows after it go on.
    Split cutOff(const Context &ctx, double width, double room, const Ptr &self) const override;

private:
    struct Sizes {
        double width = -1;
        double scale = 1;  // of every text cell's size, header and body alike
        int reach = 0;     // the narrowest stage the widths are chosen for (sizes())
        bool rows = false; // the heights below are for these widths
        std::vector<double> columns;
        std::vector<double> header;
        std::vector<double> body;
        std::vector<double> bodyBefore; // the heights of the rows before each row, and of all
    };
    // What the body rows measure whatever the width: each cell's one-line width, and each
    // row's height while all its cells keep their one line. Measured once per table, so that
    // a width's row heights need not make the rows again.
    struct Measured {
        bool done = false;
        std::vector<double> natural;  // row by row, a width per column; <0: no cell
        std::vector<bool> fixedLines; // the same cells: a text whose lines no width changes
        std::vector<double> oneLine;  // per row, padding excluded; <0: a cell that is not text
        std::vector<double> widest;   // per column kept whole, its widest cell; else 0
        std::vector<double> most;     // per column, its widest cell on one line
        std::vector<double> word;     // per wrapping column, its longest word
        std::vector<double> twoLines; // per wrapping column, the width its cells take two lines at
        Style lineStyle;              // of the first text cell: one-line heights scale as its
        double size = 0;              // the size of the first text cell; 0: none
    };
    struct Data {
        std::vector<Column> columns;
        Look look;
        std::vector<std::vector<Ptr>> header;
        std::vector<std::vector<Ptr>> body;
        RowMaker maker;    // when set, body rows are made by it
        int made = 0;      // the number of rows it makes
        Measured measured; // of the body rows
        Sizes sizes;       // for the last width asked, shared by every part of the table

        int bodyCount() const { return maker ? made : int(body.size()); }
        // A body row, its texts set at `scale` times the size they are made at.
        std::vector<Ptr> row(int i, double scale) const;
    };
    Table(std::shared_ptr<Data> data, int begin, int end, bool withHeader);
    // The column widths and the heights of the rows for a width.
    const Sizes &sizes(const Context &ctx, double width) const;
    // The column widths alone: a width that is only asked whether the table fits makes no row.
    const Sizes &columnsFor(const Context &ctx, double width) const;
    void rowsFor(const Context &ctx, Sizes &s) const;
    const Measured &measured(const Context &ctx) const;
    double rowHeight(const Context &ctx, const std::vector<Ptr> &cells,
                     const std::vector<double> &widths) const;
    double headerHeight(const Sizes &s) const;
    // The first row a part may end after and leave the rest on the next page: a totals row
    // keeps the rows before it.
    int lastBreak() const;

    std::shared_ptr<Data> m_data;
    int m_begin = 0;
    int m_end = 0; // -1: up to the last row added
    bool m_withHeader = true;
};

} // namespace doc
