#include "components/form_page.h"

#include "components/save_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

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
    centre->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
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
    // Under the column and as wide as it with the page's margins at its sides, never under the
    // page's scroll bar or the room beside a centred column: the bar's button ends where the
    // form's cards end.
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("formFooter"));
    m_footerRow = new QHBoxLayout(holder);
    m_footerRow->setContentsMargins(0, 0, 0, 0);
    m_footerRow->setSpacing(0);
    footer->setParent(holder);
    m_footerRow->addWidget(footer);
    m_outer->addWidget(holder);
    m_columnWidget->installEventFilter(this);
    alignFooter();
}

bool FormPage::eventFilter(QObject *watched, QEvent *event)
{
    // A page shown again elsewhere (the other layout of the window) was resized while hidden:
    // its column's geometry is read once it shows.
    if (watched == m_columnWidget &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
         event->type() == QEvent::Show))
        alignFooter();
    return QWidget::eventFilter(watched, event);
}

void FormPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    alignFooter();
}

void FormPage::alignFooter()
{
    if (!m_footerRow || !m_columnWidget->isVisible())
        return;
    const QPoint at = m_columnWidget->mapTo(this, QPoint(0, 0));
    const int left = std::max(0, at.x() - pageMargin);
    const int right = std::max(0, width() - (at.x() + m_columnWidget->width() + pageMargin));
    m_footerRow->setContentsMargins(left, 0, right, 0);
}
