/*
 * Draws a table's header strip and provides the column layout that rows share. The constructor
 * makes one upper-cased label per column and passes them to layoutCells. DeskRow calls the same
 * function with the same DeskCols, so header labels and row cells get identical slot widths from
 * the flex shares. Each column becomes a slot widget named "cellN" that holds the given cell, if
 * any.
 */
#include "components/desk_header.h"

#include "components/elided_label.h"
#include "components/ui.h"

#include <QHBoxLayout>
#include <QLabel>

DeskHeader::DeskHeader(DeskCols columns, QWidget *parent)
    : Surface(parent), m_columns(std::move(columns))
{
    setObjectName(QStringLiteral("deskHeader"));
    setFill(QColor(0xFFF1F5F9))
        ->setBorder(QColor(0xFFE2E8F0))
        ->setRadius(8, Surface::TopLeft | Surface::TopRight);
    setFixedHeight(34);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    QList<QWidget *> cells;
    for (const DeskCol &c : m_columns) {
        auto *l = new ElidedLabel(c.label.toUpper(), this);
        l->setLook(11, 800, QColor(0xFF475569));
        l->setLetterSpacing(0.6);
        l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Qt::Alignment a = Qt::AlignVCenter;
        // Qt::AlignCenter counts as centred, and anything that is not right or centred is treated
        // as left; layoutCells applies the same mapping again.
        a |= c.align == Qt::AlignRight                                     ? Qt::AlignRight
             : (c.align == Qt::AlignHCenter || c.align == Qt::AlignCenter) ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
        l->setAlignment(a);
        m_labels << l;
        cells << l;
    }
    // The cell padding of 6 matches the rows' padding, so header text lines up with row text.
    layoutCells(row, m_columns, cells, this, 6);
}

void DeskHeader::layoutCells(QHBoxLayout *row, const DeskCols &columns,
                             const QList<QWidget *> &cells, QWidget *owner, int cellPadding)
{
    for (int i = 0; i < columns.size(); ++i) {
        const DeskCol &c = columns.at(i);
        auto *slot = new QWidget(owner);
        // These names let DeskRow::slot find a slot by its column index.
        slot->setObjectName(QStringLiteral("cell%1").arg(i));
        // Ignored width: the flex shares alone decide the widths, whatever the cells hold.
        slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *inner = new QHBoxLayout(slot);
        inner->setContentsMargins(cellPadding, 0, cellPadding, 0);
        inner->setSpacing(0);
        // With fewer cells than columns, or a null cell, the slot stays empty but still takes its
        // share, so later columns keep their places.
        if (i < cells.size() && cells.at(i)) {
            QWidget *cell = cells.at(i);
            // Reparenting moves ownership of the cell to its slot.
            cell->setParent(slot);
            Qt::Alignment a = Qt::AlignVCenter;
            if (c.align == Qt::AlignRight)
                a |= Qt::AlignRight;
            else if (c.align == Qt::AlignHCenter || c.align == Qt::AlignCenter)
                a |= Qt::AlignHCenter;
            else
                a |= Qt::AlignLeft;
            if (auto *label = qobject_cast<QLabel *>(cell))
                label->setAlignment(a);
            // Text cells fill their slot (for the ellipsis), so their lines take the alignment.
            const Qt::Alignment lineAlign = (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            if (auto *line = qobject_cast<ElidedLabel *>(cell))
                line->setAlignment(lineAlign);
            // Compound cells such as deskText hold their lines as direct children, so those lines
            // are aligned as well.
            for (auto *line : cell->findChildren<ElidedLabel *>(Qt::FindDirectChildrenOnly))
                line->setAlignment(lineAlign);
            // A cell that may grow (text cells) fills its slot so that its ellipsis works.
            const bool grows = cell->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
            inner->addWidget(cell, grows ? 1 : 0, grows ? Qt::Alignment(Qt::AlignVCenter) : a);
        }
        // A flex of 0 or less counts as 1, so no column collapses. Flexes 2, 1 and 1 give widths
        // of one half, one quarter and one quarter.
        row->addWidget(slot, qMax(1, c.flex));
    }
}
