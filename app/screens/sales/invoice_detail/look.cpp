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
    s->setFill(Qt::white);
    s->setBorder(QColor::fromRgb(theme::border));
    s->setRadius(10);
    return s;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("divider", true);
    return line;
}

QLabel *chip(const QString &text, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QColor tint = color;
    tint.setAlphaF(0.11f);
    l->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px;"
                                    " padding: 2px 7px; font-size: 11.5px; font-weight: 700;")
                         .arg(ui::css(tint), ui::css(color)));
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
    QColor tint = color;
    tint.setAlphaF(0.12f);
    QColor hover = color;
    hover.setAlphaF(0.2f);
    b->setStyleSheet(
        theme::sheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: "
                                    "20px; padding: 0; } QPushButton:hover { background: %2; }"
                                    "QPushButton:focus { border: 2px solid @focus; }"))
            .arg(ui::css(tint), ui::css(hover)));
    return b;
}

QWidget *invHead(const QString &text, const QString &badge)
{
    auto *head = new QWidget();
    head->setObjectName(QStringLiteral("head_") + text);
    auto *h = new QHBoxLayout(head);
    h->setContentsMargins(2, 4, 2, 0);
    h->setSpacing(8);
    auto *bar = new QWidget(head);
    bar->setFixedSize(4, 15);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(theme::sheet(QStringLiteral("background: @gold; border-radius: 2px;")));
    h->addWidget(bar);
    auto *label = ui::label(text.toUpper(), 12.5, 800, ink(), head);
    label->setObjectName(QStringLiteral("headText"));
    label->setStyleSheet(label->styleSheet() + QStringLiteral(" letter-spacing: 1px;"));
    h->addWidget(label);
    if (!badge.isEmpty()) {
        auto *b = ui::label(QStringLiteral("(") + badge + u')', 12.5, 700, muted(), head);
        b->setObjectName(QStringLiteral("headBadge"));
        h->addWidget(b);
    }
    h->addStretch(1);
    return head;
}

} // namespace invoice_detail
