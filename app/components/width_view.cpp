/*
 * Swaps a view's body between its wide and narrow builds. showEvent and resizeEvent call fit,
 * which compares wantsWide() and arrangement() with what the body was last built for and calls
 * layOut only on a change. layOut throws the old body away, has the subclass's build fill a fresh
 * one and, if the keyboard was inside the old body, hands it to focusTarget().
 */
#include "components/width_view.h"

#include "ui/notices.h"

#include <QApplication>
#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

WidthView::WidthView(QWidget *parent) : QWidget(parent), m_root(new QVBoxLayout(this))
{
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
}

QWidget *WidthView::focusTarget() const
{
    return nullptr;
}

bool WidthView::wantsWide() const
{
    return common::isWide(this);
}

int WidthView::arrangement(bool) const
{
    return 0;
}

void WidthView::showEvent(QShowEvent *)
{
    fit();
}

void WidthView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Resizes before the first show are skipped; showEvent lays the view out then.
    if (isVisible())
        fit();
}

void WidthView::fit()
{
    const bool wide = wantsWide();
    if (wide != m_wide || arrangement(wide) != m_arrangement)
        layOut(wide);
}

void WidthView::layOut(bool wide)
{
    // Keep the keyboard where it was after a change of layout.
    const bool hadFocus = m_body && m_body->isAncestorOf(QApplication::focusWidget());
    m_wide = wide;
    // Stored so that fit can tell when a later show or resize calls for another arrangement.
    m_arrangement = arrangement(wide);
    if (m_body) {
        m_root->removeWidget(m_body);
        m_body->hide();
        // Taken out of the view at once so it is no longer among its children while the new body
        // is built; the widget itself is deleted later from the event loop.
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    m_body->setObjectName(wide ? QStringLiteral("wideLayout") : QStringLiteral("narrowLayout"));
    build(m_body, wide);
    m_root->addWidget(m_body, 1);
    if (hadFocus) {
        if (QWidget *target = focusTarget())
            target->setFocus(Qt::OtherFocusReason);
    }
}

QScrollArea *WidthView::scrolling(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // A resizable widget takes the area's width, so with the horizontal bar off the content fits
    // the width rather than scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}
