/*
 * Builds the top of a bill: a green "Bill created" banner, the ticket with a navy head (invoice
 * number, date, status pill) over three cells for total, paid and due, and a row of action
 * buttons. The amounts come from sales::totalOf, paidOf and dueOf. ticket() decides once whether
 * anything is owed, and that one flag picks the pill's fallback text, its colour and tone, and the
 * due cell's colour. actions() turns a list of Action values into equal tool buttons, each of
 * which calls its own run.
 */
#include "screens/sales/invoice_detail/ticket.h"

#include "base/format.h"
#include "components/fit_label.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_detail/look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace invoice_detail {

namespace {

// A 1 px wide vertical line placed between two cells.
QFrame *cellDivider(QWidget *parent)
{
    auto *sep = new QFrame(parent);
    sep->setFixedWidth(1);
    theme::surface(sep, theme::Surface::Divider);
    return sep;
}

// An upper-case tag over an amount. `name` goes on the amount label, not on the cell, so the value
// itself can be looked up.
QWidget *cell(QWidget *parent, const QString &name, const QString &label, double amount,
              const QColor &color)
{
    auto *w = new QWidget(parent);
    auto *cv = new QVBoxLayout(w);
    cv->setContentsMargins(12, 0, 12, 0);
    cv->setSpacing(3);
    auto *l = ui::label(label.toUpper(), theme::Text::Tag, muted(), w);
    theme::mark(l, "spaced");
    // A third of a phone's width holds a bill in crores only in a smaller size.
    auto *value = new FitLabel(common::money(amount), theme::Text::Title, color, w);
    value->setObjectName(name);
    cv->addWidget(l);
    cv->addWidget(value);
    return w;
}

} // namespace

// A parentless rounded green surface showing the bill's total after a check icon; the caller
// places it.
QWidget *banner(const json::object &sale)
{
    auto *banner = new Surface();
    banner->setObjectName(QStringLiteral("createdBanner"));
    banner->setFill(QColor(theme::greenTint));
    banner->setBorder(QColor(theme::greenLine));
    banner->setRadius(10);
    auto *h = new QHBoxLayout(banner);
    h->setContentsMargins(14, 11, 14, 11);
    h->setSpacing(10);
    h->addWidget(ui::iconLabel(QStringLiteral("check"), 20, QColor(theme::greenDark), banner));
    auto *text = ui::label(QStringLiteral("Bill created · ") + common::money(sales::totalOf(sale)),
                           theme::Text::Item, QColor(theme::greenDark), banner);
    text->setObjectName(QStringLiteral("createdText"));
    h->addWidget(text, 1);
    return banner;
}

QWidget *ticket(const json::object &sale)
{
    const double total = sales::totalOf(sale);
    const double paid = sales::paidOf(sale);
    const double due = sales::dueOf(sale);
    // Judged as shown: a due of 0.004 is ₹0.00, nothing owed.
    const bool owed = common::aboveZero(due);

    auto *ticket = box();
    ticket->setObjectName(QStringLiteral("ticket"));
    auto *v = new QVBoxLayout(ticket);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto *head = new Surface(ticket);
    head->setFill(navy());
    head->setRadius(10, Surface::TopLeft | Surface::TopRight);
    auto *hh = new QHBoxLayout(head);
    hh->setContentsMargins(18, 16, 18, 16);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *caption = ui::label(QStringLiteral("TAX INVOICE"), theme::Text::Tag, gold(), head);
    theme::mark(caption, "spaced");
    titles->addWidget(caption);
    auto *number =
        ui::label(common::str(json::at(sale, "invoice_no")), theme::Text::Figure, Qt::white, head);
    number->setObjectName(QStringLiteral("invoiceNo"));
    number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titles->addWidget(number);
    auto *date = ui::label(common::niceDate(common::str(json::at(sale, "invoice_date"))),
                           theme::Text::Detail, QColor(theme::onNavyFaint), head);
    date->setObjectName(QStringLiteral("invoiceDate"));
    titles->addWidget(date);
    hh->addLayout(titles, 1);

    // The server's status text wins; only an empty status falls back to "due" or "paid". The
    // pill's colour and tone still follow `owed`, not the text: a status given by the server with
    // 500 due still gets the orange tone, with its text passed through common::humanize and
    // upper-cased.
    QString status = common::str(json::at(sale, "status"));
    if (status.isEmpty())
        status = owed ? QStringLiteral("due") : QStringLiteral("paid");
    const QColor pillColor = owed ? QColor(theme::orangeSoft) : QColor(theme::greenSoft);
    auto *pill = new QLabel(common::humanize(status).toUpper(), head);
    pill->setObjectName(QStringLiteral("statusPill"));
    // The tone property mirrors the chosen colour as a word, so it can be read back from the
    // widget.
    pill->setProperty("tone", owed ? QStringLiteral("orange") : QStringLiteral("green"));
    theme::pill(pill, pillColor);
    // Aligned to the top so the pill stays beside the invoice number rather than centred on the
    // three-line title column.
    hh->addWidget(pill, 0, Qt::AlignTop);
    v->addWidget(head);

    auto *cells = new QWidget(ticket);
    auto *ch = new QHBoxLayout(cells);
    ch->setContentsMargins(6, 12, 6, 14);
    ch->setSpacing(0);
    // The three cells take stretch 1 each and share the width equally, while the 1 px dividers
    // keep their fixed width.
    ch->addWidget(cell(cells, QStringLiteral("total"), QStringLiteral("Total"), total, ink()), 1);
    ch->addWidget(cellDivider(cells));
    ch->addWidget(cell(cells, QStringLiteral("paidCell"), QStringLiteral("Paid"), paid, green()),
                  1);
    ch->addWidget(cellDivider(cells));
    ch->addWidget(
        cell(cells, QStringLiteral("dueCell"), QStringLiteral("Due"), due, owed ? red() : ink()),
        1);
    v->addWidget(cells);
    return ticket;
}

// Every button except the first gets a divider before it, so four actions give three dividers. The
// buttons expand to share the row equally and are at least 62 px tall.
QWidget *actions(const QList<Action> &actions)
{
    auto *row = box();
    row->setObjectName(QStringLiteral("actionRow"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(4, 6, 4, 6);
    h->setSpacing(0);
    for (int i = 0; i < actions.size(); ++i) {
        if (i > 0) {
            auto *sep = new QFrame(row);
            sep->setFixedWidth(1);
            theme::surface(sep, theme::Surface::Divider);
            theme::mark(sep, "inset");
            h->addWidget(sep);
        }
        auto *b = new QToolButton(row);
        b->setObjectName(actions[i].name);
        b->setText(actions[i].label);
        b->setIcon(QIcon(actions[i].icon));
        b->setIconSize(QSize(22, 22));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        b->setMinimumHeight(62);
        b->setCursor(Qt::PointingHandCursor);
        theme::text(b, theme::Text::BodyStrong);
        theme::mark(b, "ticketAction");
        // run is copied into the lambda, so each button keeps its own callable after the list
        // passed in is gone; using the button as the connection's context ends the connection when
        // the button is destroyed.
        const auto run = actions[i].run;
        QObject::connect(b, &QToolButton::clicked, b, [run] { run(); });
        h->addWidget(b, 1);
    }
    return row;
}

} // namespace invoice_detail
