#pragma once
// The grid of a desktop table: whole rows under a keyboard cursor (Up, Down, Page Up, Page Down,
// Home and End move it; Enter or a click opens the row), the row under the pointer tinted, a
// focus ring around the cursor's row, and columns that share the width by their flex weights
// next to fixed ones. Dragging a column edge gives the width to or takes it from the next
// flexible column, and later resizes keep the proportions so chosen.

#include <QList>
#include <QTableView>

class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget *parent = nullptr);

    // Per column: a flex weight, or a fixed width in pixels (fixed > 0 wins).
    void setColumnShares(const QList<int> &flex, const QList<int> &fixed);
    // Column widths as laid out now.
    QList<int> columnWidths() const;

    int hoverRow() const { return m_hoverRow; }
    // Every other row on a faint fill, the first one white (report tables).
    void setStriped(bool on);
    bool striped() const { return m_striped; }
    // Free room under the last row (a floating button may sit over it).
    void setBottomRoom(int px);
    int bottomRoom() const { return m_bottomRoom; }

    static constexpr int minColumnWidth = 40;

Q_SIGNALS:
    // A row (of the view's model) was opened: Enter on the cursor's row, or a click.
    void rowOpened(int row);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void updateGeometries() override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void fitColumns();
    void sectionResized(int logical, int oldSize, int newSize);
    void setHoverRow(int row);
    void updateRow(int row);
    QRect rowRect(int row) const;

    QList<double> m_weights; // per column; 0 for fixed ones
    QList<int> m_fixed;
    int m_hoverRow = -1;
    int m_bottomRoom = 0;
    bool m_striped = false;
    bool m_fitting = false;
};
