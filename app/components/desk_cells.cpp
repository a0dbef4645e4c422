/*
 * Builds standalone widget cells for desktop table rows. They are created without a parent;
 * DeskHeader::layoutCells reparents each one into its column slot. deskText stacks one or two
 * ElidedLabels in a column, and deskTag is a fixed-size framed QLabel.
 */
#include "components/desk_cells.h"

#include "components/elided_label.h"
#include "components/ui.h"

#include <QLabel>
#include <QVBoxLayout>

namespace common {

QWidget *deskText(const QString &text, bool bold, const QColor &color, const QString &sub)
{
    auto *cell = new QWidget();
    cell->setObjectName(QStringLiteral("deskText"));
    // Expanding width carries the grow flag, so layoutCells gives this cell stretch and lets it
    // fill its slot, which the ellipsis needs.
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto *main = new ElidedLabel(text.isEmpty() ? QStringLiteral("—") : text, cell);
    main->setObjectName(QStringLiteral("deskTextMain"));
    // Weight 700 when bold, else 500; an invalid colour falls back to the ink value.
    main->setLook(13, bold ? 700 : 500, color.isValid() ? color : QColor(0xFF111827));
    main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(main);
    if (!sub.isEmpty()) {
        auto *second = new ElidedLabel(sub, cell);
        second->setObjectName(QStringLiteral("deskTextSub"));
        second->setLook(11.5, 400, QColor(0xFF64748B));
        second->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(second);
    }
    return cell;
}

QWidget *deskTag(const QString &text, const QColor &color)
{
    // A fixed size has no grow flag, so layoutCells places the tag by the column's alignment
    // instead of stretching it.
    auto *tag = new QLabel(text.toUpper());
    tag->setObjectName(QStringLiteral("deskTag"));
    tag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The same %1 fills both colour and border, so text and frame always match.
    tag->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: "
                                      "3px; padding: 1px 5px; font-size: 10px; font-weight: 800; "
                                      "background: transparent; }")
                           .arg(ui::css(color)));
    return tag;
}

} // namespace common
