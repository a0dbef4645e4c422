#pragma once
// The header strip of a desktop table: 34 pixels, light slate fill, bordered, rounded at the
// top; each column's label upper-cased in small heavy slate letters.

#include "components/desk_col.h"
#include "components/surface.h"

class ElidedLabel;

class DeskHeader : public Surface {
    Q_OBJECT
public:
    explicit DeskHeader(DeskCols columns, QWidget *parent = nullptr);
    const DeskCols &columns() const { return m_columns; }
    QList<ElidedLabel *> labels() const { return m_labels; }

    // Lays widgets out in the columns' flex shares (used by rows too).
    static void layoutCells(class QHBoxLayout *row, const DeskCols &columns,
                            const QList<QWidget *> &cells, QWidget *owner, int cellPadding);

private:
    DeskCols m_columns;
    QList<ElidedLabel *> m_labels;
};
