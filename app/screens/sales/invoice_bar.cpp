/*
 * Builds the bar's two buttons once and restyles them on every rebuild from the bill that the
 * Current callback returns. The constructor wires each button to its stored callback and lays both
 * out in a width-capped row. It then calls rebuild, so the main button has its text and icon
 * before it is first shown. Nothing here watches the bill or the session, so rebuild has to be
 * called again whenever either changes.
 */
#include "screens/sales/invoice_bar.h"

#include "base/format.h"
#include "components/icons.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_detail/look.h"
#include "session/shop.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

InvoiceBar::InvoiceBar(std::function<void()> onReturn, std::function<void()> onMain,
                       Current current, QWidget *parent)
    : QWidget(parent), m_onReturn(std::move(onReturn)), m_onMain(std::move(onMain)),
      m_current(std::move(current))
{
    setObjectName(QStringLiteral("InvoiceBar"));
    common::keepClearOfNotices(this);
    setAttribute(Qt::WA_StyledBackground);
    theme::surface(this, theme::Surface::Bar);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(14, 10, 14, 12);
    // On wide windows the buttons line up with the content column above them.
    auto *inner = new QWidget(this);
    inner->setMaximumWidth(invoice_detail::maxContentWidth);
    outer->addWidget(inner);
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_return = new QPushButton(QStringLiteral("Return"), this);
    m_return->setObjectName(QStringLiteral("returnButton"));
    m_return->setMinimumHeight(48);
    m_return->setCursor(Qt::PointingHandCursor);
    m_return->setIcon(icons::icon(QStringLiteral("return"), QColor(theme::red)));
    m_return->setIconSize(QSize(19, 19));
    theme::text(m_return, theme::Text::Item);
    theme::mark(m_return, "action", QStringLiteral("dangerOutline"));
    // The stored callback is checked first because calling an empty std::function would throw
    // bad_function_call.
    connect(m_return, &QPushButton::clicked, this, [this] {
        if (m_onReturn)
            m_onReturn();
    });

    m_main = new QPushButton(this);
    m_main->setObjectName(QStringLiteral("mainButton"));
    m_main->setMinimumHeight(48);
    m_main->setCursor(Qt::PointingHandCursor);
    m_main->setIconSize(QSize(20, 20));
    connect(m_main, &QPushButton::clicked, this, [this] {
        if (m_onMain)
            m_onMain();
    });

    // With stretch factors 1 and 2, the main button gets twice Return's share of the row's spare
    // width.
    row->addWidget(m_return, 1);
    row->addWidget(m_main, 2);
    rebuild();
}

double InvoiceBar::dueOf(const std::optional<json::object> &sale)
{
    // With no bill the balance is 0, which makes the main button read "New Bill".
    return sale ? sales::dueOf(*sale) : 0;
}

void InvoiceBar::rebuild()
{
    // An empty Current callback counts the same as having no bill.
    const std::optional<json::object> sale = m_current ? m_current() : std::nullopt;
    const double due = dueOf(sale);
    // Return's visibility is decided again on every rebuild, so a rebuild after the session
    // changes shows or hides it.
    m_return->setVisible(Shop::isOwner());
    // For example, a due of 250 gives "Collect " followed by common::money(250) with the cash
    // icon. A due of 0, or no bill at all, gives "New Bill" with the cart icon.
    const bool collect = common::aboveZero(due);
    m_main->setText(collect ? QStringLiteral("Collect ") + common::money(due)
                            : QStringLiteral("New Bill"));
    m_main->setIcon(collect ? icons::icon(QStringLiteral("cash"), Qt::white)
                            : icons::icon(QStringLiteral("cart"), Qt::white));
    m_main->setProperty("collect", collect);
    theme::text(m_main, theme::Text::BodyStrong);
    theme::mark(m_main, "action", collect ? QStringLiteral("collect") : QStringLiteral("navy"));
}
