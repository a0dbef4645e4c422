/*
 * Builds the search row: a white rounded Surface whose horizontal layout holds the search icon,
 * then a stretching line edit capped at searchLimit characters, then any parts given to
 * addTrailing.
 */
#include "components/search_box.h"

#include "components/ui.h"

#include <QHBoxLayout>
#include <QLineEdit>

SearchBox::SearchBox(const Look &look, QWidget *parent) : Surface(parent)
{
    setObjectName(QStringLiteral("searchRow"));
    setFill(Qt::white)->setRadius(8);
    if (look.border.isValid())
        setBorder(look.border);
    if (look.height > 0)
        setFixedHeight(look.height);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(look.margins);
    m_row->setSpacing(8);
    m_row->addWidget(ui::iconLabel(QStringLiteral("search"), look.iconPx, look.iconColour, this));
    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(searchLimit);
    m_row->addWidget(m_edit, 1);
}

void SearchBox::addTrailing(QWidget *part)
{
    // The part is reparented to the box before the layout takes it, so the box owns it.
    part->setParent(this);
    m_row->addWidget(part);
}
