#include "components/form_page.h"

#include "components/save_bar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

FormPage::FormPage(QWidget *parent, int maxWidth) : QWidget(parent)
{
    setObjectName(QStringLiteral("formPage"));
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("formScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget();
    auto *centre = new QHBoxLayout(body);
    centre->setContentsMargins(14, 14, 14, 14);
    m_columnWidget = new QWidget(body);
    m_columnWidget->setObjectName(QStringLiteral("formColumn"));
    m_columnWidget->setMaximumWidth(maxWidth);
    m_columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Stretches at both sides centre the column once it reaches its width limit.
    centre->addStretch(0);
    centre->addWidget(m_columnWidget, 1);
    centre->addStretch(0);
    m_column = new QVBoxLayout(m_columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    m_column->addStretch(1);
    m_scroll->setWidget(body);
    m_outer->addWidget(m_scroll, 1);
}

void FormPage::addWidget(QWidget *part)
{
    part->setParent(m_columnWidget);
    // Before the closing stretch.
    m_column->insertWidget(m_column->count() - 1, part);
}

void FormPage::addSpacing(int pixels)
{
    m_column->insertSpacing(m_column->count() - 1, pixels);
}

SaveBar *FormPage::setSaveBar(SaveBar *bar)
{
    setFooter(bar);
    return bar;
}

void FormPage::setFooter(QWidget *footer)
{
    footer->setParent(this);
    m_outer->addWidget(footer);
}
