/*
 * Builds the counter's list of bill lines: a heading with a count badge, a label for refusals of
 * the items as a whole, an empty-bill panel, and one card per line of the shared Bill. rebuild()
 * retires every card and makes new ones from m_bill.lines, registering each card's rate and
 * discount with the Form under "items.<index>.<field>" keys; refresh() only rewrites the figures
 * on the existing cards. Card handlers edit the bill line at the index captured when the card was
 * built and emit changed; remove() emits removed without rebuilding, so a listener must call
 * rebuild before the captured indexes match the bill again.
 */
#include "screens/sales/pos/lines.h"

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/field.h"
#include "components/form.h"
#include "components/icons.h"
#include "components/ui.h"
#include "screens/sales/data/pos_model.h"
#include "screens/sales/pos/look.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

// The widgets of one card that refresh() and tabOrder() reach later; minus, qty and plus stay null
// on a phone's card, which has no stepper.
struct Lines::View {
    QFrame *card = nullptr;
    QLabel *net = nullptr;
    Field *rate = nullptr;
    Field *discount = nullptr;
    QPushButton *unit = nullptr;
    QPushButton *minus = nullptr;
    QLabel *qty = nullptr;
    QPushButton *plus = nullptr;
    QPushButton *remove = nullptr;
};

namespace {

// Shown in place of the cards when the bill has no lines; refresh() toggles it.
QWidget *emptyBill(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("emptyCart"));
    theme::mark(box, "dashed");
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(20, 28, 20, 28);
    col->setSpacing(6);
    auto *glyph = ui::iconTile(QStringLiteral("scan"), QColor(theme::brand), 64, 34, box);
    auto *title = new QLabel(QStringLiteral("Bill is empty"), box);
    theme::text(title, theme::Text::Section);
    auto *sub = new QLabel(
        QStringLiteral("Scan an IMEI or barcode, or search above to add phones and accessories"),
        box);
    sub->setProperty("muted", true);
    sub->setWordWrap(true);
    sub->setAlignment(Qt::AlignCenter);
    col->addWidget(glyph, 0, Qt::AlignHCenter);
    col->addSpacing(6);
    col->addWidget(title, 0, Qt::AlignHCenter);
    col->addWidget(sub);
    return box;
}

// The caller sets the icon: the minus icon's colour follows the quantity, so refresh() sets it.
QPushButton *stepButton(const QString &name, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setProperty("iconButton", true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(tip);
    return b;
}

} // namespace

Lines::Lines(sales::Bill &bill, Form *form, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_form(form)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // heading() creates m_badge hidden; refresh() shows it once the bill has lines.
    col->addWidget(heading(QStringLiteral("cart"), QStringLiteral("Items"), &m_badge, nullptr));
    // A refusal of the lines as a whole stands above them, not under the first line's inputs.
    auto *refused = new QLabel(this);
    refused->setObjectName(QStringLiteral("itemsError"));
    refused->setProperty("fieldError", true);
    refused->setWordWrap(true);
    refused->hide();
    col->addWidget(refused);
    // Registered under "items" so a message about the lines as a whole shows here.
    m_form->addLabel({QStringLiteral("items")}, refused);
    m_empty = emptyBill(this);
    col->addWidget(m_empty);
    // A layout of its own so rebuild() adds only cards, after the heading, error label and empty
    // panel.
    m_cards = new QVBoxLayout();
    m_cards->setSpacing(8);
    col->addLayout(m_cards);
}

Lines::~Lines() = default;

QWidget *Lines::lastCard() const
{
    // Null when the bill has no cards.
    return m_views.empty() ? nullptr : m_views.back().card;
}

