/*
 * Builds a heading row of a 4 by 18 amber bar and a label in the Section text style. text() reads
 * back the label's current text.
 */
#include "components/section_title.h"

#include "components/surface.h"
#include "components/ui.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>

SectionTitle::SectionTitle(const QString &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionTitle"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto *bar = new Surface(this);
    bar->setFill(QColor(theme::amber))->setRadius(2);
    bar->setFixedSize(4, 18);
    row->addWidget(bar);
    m_text = ui::label(text, theme::Text::Section, QColor(theme::ink), this);
    m_text->setObjectName(QStringLiteral("sectionTitleText"));
    // Stretch 1 gives the label all the spare width, while the bar stays fixed.
    row->addWidget(m_text, 1);
}

QString SectionTitle::text() const
{
    return m_text->text();
}
