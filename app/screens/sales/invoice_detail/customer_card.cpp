/*
 * Builds a card for a bill's customer from the customer map alone. The name sets both the title
 * and the initials avatar. The detail lines below it are built only from non-empty fields, in a
 * fixed order: mobile, GSTIN, address, state. The call and chat buttons are added only when there
 * is a mobile, and they open links built from it.
 */
#include "screens/sales/invoice_detail/customer_card.h"

#include "base/format.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_detail/look.h"
#include "screens/sales/links.h"
#include "session/meta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoice_detail {

QWidget *customerCard(const json::object &customer)
{
    auto *card = box();
    card->setObjectName(QStringLiteral("customerCard"));
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(14, 14, 14, 14);
    h->setSpacing(12);

    // Only a completely empty map counts as a walk-in; a map that has any fields is read for its
    // name.
    const QString name =
        customer.empty() ? QStringLiteral("Walk-in customer") : common::str(customer, "name");
    auto *initials = new QLabel(sales::initialsOf(name), card);
    initials->setObjectName(QStringLiteral("initials"));
    initials->setFixedSize(48, 48);
    initials->setAlignment(Qt::AlignCenter);
    theme::text(initials, theme::Text::Section);
    theme::mark(initials, "avatar");
    h->addWidget(initials, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout();
    text->setSpacing(3);
    auto *nameLabel = ui::label(name, theme::Text::Section, ink(), card);
    nameLabel->setObjectName(QStringLiteral("customerName"));
    nameLabel->setWordWrap(true);
    text->addWidget(nameLabel);
    const QString mobile = common::str(customer, "mobile");
    QStringList lines;
    // The mobile is shown with "+91 " in front: "9876543210" reads "+91 9876543210".
    if (!mobile.isEmpty())
        lines << QStringLiteral("+91 ") + mobile;
    if (const QString g = common::str(customer, "gstin"); !g.isEmpty())
        lines << QStringLiteral("GSTIN ") + g;
    if (const QString a = common::str(customer, "address"); !a.isEmpty())
        lines << a;
    // A missing or null state_code adds no line. So does a code for which Meta::stateName returns
    // empty text.
    if (const json::value *code = json::at(customer, "state_code"); code && !code->is_null()) {
        const QString state = Meta::stateName(*code);
        if (!state.isEmpty())
            lines << state;
    }
    // The object names number only the lines that are actually shown. With a mobile and an address
    // but no GSTIN, the address becomes customerLine_1.
    for (int i = 0; i < lines.size(); ++i) {
        auto *l = ui::label(lines.at(i), theme::Text::Detail, muted(), card);
        l->setObjectName(QStringLiteral("customerLine_%1").arg(i));
        l->setWordWrap(true);
        text->addWidget(l);
    }
    h->addLayout(text, 1);

    // The buttons use the same mobile text as the first line, without the "+91 " prefix.
    if (!mobile.isEmpty()) {
        auto *call = roundButton(QStringLiteral("callButton"),
                                 icons::pixmap(QStringLiteral("phone"), 19, brand(), 2.0), brand(),
                                 QStringLiteral("Call"), card);
        // With card as the connection's context, the connection is dropped when the card is
        // destroyed. The lambda keeps its own copy of mobile.
        QObject::connect(call, &QPushButton::clicked, card,
                         [card, mobile] { sales::openUrl(card, sales::telLink(mobile)); });
        auto *chat = roundButton(QStringLiteral("chatButton"),
                                 icons::pixmap(QStringLiteral("chat"), 19, whatsApp(), 2.0),
                                 whatsApp(), QStringLiteral("Chat on WhatsApp"), card);
        QObject::connect(chat, &QPushButton::clicked, card,
                         [card, mobile] { sales::openUrl(card, sales::chatLink(mobile)); });
        h->addWidget(call, 0, Qt::AlignVCenter);
        h->addWidget(chat, 0, Qt::AlignVCenter);
    }
    return card;
}

} // namespace invoice_detail
