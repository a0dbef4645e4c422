#include "screens/purchases/purchase_line_card.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/elided_label.h"
#include "components/field.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "kit/brand_badge.h"
#include "screens/products/data/product_names.h"
#include "session/meta.h"
#include "ui/theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>

using purchases::ImeiMark;
using purchases::PItem;

PurchaseLineCard::PurchaseLineCard(purchases::PurchaseBill *bill, int index, bool narrow,
                                   QWidget *parent)
    : QWidget(parent), m_bill(bill), m_index(index), m_narrow(narrow)
{
    setObjectName(QStringLiteral("line_%1").arg(index));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    auto *box = new Surface(this);
    box->setBorder(QColor(theme::border))->setRadius(8);
    outer->addWidget(box);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(12, 10, 8, 4);
    col->setSpacing(8);

    const PItem &l = line();
    auto *head = new QHBoxLayout();
    head->setSpacing(10);
    const json::value brandId = products::brandIdOf(l.product);
    if (!brandId.is_null()) {
        head->addWidget(new BrandBadge(brandId, std::nullopt, std::nullopt, 40, box), 0,
                        Qt::AlignTop);
    } else {
        head->addWidget(
            ui::iconTile(l.isPhone() ? QStringLiteral("smartphone") : QStringLiteral("headphones"),
                         QColor(theme::brand), 40, 20, box),
            0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    // One line, cut with an ellipsis: a wrapping title would give the line a height worked out
    // for its width, which the layouts keep when a mark under an IMEI makes the line taller.
    m_title = new ElidedLabel(l.title(), box);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setLook(theme::Text::Item, QColor(theme::ink));
    m_title->setMinimumWidth(60);
    m_title->setToolTip(l.title());
    texts->addWidget(m_title);
    m_sub = ui::label(QString(), theme::Text::DetailStrong, QColor(theme::muted), box);
    m_sub->setObjectName(QStringLiteral("lineSummary"));
    texts->addWidget(m_sub);
    head->addLayout(texts, 1);
    m_remove = new QToolButton(box);
    m_remove->setObjectName(QStringLiteral("remove"));
    m_remove->setToolTip(QStringLiteral("Remove this line"));
    m_remove->setIcon(icons::icon(QStringLiteral("close"), QColor(theme::muted)));
    m_remove->setIconSize(QSize(18, 18));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    connect(m_remove, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(m_index); });
    head->addWidget(m_remove, 0, Qt::AlignTop);
    col->addLayout(head);

    auto *inputs = new QHBoxLayout();
    inputs->setSpacing(8);
    m_rate = new DecimalField(QStringLiteral("Rate excl. GST"), box);
    m_rate->setName(QStringLiteral("rate"));
    m_rate->setPrefix(QStringLiteral("₹ "));
    m_rate->setText(l.rate);
    m_rate->onChanged([this](const QString &text) {
        line().rate = text;
        Q_EMIT changed();
    });
    inputs->addWidget(m_rate, 3);

    QList<DropItem> rates;
    for (const json::value &r : Meta::gstRates())
        rates << DropItem{r, common::_pct(common::numOf(r)) + QStringLiteral("%"), {}};
    m_gst = new Drop(QStringLiteral("GST"), rates, json::value(l.gst), box);
    m_gst->setObjectName(QStringLiteral("gst"));
    m_gst->onChanged([this](const json::value &v) {
        line().gst = v.is_null() ? 18.0 : common::numOf(v);
        Q_EMIT changed();
    });
    inputs->addWidget(m_gst, 2, Qt::AlignTop);

    if (!l.isPhone()) {
        // "1,000" answers "Enter a number" as the amounts do, rather than going out as 0.
        m_qty = new DecimalField(QStringLiteral("Qty"), box);
        m_qty->setName(QStringLiteral("qty"));
        m_qty->setKind(Field::Kind::Number);
        m_qty->setText(l.qty);
        m_qty->onChanged([this](const QString &text) {
            line().qty = text;
            Q_EMIT changed();
        });
        inputs->addWidget(m_qty, 2, Qt::AlignTop);
    }
    col->addLayout(inputs);

    if (l.isPhone()) {
        auto *caption = ui::label(QStringLiteral("IMEIs — one row per phone"),
                                  theme::Text::DetailStrong, QColor(theme::muted), box);
        caption->setObjectName(QStringLiteral("imeiCaption"));
        col->addWidget(caption);
        m_unitsLayout = new QVBoxLayout();
        m_unitsLayout->setSpacing(0);
        col->addLayout(m_unitsLayout);
        for (int i = 0; i < l.units.size(); ++i)
            addUnitRow();
        ensureWaitingRow();
    }
    refresh();
}

PItem &PurchaseLineCard::line() const
{
    return m_bill->items[m_index];
}

Field *PurchaseLineCard::imei(int unit, int slot) const
{
    if (unit < 0 || unit >= m_units.size() || slot < 0 || slot > 1)
        return nullptr;
    return m_units.at(unit).fields[size_t(slot)];
}

QToolButton *PurchaseLineCard::scanButton(int unit) const
{
    return unit >= 0 && unit < m_units.size() ? m_units.at(unit).scan : nullptr;
}

void PurchaseLineCard::addUnitRow()
{
    const int u = int(m_units.size());
    if (line().units.size() <= u)
        line().units << purchases::Unit{};
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("unit_%1").arg(u));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto *number =
        ui::label(QString::number(u + 1), theme::Text::CaptionStrong, QColor(theme::brand), row);
    number->setObjectName(QStringLiteral("phoneNumber"));
    number->setFixedWidth(18);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(number, 0, Qt::AlignTop);
    number->setContentsMargins(0, 12, 0, 0);

    auto *pair = new QBoxLayout(m_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    pair->setSpacing(m_narrow ? 0 : 8);
    UnitRow r{row, pair, {nullptr, nullptr}, nullptr};
    for (int slot = 0; slot < 2; ++slot) {
        auto *f = new Field(QString(), 1, row);
        f->setName(slot == 0 ? QStringLiteral("imei1") : QStringLiteral("imei2"));
        f->setHint(slot == 0 ? QStringLiteral("IMEI 1") : QStringLiteral("IMEI 2 (dual SIM)"));
        f->setKind(Field::Kind::Code);
        f->setIcon(QStringLiteral("barcode"));
        theme::mark(f->lineEdit(), "mono");
        f->setText(line().units.at(u).slot(slot));
        f->onChanged([this, u, slot, f](const QString &text) {
            line().units[u].slot(slot) = text;
            // A mark belongs to what was judged; new text is judged again on Enter or leaving.
            if (!f->errorText().isEmpty())
                f->setError({});
            ensureWaitingRow();
            Q_EMIT changed();
        });
        connect(f->lineEdit(), &QLineEdit::returnPressed, this,
                [this, u, slot] { Q_EMIT imeiEntered(m_index, u, slot); });
        connect(f->lineEdit(), &QLineEdit::editingFinished, this, [this] { Q_EMIT imeiLeft(); });
        pair->addWidget(f, 1, Qt::AlignTop);
        r.fields[size_t(slot)] = f;
    }
    h->addLayout(pair, 1);

    r.scan = new QToolButton(row);
    r.scan->setObjectName(QStringLiteral("scan"));
    r.scan->setToolTip(QStringLiteral("Scan IMEI"));
    r.scan->setIcon(icons::icon(QStringLiteral("barcode"), QColor(theme::brand)));
    r.scan->setIconSize(QSize(20, 20));
    r.scan->setAutoRaise(true);
    r.scan->setCursor(Qt::PointingHandCursor);
    r.scan->setFixedSize(36, 36);
    connect(r.scan, &QToolButton::clicked, this, [this, u] { Q_EMIT scanRequested(m_index, u); });
    h->addWidget(r.scan, 0, Qt::AlignTop);
    r.scan->setContentsMargins(0, 2, 0, 0);
    m_units << r;
    m_unitsLayout->addWidget(row);
    row->show();
    Q_EMIT rowAdded();
}

QList<QWidget *> PurchaseLineCard::tabChain() const
{
    QList<QWidget *> chain{m_remove, m_rate->lineEdit(), m_gst->combo()};
    if (m_qty)
        chain << m_qty->lineEdit();
    for (const UnitRow &r : m_units)
        chain << r.fields[0]->lineEdit() << r.fields[1]->lineEdit() << r.scan;
    return chain;
}

void PurchaseLineCard::ensureWaitingRow()
{
    if (!line().isPhone())
        return;
    if (m_units.isEmpty() || !line().units.at(m_units.size() - 1).isBlank())
        addUnitRow();
}

void PurchaseLineCard::refresh()
{
    const PItem &l = line();
    m_sub->setText(QString::number(l.count()) + QStringLiteral(" pcs • ") +
                   common::money(l.total()) + QStringLiteral(" incl. GST"));
}

void PurchaseLineCard::setMarks(const QList<ImeiMark> &marks)
{
    for (int u = 0; u < m_units.size(); ++u)
        for (int slot = 0; slot < 2; ++slot) {
            QString message;
            for (const ImeiMark &m : marks)
                if (m.line == m_index && m.unit == u && m.slot == slot)
                    message = m.message;
            m_units.at(u).fields[size_t(slot)]->setError(message);
        }
}

void PurchaseLineCard::advance(int unit, int slot)
{
    Field *f = imei(unit, slot);
    if (!f)
        return;
    const purchases::Unit &u = line().units.at(unit);
    if (u.isBlank()) {
        Q_EMIT forward(m_index);
        return;
    }
    if (!f->errorText().isEmpty()) {
        f->lineEdit()->setFocus(Qt::OtherFocusReason);
        f->lineEdit()->selectAll();
        return;
    }
    ensureWaitingRow();
    Field *next = slot == 0 ? imei(unit, 1) : imei(unit + 1, 0);
    if (next)
        next->lineEdit()->setFocus(Qt::OtherFocusReason);
}

std::pair<int, int> PurchaseLineCard::putCode(int unit, const QString &code)
{
    int u = unit;
    int slot = -1;
    for (int s = 0; s < 2 && u < m_units.size(); ++s)
        if (line().units.at(u).slot(s).trimmed().isEmpty()) {
            slot = s;
            break;
        }
    if (slot < 0) {
        // This phone is full: the code starts the waiting row.
        ensureWaitingRow();
        u = int(m_units.size()) - 1;
        slot = 0;
    }
    m_units.at(u).fields[size_t(slot)]->setText(code);
    return {u, slot};
}

int PurchaseLineCard::passToNextPhone(int unit, const purchases::ImeiTest &isImei)
{
    if (unit < 0 || unit >= m_units.size())
        return -1;
    const purchases::Unit &u = line().units.at(unit);
    const QString code = u.imei2.trimmed();
    if (u.imei1.trimmed().isEmpty() || !isImei(code) || purchases::sameHandset(u.imei1, code))
        return -1;
    // Only at the end of what was entered: a phone further down is being edited by hand.
    const int next = unit + 1;
    if (next < m_units.size() && !line().units.at(next).isBlank())
        return -1;
    m_units.at(unit).fields[1]->setText(QString());
    ensureWaitingRow();
    m_units.at(next).fields[0]->setText(code);
    return next;
}

void PurchaseLineCard::focusEntry()
{
    if (!line().isPhone()) {
        m_qty->lineEdit()->setFocus(Qt::OtherFocusReason);
        m_qty->lineEdit()->selectAll();
        return;
    }
    for (int u = 0; u < m_units.size(); ++u)
        if (line().units.at(u).isBlank()) {
            m_units.at(u).fields[0]->lineEdit()->setFocus(Qt::OtherFocusReason);
            return;
        }
}
