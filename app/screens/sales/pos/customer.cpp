/*
 * Builds the counter's customer section: a heading whose Pick button opens the customers list, and
 * a card of mobile, name, address, state and GSTIN inputs. Every input writes its text straight
 * into the shared Bill as it changes, and each is registered with the Form under a "customer.*"
 * key. setWide places the same widgets in three or two columns and may run again at any time; pick
 * fills the inputs from a chosen customer record.
 */
#include "screens/sales/pos/customer.h"

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/icons.h"
#include "kit/lookup_drops.h"
#include "screens/parties/links.h"
#include "screens/sales/data/pos_model.h"
#include "screens/sales/pos/look.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

// m_bill is a reference: the bill must outlive this widget, since every input handler writes into
// it.
Customer::Customer(sales::Bill &bill, Form *form, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    m_pick = new QPushButton(QStringLiteral("Pick"));
    m_pick->setObjectName(QStringLiteral("pickCustomer"));
    m_pick->setProperty("ghost", true);
    m_pick->setCursor(Qt::PointingHandCursor);
    m_pick->setIcon(icons::icon(QStringLiteral("person"), QColor(theme::brand)));
    // The returned task is not kept; pick() checks on its own that this widget still exists after
    // the list closes.
    connect(m_pick, &QPushButton::clicked, this, [this] { pick(); });
    outer->addWidget(
        heading(QStringLiteral("person"), QStringLiteral("Customer"), nullptr, m_pick));

    auto *card = panel(this, QStringLiteral("customerCard"));
    m_grid = new QGridLayout(card);
    m_grid->setContentsMargins(14, 12, 14, 12);
    m_grid->setHorizontalSpacing(10);

    m_mobile = fieldBox(QStringLiteral("Mobile"), QStringLiteral("phone"),
                        QStringLiteral("customerMobile"), card);
    // Ten characters bound typing only; pick() may put a longer stored value here.
    m_mobile->setMaxLength(10);
    m_mobile->setKind(Field::Kind::Phone);
    m_name = fieldBox(QStringLiteral("Name"), QStringLiteral("person"),
                      QStringLiteral("customerName"), card);
    m_address = fieldBox(QStringLiteral("Address"), QStringLiteral("home"),
                         QStringLiteral("customerAddress"), card);
    // The drop starts at the bill's state, or none. An empty code is ignored, so clearing the drop
    // leaves the last chosen state on the bill.
    m_state =
        common::stateDrop(m_bill.customerState.value_or(QString()), [this](const QString &code) {
            if (!code.isEmpty())
                m_bill.customerState = code;
        });
    m_state->setParent(card);
    m_state->setObjectName(QStringLiteral("customerState"));
    m_state->setHint(QStringLiteral("Select state"));
    m_gstin = fieldBox(QStringLiteral("GSTIN (for B2B bill)"), QStringLiteral("verified"),
                       QStringLiteral("customerGstin"), card);
    m_gstin->setRule(inputs::Rule::Gstin)->setMaxLength(inputs::gstinLength);
    m_note = new QLabel(QStringLiteral("Leave empty for a walk-in customer"), card);
    m_note->setProperty("note", true);
    // Places the inputs; it must follow their creation, since it removes and re-adds each one.
    setWide(false);
    outer->addWidget(card);

    connect(m_mobile->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.customerMobile = t; });
    connect(m_name->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.customerName = t; });
    connect(m_address->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.customerAddress = t; });
    connect(m_gstin->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.customerGstin = t; });

    // Dotted keys by which the form routes a message to the input that caused it; the state key is
    // tied to the drop itself.
    form->add(QStringLiteral("customer.mobile"), m_mobile);
    form->add(QStringLiteral("customer.name"), m_name);
    form->add(QStringLiteral("customer.address"), m_address);
    form->add(QStringLiteral("customer.state_code"), m_state);
    form->add(QStringLiteral("customer.gstin"), m_gstin);
}

void Customer::setWide(bool wide)
{
    m_wide = wide;
    // Taking each widget out first lets setWide run again without adding a widget to the grid
    // twice.
    for (QWidget *w : {static_cast<QWidget *>(m_mobile), static_cast<QWidget *>(m_name),
                       static_cast<QWidget *>(m_address), static_cast<QWidget *>(m_state),
                       static_cast<QWidget *>(m_gstin), static_cast<QWidget *>(m_note)})
        m_grid->removeWidget(w);
    // All three stretches are cleared, so the narrow layout leaves column 2 with no share of the
    // width.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 0);
    // Fields keep room for their messages below them; rows of a wide bill sit closer.
    m_grid->setVerticalSpacing(wide ? 2 : 8);
    if (wide) {
        // Two rows across the bill's width: mobile, name, state; address, GSTIN.
        m_grid->addWidget(m_mobile, 0, 0);
        m_grid->addWidget(m_name, 0, 1);
        m_grid->addWidget(m_state, 0, 2);
        m_grid->addWidget(m_address, 1, 0, 1, 2);
        m_grid->addWidget(m_gstin, 1, 2);
        m_grid->addWidget(m_note, 2, 0, 1, 3);
        for (int c = 0; c < 3; ++c)
            m_grid->setColumnStretch(c, 1);
    } else {
        // Narrow: mobile and name share the first row; address, state, GSTIN and the note each
        // span both columns on a row of their own.
        m_grid->addWidget(m_mobile, 0, 0);
        m_grid->addWidget(m_name, 0, 1);
        m_grid->addWidget(m_address, 1, 0, 1, 2);
        m_grid->addWidget(m_state, 2, 0, 1, 2);
        m_grid->addWidget(m_gstin, 3, 0, 1, 2);
        m_grid->addWidget(m_note, 4, 0, 1, 2);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
    }
}

QList<QWidget *> Customer::tabOrder() const
{
    return {m_pick,           m_mobile->lineEdit(), m_name->lineEdit(), m_address->lineEdit(),
            m_state->combo(), m_gstin->lineEdit()};
}

QCoro::Task<void> Customer::pick()
{
    // The list stays open across the co_await; the guard tells whether this widget was destroyed
    // meanwhile.
    QPointer<Customer> self = this;
    const json::value picked = co_await parties::pick(this, QStringLiteral("customers"));
    if (!self || !picked.is_object())
        co_return;
    const json::object &party = picked.get_object();
    // As stored, also past a field's limit, which bounds typing only: the server judges it.
    m_name->setText(common::str(party, "name"));
    m_mobile->setText(common::str(party, "mobile"));
    m_gstin->setText(common::str(party, "gstin"));
    m_address->setText(common::str(party, "address"));
    // A record without a state keeps whatever state the bill already has; a present one is written
    // to the bill and then shown in the drop.
    const QString code = common::str(party, "state_code");
    if (!code.isEmpty()) {
        m_bill.customerState = code;
        m_state->setValue(json::js(code));
    }
}

} // namespace pos