void Lines::rebuild(bool wide)
{
    m_wide = wide;
    // retire() hides the old cards, silences their children and deletes them later, so a rebuild
    // may start from a click inside one of those cards without that card vanishing under its own
    // signal.
    for (auto &view : m_views)
        retire(view.card);
    m_views.clear();
    // Drops every "items." registration, which point at retired fields; the loop registers the new
    // cards' fields.
    m_form->removePlaces(QStringLiteral("items."));
    for (qsizetype i = 0; i < m_bill.lines.size(); ++i) {
        const sales::Line &line = m_bill.lines[i];
        const bool phone = line.phone();
        View v;
        // Object names line_0, line_1 and so on follow the line's position in the bill.
        v.card = panel(this, QStringLiteral("line_%1").arg(i));

        auto *tile =
            ui::iconTile(phone ? QStringLiteral("smartphone") : QStringLiteral("accessory"),
                         phone ? phoneTone() : accessoryTone(), 38, 20, v.card);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(3);
        // Two lines at most, the second cut with an ellipsis where the name runs on; the whole
        // name is in the tooltip.
        const QString name = sales::lookupTitle(line.item);
        auto *title = new ClampLabel(name, 2, v.card);
        title->setObjectName(QStringLiteral("title"));
        title->setLook(theme::Text::BodyStrong, QColor());
        title->setToolTip(name);
        title->setProperty("freeText", true);
        texts->addWidget(title);
        if (phone) {
            auto *chip =
                new QLabel(QStringLiteral("IMEI ") + common::str(line.item, "imei1"), v.card);
            chip->setObjectName(QStringLiteral("imeiChip"));
            theme::pill(chip, QColor(theme::brand));
            texts->addWidget(chip, 0, Qt::AlignLeft);
        }

        v.net = new QLabel(v.card);
        v.net->setObjectName(QStringLiteral("net"));
        v.net->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        theme::text(v.net, theme::Text::Section, QColor(theme::navy));
        v.remove = new QPushButton(v.card);
        v.remove->setObjectName(QStringLiteral("removeLine"));
        v.remove->setProperty("iconButton", true);
        v.remove->setToolTip(QStringLiteral("Remove from the bill"));
        v.remove->setCursor(Qt::PointingHandCursor);
        v.remove->setIcon(icons::icon(QStringLiteral("close"), QColor(theme::muted)));
        // i is the line's index when the cards were built; remove() ignores an index no longer in
        // the bill.
        connect(v.remove, &QPushButton::clicked, this, [this, i] { remove(int(i)); });

        v.rate = fieldBox(QStringLiteral("Rate"), QString(), QStringLiteral("rate"), v.card);
        v.rate->setPrefix(QStringLiteral("₹"));
        v.rate->lineEdit()->setText(line.rate);
        v.rate->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(v.rate->lineEdit(), &QLineEdit::textChanged, this, [this, i](const QString &t) {
            // The bill's lines may shrink before the cards are rebuilt; the check keeps a late
            // edit from writing past the end.
            if (i < m_bill.lines.size()) {
                m_bill.lines[i].rate = t;
                Q_EMIT changed();
            }
        });
        v.discount =
            fieldBox(QStringLiteral("Discount ₹"), QString(), QStringLiteral("discount"), v.card);
        v.discount->lineEdit()->setText(line.discount);
        v.discount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The toggle only flips percent and emits changed; its text and the discount label follow
        // in refresh().
        v.unit = unitToggle(line.percent);
        v.discount->setSuffix(v.unit);
        connect(v.unit, &QPushButton::clicked, this, [this, i] {
            if (i < m_bill.lines.size()) {
                m_bill.lines[i].percent = !m_bill.lines[i].percent;
                Q_EMIT changed();
            }
        });
        connect(v.discount->lineEdit(), &QLineEdit::textChanged, this, [this, i](const QString &t) {
            if (i < m_bill.lines.size()) {
                m_bill.lines[i].discount = t;
                Q_EMIT changed();
            }
        });
        // A discount's message stands under it whether it went out in rupees or in percent.
        m_form->add({lineKey(int(i), "discount"), lineKey(int(i), "discount_percent")}, v.discount);
        m_form->add(lineKey(int(i), "rate"), v.rate);

        // The quantity stepper of an accessory; a phone is always one unit.
        QWidget *qtyColumn = new QWidget(v.card);
        // Fixed width in both layouts: on a wide phone row it stays as an empty block so the net
        // and remove columns line up with accessory rows.
        qtyColumn->setFixedWidth(104);
        if (!phone) {
            auto *qcol = new QVBoxLayout(qtyColumn);
            qcol->setContentsMargins(0, 0, 0, 0);
            qcol->setSpacing(4);
            auto *ql = new QLabel(QStringLiteral("Qty"), qtyColumn);
            ql->setProperty("fieldLabel", true);
            auto *stepper = new QFrame(qtyColumn);
            stepper->setObjectName(QStringLiteral("stepper"));
            theme::mark(stepper, "stepper");
            auto *srow = new QHBoxLayout(stepper);
            srow->setContentsMargins(2, 3, 2, 3);
            srow->setSpacing(0);
            v.minus = stepButton(QStringLiteral("qtyMinus"), QStringLiteral("One less"), stepper);
            v.plus = stepButton(QStringLiteral("qtyPlus"), QStringLiteral("One more"), stepper);
            v.plus->setIcon(icons::icon(QStringLiteral("plus"), QColor(theme::brand)));
            v.qty = new QLabel(stepper);
            v.qty->setObjectName(QStringLiteral("qty"));
            v.qty->setAlignment(Qt::AlignCenter);
            v.qty->setMinimumWidth(30);
            theme::text(v.qty, theme::Text::Item);
            connect(v.minus, &QPushButton::clicked, this, [this, i] { step(int(i), -1); });
            connect(v.plus, &QPushButton::clicked, this, [this, i] { step(int(i), +1); });
            srow->addWidget(v.minus);
            srow->addWidget(v.qty, 1);
            srow->addWidget(v.plus);
            qcol->addWidget(ql);
            qcol->addWidget(stepper);
        }

        if (wide) {
            // One row, columns lined up from card to card.
            auto *row = new QHBoxLayout(v.card);
            row->setContentsMargins(12, 8, 8, 10);
            row->setSpacing(10);
            row->addWidget(tile, 0, Qt::AlignVCenter);
            row->addLayout(texts, 1);
            // Fixed widths keep rate and discount in the same columns on every card.
            v.rate->setFixedWidth(120);
            v.discount->setFixedWidth(138);
            row->addWidget(v.rate, 0, Qt::AlignBottom);
            row->addWidget(v.discount, 0, Qt::AlignBottom);
            row->addWidget(qtyColumn, 0, Qt::AlignBottom);
            v.net->setMinimumWidth(104);
            row->addWidget(v.net, 0, Qt::AlignVCenter);
            row->addWidget(v.remove, 0, Qt::AlignVCenter);
        } else {
            auto *col = new QVBoxLayout(v.card);
            col->setContentsMargins(12, 10, 10, 10);
            col->setSpacing(8);
            auto *top = new QHBoxLayout();
            top->setSpacing(10);
            top->addWidget(tile, 0, Qt::AlignTop);
            top->addLayout(texts, 1);
            top->addWidget(v.net, 0, Qt::AlignTop);
            top->addWidget(v.remove, 0, Qt::AlignTop);
            col->addLayout(top);
            auto *inputs = new QHBoxLayout();
            inputs->setSpacing(10);
            inputs->addWidget(v.rate, 1);
            inputs->addWidget(v.discount, 1);
            // A phone's card on narrow windows drops the empty quantity block instead of reserving
            // room for it.
            if (phone)
                qtyColumn->hide();
            else
                inputs->addWidget(qtyColumn, 0, Qt::AlignBottom);
            col->addLayout(inputs);
        }
        m_cards->addWidget(v.card);
        v.card->show();
        m_views.push_back(v);
    }
    // Fills the new cards' figures before listeners learn the keyboard chain changed.
    refresh();
    Q_EMIT rebuilt();
}

