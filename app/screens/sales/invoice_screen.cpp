#include "invoice_screen.h"

#include "api.h"
#include "common.h"
#include "sales_icons.h"
#include "sales_ui.h"
#include "theme.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

InvoiceScreen::InvoiceScreen(json::value id, bool justCreated, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_justCreated(justCreated)
{
    setObjectName(QStringLiteral("InvoiceScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    sales::ui::applyLook(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new sales::ui::HeaderBar(QStringLiteral("Invoice"), this, this));

    auto *body = new QVBoxLayout();
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(12);
    m_banner = new QLabel(QStringLiteral("Bill saved"), this);
    m_banner->setObjectName(QStringLiteral("savedBanner"));
    m_banner->setStyleSheet(
        QStringLiteral("background: #DCFCE7; color: #166534; border-radius: 8px;"
                       " padding: 10px 14px; font-weight: 700;"));
    m_banner->setVisible(m_justCreated);
    body->addWidget(m_banner);

    auto *card = new QFrame(this);
    card->setProperty("panel", true);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(18, 16, 18, 16);
    col->setSpacing(6);
    m_number = new QLabel(card);
    m_number->setObjectName(QStringLiteral("invoiceNo"));
    m_number->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 800;"));
    m_customer = new QLabel(card);
    m_customer->setObjectName(QStringLiteral("customer"));
    m_customer->setProperty("muted", true);
    m_total = new QLabel(card);
    m_total->setObjectName(QStringLiteral("total"));
    m_total->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: 800; color: #1749D6;"));
    col->addWidget(m_number);
    col->addWidget(m_customer);
    col->addWidget(m_total);
    body->addWidget(card);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setProperty("muted", true);
    m_status->setWordWrap(true);
    body->addWidget(m_status);
    m_retry = new QPushButton(QStringLiteral("Retry"), this);
    m_retry->setObjectName(QStringLiteral("retry"));
    m_retry->hide();
    connect(m_retry, &QPushButton::clicked, this, [this] { _load(); });
    body->addWidget(m_retry, 0, Qt::AlignLeft);
    body->addStretch(1);
    root->addLayout(body, 1);
    render();
}

void InvoiceScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_started) {
        m_started = true;
        _load();
    }
}

QCoro::Task<void> InvoiceScreen::_load()
{
    QPointer<InvoiceScreen> self = this;
    m_loading = true;
    m_error.clear();
    render();
    try {
        const json::value reply = co_await Api::get(QStringLiteral("/sales/") + Api::seg(m_id));
        if (!self)
            co_return;
        m_sale = json::record(reply);
    } catch (const ApiException &e) {
        if (!self)
            co_return;
        m_error = e.message;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_error = QString::fromUtf8(e.what());
    }
    m_loading = false;
    render();
}

void InvoiceScreen::render()
{
    const QString number = common::str(json::first(m_sale, {"invoice_no", "invoice_number"}));
    m_number->setText(number.isEmpty() ? QStringLiteral("Invoice") : number);
    QString customer = common::str(json::first(m_sale, {"customer_name"}));
    if (const json::object *c = json::objectAt(m_sale, "customer"); c && customer.isEmpty())
        customer = common::str(*c, "name");
    m_customer->setText(customer.isEmpty() ? QStringLiteral("Walk-in") : customer);
    m_total->setText(common::money(json::first(m_sale, {"total", "grand_total"})));
    m_status->setText(m_loading ? QStringLiteral("Loading…") : m_error);
    m_retry->setVisible(!m_loading && !m_error.isEmpty());
}
