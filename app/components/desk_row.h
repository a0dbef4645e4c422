#pragma once
// One row of a desktop table: white, at least 38 pixels high, bordered left, right and below so
// that rows stack under the header into one grid. Cell i sits in column i; missing cells leave
// their column empty. Highlights under the pointer; clicking runs the tap callback.

#include "components/desk_col.h"
#include "components/surface.h"

#include <functional>

class DeskRow : public Surface {
    Q_OBJECT
public:
    DeskRow(DeskCols columns, QList<QWidget *> cells, std::function<void()> onTap = {},
            QWidget *parent = nullptr);
    // The slot widget of column i (it holds the cell, if any).
    QWidget *slot(int i) const;
    int columnCount() const { return int(m_columns.size()); }
    // At least 38 pixels high, more when a cell needs it (an explicit minimum would cap it).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    DeskCols m_columns;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};
