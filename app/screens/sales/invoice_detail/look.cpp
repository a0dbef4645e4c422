/*
 * Small widget factories shared by the invoice detail's parts, so that cards, dividers, chips,
 * round buttons and section heads look the same everywhere. Each factory returns a new widget
 * under the given parent and styles it through theme calls or properties.
 */
#include "screens/sales/invoice_detail/look.h"

#include "components/surface.h"
#include "components/ui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace invoice_detail {

Surface *box(QWidget *parent)
{
    auto *s = new Surface(parent);
    s->setLook(theme::Surface::Card);
    return s;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    // Only the divider property marks this frame; the QFrame is given no shape or size here.
    line->setProperty("divider", true);
    return line;
}

QLabel *chip(const QString &text, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    theme::pill(l, color);
    return l;
}

QPushButton *roundButton(const QString &name, const QPixmap &icon, const QColor &color,
                         const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(19, 19));
    theme::mark(b, "tinted");
    theme::tone(b, color);
    return b;
}

QWidget *invHead(const QString &text, const QString &badge)
{
    auto *head = new QWidget();
    // The object name uses the raw text, so "Items" becomes "head_Items", while the label shows it
    // in upper case.
    head->setObjectName(QStringLiteral("head_") + text);
    auto *h = new QHBoxLayout(head);
    h->setContentsMargins(2, 4, 2, 0);
    h->setSpacing(8);
    auto *bar = new Surface(head);
    bar->setFixedSize(4, 15);
    bar->setFill(QColor(theme::gold))->setRadius(2);
    h->addWidget(bar);
    auto *label = ui::label(text.toUpper(), theme::Text::DetailStrong, ink(), head);
    label->setObjectName(QStringLiteral("headText"));
    theme::mark(label, "spaced");
    h->addWidget(label);
    // The badge is shown in brackets, so "3" reads "(3)". An empty badge adds no label at all.
    if (!badge.isEmpty()) {
        auto *b =
            ui::label(QStringLiteral("(") + badge + u')', theme::Text::DetailStrong, muted(), head);
        b->setObjectName(QStringLiteral("headBadge"));
        h->addWidget(b);
    }
    h->addStretch(1);
    return head;
}

} // namespace invoice_detail
