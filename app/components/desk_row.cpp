/*
 * Builds one table row. Its cells go through the same DeskHeader::layoutCells as the header, so
 * they line up under the header labels. A tap is detected from a press and release pair, and the
 * height hints keep a 38-pixel floor without capping taller content.
 */
#include "components/desk_row.h"

#include "components/desk_header.h"

#include <QHBoxLayout>
#include <QMouseEvent>

DeskRow::DeskRow(DeskCols columns, QList<QWidget *> cells, std::function<void()> onTap,
                 QWidget *parent)
    : Surface(parent), m_columns(std::move(columns)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("deskRow"));
    setFill(Qt::white)
        ->setBorder(QColor(0xFFE2E8F0), 1, Surface::Left | Surface::Right | Surface::Bottom)
        ->setHoverFill(QColor(0xFFF5F9FF));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The pointing cursor appears only when there is something to run on a tap.
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(0);
    DeskHeader::layoutCells(row, m_columns, cells, this, 6);
}

QSize DeskRow::sizeHint() const
{
    // expandedTo raises only the height to 38 and keeps anything larger, which a fixed minimum
    // height would not.
    return Surface::sizeHint().expandedTo(QSize(0, 38));
}

QSize DeskRow::minimumSizeHint() const
{
    return Surface::minimumSizeHint().expandedTo(QSize(0, 38));
}

QWidget *DeskRow::slot(int i) const
{
    return findChild<QWidget *>(QStringLiteral("cell%1").arg(i), Qt::FindDirectChildrenOnly);
}

void DeskRow::mousePressEvent(QMouseEvent *e)
{
    // Only a left press arms the tap; any other button disarms it.
    m_pressed = e->button() == Qt::LeftButton;
}

void DeskRow::mouseReleaseEvent(QMouseEvent *e)
{
    // A tap needs a left press and a left release inside the row; releasing after dragging outside
    // cancels it.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->pos());
    m_pressed = false;
    if (click && m_onTap)
        m_onTap();
}
