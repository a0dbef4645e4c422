#pragma once
// The grid of a desktop table: whole rows under a keyboard cursor (Up, Down, Page Up, Page Down,
// Home and End move it; Enter or a click opens the row), the row under the pointer tinted, a
// focus ring around the cursor's row, and columns that share the width by their flex weights
// next to fixed ones. Dragging a column edge gives the width to or takes it from the next
// flexible column, and later resizes keep the proportions so chosen.
//
// Given its table::Columns, the grid first gives every column the room its title and its cells
// need, and shares only what is left by the weights. Where the room is short, free text gives
// up its room first, then columns that may fold leave and show as a second line under another
// column, so that a figure or a name is never cut while there is anything else to give. Where
// even that is not enough, nothing folds and the grid scrolls sideways, its first column kept
// in view at the left while the others pass under it; the columns always keep their order.
// Left and Right scroll such a grid sideways a column at a time.

#include "base/table_columns.h"

#include <QList>
#include <QTableView>

class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget *parent = nullptr);

    // Per column: a flex weight, or a fixed width in pixels (fixed > 0 wins). The widths go
    // by these alone, whatever the cells hold (cells that shrink to fit, table::Column::shrinks),
    // and nothing folds; the row's edges at either side are no column's share.
    void setColumnShares(const QList<int> &flex, const QList<int> &fixed);
    // The columns of a record table: widths from what they hold, as above.
    void setColumns(const table::Columns &columns);
    // The texts of the columns folded under the cell's column, in their order (none: empty).
    struct Folded {
        QString text;
        bool freeText;
    };
    QList<Folded> foldedParts(const QModelIndex &index) const;
    // Whether the column is folded away under another one now.
    bool isFolded(int column) const { return m_folded.value(column); }
    // Whether the column's texts are free text (may end in an ellipsis).
    bool isFreeText(int column) const;
    // Column widths as laid out now.
    QList<int> columnWidths() const;
    // Whether the columns need more room than the grid has (it scrolls sideways).
    bool overflows() const;
    // The least room the columns need to show every text whole, with what may fold folded
    // (0 without record columns).
    int leastWidth() const;
    // The width of the first column while it is kept in view over the others scrolled sideways
    // (0: it scrolls with them, or nothing scrolls).
    int keptWidth() const;
    // Whether a cell at this place (viewport coordinates) shows its text: while the grid scrolls
    // sideways, only cells wholly in view do, so that no figure or name shows in part at an
    // edge or under the kept first column.
    bool showsWhole(const QRect &cell, int column) const;

    int hoverRow() const { return m_hoverRow; }
    // Every other row on a faint fill, the first one white (report tables).
    void setStriped(bool on);
    bool striped() const { return m_striped; }
    // Where even every fold leaves the columns wider than the room, a table that reads best
    // folded keeps its folds and scrolls what is left sideways (report tables: the row's party
    // under its number), as long as the first column stays narrow enough to be kept in view
    // beside any other; otherwise nothing folds there and its rows read on one line.
    void setFoldsWhileScrolling(bool on);
    bool foldsWhileScrolling() const { return m_foldsWhileScrolling; }
    // Free room under the last row (a floating button may sit over it).
    void setBottomRoom(int px);
    int bottomRoom() const { return m_bottomRoom; }

    static constexpr int minColumnWidth = 40;
    // Free text keeps at least this much room before other columns fold.
    static constexpr int minFreeTextWidth = 140;
    // The rows measured for the room a column needs.
    static constexpr int sampleRows = 200;

    void setModel(QAbstractItemModel *model) override;
    // The cursor is a row's: bringing it into view scrolls up or down only.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    // A row (of the view's model) was opened: Enter on the cursor's row, or a click.
    void rowOpened(int row);
    // The columns were given their widths again (and the rows their height).
    void columnsFitted();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void fitColumns();
    void fitToContent();
    void keepLeadInView();
    void paintKeptColumn(QPainter &p, const QRect &area);
    struct Need {
        int whole; // every text whole
        int least; // free text given up down to its least room
    };
    Need neededWidth(int column, const QList<bool> &folded) const;
    // The columns folded for a width, and what the others then need.
    struct Plan {
        QList<bool> folded;
        QList<Need> needs;
        int whole = 0;
        int least = 0;
        bool fits = false;
        bool anyFolded = false;
    };
    Plan plan(int avail) const;
    void keepFirstInView(Plan &p, int avail) const;
    Plan planFor(int avail) const;
    // The columns that may fold, in the order they fold: the last one first, and the row's
    // party (table::Column::foldsFirst) before them when asked.
    QList<int> foldOrder(bool partyFirst) const;
    // The columns folded in that order for a width, each only where it narrows the table.
    Plan foldIn(int avail, const QList<int> &order) const;
    void scrollAcross(bool forward);
    void measureAll(Plan &p) const;
    void measure() const;
    QString foldedText(int column, const QString &text) const;
    static bool saysNothing(const QString &text);
    void contentChanged();
    void sectionResized(int logical, int oldSize, int newSize);
    void setHoverRow(int row);
    void updateRow(int row);
    QRect rowRect(int row) const;

    QList<double> m_weights; // per column; 0 for fixed ones
    QList<int> m_fixed;
    int m_hoverRow = -1;
    int m_bottomRoom = 0;
    bool m_striped = false;
    bool m_foldsWhileScrolling = false;
    bool m_fitting = false;
    // Set by setColumns: widths follow what the columns hold.
    table::Columns m_columns;
    QList<int> m_foldTarget; // per column: the column it folds under, or -1
    QList<bool> m_folded;    // per column: folded away now
    // Per column, per measured row: the main line's width, the own second line's, and the
    // text's width as part of another column's second line. Worked out again after a change.
    struct Measured {
        QList<int> main, sub, asSub;
        QList<int> word; // the longest word of the main line
    };
    mutable QList<Measured> m_measured;
    mutable bool m_measuredValid = false;
};
