/*
 * Builds the counter's trade-in section: a switch in the heading, and a panel, hidden until the
 * switch is on, with brand, model, IMEI with a scan button, exchange value and an add-to-stock
 * box. Each input writes into the shared Bill as it changes. Those that move the bill's figures
 * (switch, value, stock box) emit changed, and the switch also emits toggled because the panel's
 * widgets join or leave the keyboard chain. Inputs are registered with the Form under "exchange.*"
 * keys, and setWide lays them out in four or two columns.
 */
#include "screens/sales/pos/exchange.h"

#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/icons.h"
#include "components/toggle.h"
#include "kit/lookup_drops.h"
#include "screens/sales/data/pos_model.h"
#include "screens/sales/pos/look.h"
#include "screens/scan/links.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

Exchange::Exchange(sales::Bill &bill, Form *form, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    // Made without a parent; heading() reparents it into the heading row.
    m_switch = new Toggle();
    m_switch->setObjectName(QStringLiteral("exchangeSwitch"));
    outer->addWidget(
        heading(QStringLiteral("swap"), QStringLiteral("Exchange old phone"), nullptr, m_switch));

    auto *panelBox = panel(this, QStringLiteral("exchangePanel"));
    // Kept so the switch handler can show and hide the whole panel.
    m_panel = panelBox;
    m_grid = new QGridLayout(panelBox);
    m_grid->setContentsMargins(14, 12, 14, 12);
    m_grid->setHorizontalSpacing(10);

    m_brand = new Drop(QStringLiteral("Brand"), common::brandItems(), {}, panelBox);
    m_brand->setObjectName(QStringLiteral("exchangeBrand"));
    m_brand->setHint(QStringLiteral("Select brand"));
    // Only an int64 id is taken as a brand; any other value, such as no selection, clears it from
    // the bill.
    m_brand->onChanged([this](const json::value &id) {
        if (id.is_int64())
            m_bill.exchangeBrand = id.get_int64();
        else
            m_bill.exchangeBrand.reset();
    });
    m_model = fieldBox(QStringLiteral("Model"), QStringLiteral("smartphone"),
                       QStringLiteral("exchangeModel"), panelBox);
    m_imei = fieldBox(QStringLiteral("IMEI"), QStringLiteral("scan"),
                      QStringLiteral("exchangeImei"), panelBox);
    m_imei->setMaxLength(15);
    m_imei->setKind(Field::Kind::Code);
    m_scan = new QPushButton();
    m_scan->setObjectName(QStringLiteral("exchangeScan"));
    m_scan->setProperty("iconButton", true);
    m_scan->setToolTip(QStringLiteral("Scan the IMEI"));
    m_scan->setCursor(Qt::PointingHandCursor);
    m_scan->setIcon(icons::icon(QStringLiteral("scan"), QColor(theme::brand)));
    // The task is not kept; scanImei() checks on its own that this widget still exists.
    connect(m_scan, &QPushButton::clicked, this, [this] { scanImei(); });
    m_imei->setSuffix(m_scan);
    // The rupee sign once, as on every amount of the counter.
    m_value = fieldBox(QStringLiteral("Exchange value"), QString(), QStringLiteral("exchangeValue"),
                       panelBox);
    m_value->setPrefix(QStringLiteral("₹"));
    m_value->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    m_toStock = new QCheckBox(QStringLiteral("Add old phone to stock"), panelBox);
    m_toStock->setObjectName(QStringLiteral("exchangeToStock"));
    // Starts checked; the bill's oldPhoneToStock is written only when the box is toggled.
    m_toStock->setChecked(true);
    connect(m_toStock, &QCheckBox::toggled, this, [this](bool on) {
        m_bill.oldPhoneToStock = on;
        Q_EMIT changed();
    });
    setWide(false);
    outer->addWidget(panelBox);

    connect(m_model->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.exchangeModel = t; });
    connect(m_imei->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.exchangeImei = t; });
    // Unlike model and IMEI, the value changes the bill's figures, so it emits changed.
    connect(m_value->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &t) {
        m_bill.exchangeValue = t;
        Q_EMIT changed();
    });
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        m_bill.exchangeOn = on;
        m_panel->setVisible(on);
        Q_EMIT toggled();
        Q_EMIT changed();
    });
    // Hidden until the switch is first turned on; the handler above keeps the panel's visibility
    // equal to the switch.
    m_panel->hide();

    form->add(QStringLiteral("exchange.brand_id"), m_brand);
    form->add(QStringLiteral("exchange.model"), m_model);
    form->add(QStringLiteral("exchange.imei1"), m_imei);
    form->add(QStringLiteral("exchange.value"), m_value);
}

void Exchange::setWide(bool wide)
{
    // Taking each widget out first lets setWide run again; all four stretches are reset so the
    // narrow layout gives columns 2 and 3 no share.
    for (QWidget *w : {static_cast<QWidget *>(m_brand), static_cast<QWidget *>(m_model),
                       static_cast<QWidget *>(m_imei), static_cast<QWidget *>(m_value),
                       static_cast<QWidget *>(m_toStock)})
        m_grid->removeWidget(w);
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, 0);
    // Fields keep room for their messages below them; rows of a wide bill sit closer.
    m_grid->setVerticalSpacing(wide ? 2 : 8);
    if (wide) {
        // One row across the bill's width.
        m_grid->addWidget(m_brand, 0, 0);
        m_grid->addWidget(m_model, 0, 1);
        m_grid->addWidget(m_imei, 0, 2);
        m_grid->addWidget(m_value, 0, 3);
        m_grid->addWidget(m_toStock, 1, 0, 1, 4);
        // Stretches 2:3:3:2 give model and IMEI more room: with 1000 px to share, roughly 200,
        // 300, 300 and 200.
        m_grid->setColumnStretch(0, 2);
        m_grid->setColumnStretch(1, 3);
        m_grid->setColumnStretch(2, 3);
        m_grid->setColumnStretch(3, 2);
    } else {
        m_grid->addWidget(m_brand, 0, 0, 1, 2);
        m_grid->addWidget(m_model, 1, 0, 1, 2);
        m_grid->addWidget(m_imei, 2, 0);
        m_grid->addWidget(m_value, 2, 1);
        m_grid->addWidget(m_toStock, 3, 0, 1, 2);
        // 3:2 makes the IMEI wider than the value it shares row 2 with.
        m_grid->setColumnStretch(0, 3);
        m_grid->setColumnStretch(1, 2);
    }
}

QList<QWidget *> Exchange::tabOrder() const
{
    // The scan button sits between IMEI and value, matching where it appears as the IMEI's suffix.
    return {m_switch,           m_brand->combo(), m_model->lineEdit(),
            m_imei->lineEdit(), m_scan,           m_value->lineEdit(),
            m_toStock};
}

QCoro::Task<void> Exchange::scanImei()
{
    QPointer<Exchange> self = this;
    std::optional<QString> code = co_await scan::scanCode(this, true);
    // Nothing scanned, or this widget destroyed while the scanner was open, leaves the IMEI as it
    // was.
    if (!self || !code)
        co_return;
    m_imei->setText(*code);
}

} // namespace pos