void Lines::refresh()
{
    // Bounded by both counts, since lines may have been added or removed since the last rebuild;
    // cards left over, or lines without a card, are skipped.
    for (qsizetype i = 0; i < qsizetype(m_views.size()) && i < m_bill.lines.size(); ++i) {
        const sales::Line &line = m_bill.lines[i];
        View &v = m_views[size_t(i)];
        v.net->setText(common::money(line.net()));
        v.discount->setLabel(line.percent ? QStringLiteral("Discount %")
                                          : QStringLiteral("Discount ₹"));
        v.unit->setText(line.percent ? QStringLiteral("%") : QStringLiteral("₹"));
        if (v.qty) {
            // stepQty is read, not quantity: with 1 the minus button is disabled and drawn in the
            // soft colour; with 3 it is enabled in brand colour.
            const qint64 q = line.stepQty();
            v.qty->setText(QString::number(q));
            v.minus->setEnabled(q > 1);
            v.minus->setIcon(
                icons::icon(QStringLiteral("minus"),
                            q > 1 ? QColor(theme::brand) : QColor(theme::disabledSoft)));
        }
    }
    const bool hasLines = !m_bill.lines.isEmpty();
    m_empty->setVisible(!hasLines);
    m_badge->setVisible(hasLines);
    // The badge shows itemCount, which the bill computes; it is hidden when there are no lines.
    m_badge->setText(QString::number(m_bill.itemCount()));
}

QList<QWidget *> Lines::tabOrder() const
{
    QList<QWidget *> order;
    // Per card: rate, discount, unit toggle, then minus and plus for an accessory only.
    for (const auto &v : m_views) {
        // The remove button sits at the end of a desktop row, at the top of a narrow card.
        if (!m_wide)
            order << v.remove;
        order << v.rate->lineEdit() << v.discount->lineEdit() << v.unit;
        if (v.minus)
            order << v.minus << v.plus;
        if (m_wide)
            order << v.remove;
    }
    return order;
}

void Lines::remove(int index)
{
    // Guards the index captured by a card's handler against a bill that has shrunk.
    if (index < 0 || index >= m_bill.lines.size())
        return;
    // Only the bill changes here; the stale cards stay until a listener of removed calls rebuild.
    m_bill.lines.removeAt(index);
    Q_EMIT removed();
}

void Lines::step(int index, int delta)
{
    if (index < 0 || index >= m_bill.lines.size())
        return;
    sales::Line &line = m_bill.lines[index];
    const qint64 q = line.stepQty();
    // Quantity never goes below one: with 1 a minus step returns; with 2 a plus step stores "3".
    if (delta < 0 && q <= 1)
        return;
    // The quantity is kept as text in the bill; refresh() displays it from stepQty().
    line.quantity = QString::number(q + delta);
    Q_EMIT changed();
}

} // namespace pos
