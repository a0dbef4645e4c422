/*
 * Builds the counter's payment panel: one row per entry of the bill's pays list, each with mode
 * chips, an amount and a reference, above the "Split payment" and "Pay full" buttons. Row edits
 * write straight into the shared bill by row index and emit changed() when a figure moves. Adding
 * or removing a payment changes the list first and then calls rebuild(). rebuild() retires every
 * old row, registers the new amount inputs with the Form and emits rebuilt() so the keyboard chain
 * can be redone. refresh() only restyles rows that already exist.
 */
#include "screens/sales/pos/payments.h"

#include "base/format.h"
#include "components/field.h"
#include "components/flow_layout.h"
#include "components/form.h"
#include "components/icons.h"
#include "components/tap.h"
#include "screens/sales/data/pos_model.h"
#include "screens/sales/pos/look.h"
#include "session/meta.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace pos {

namespace {

// The payment-mode chips of one row: one tab stop; Left and Right move the choice. The chips
// wrap onto a second line where the column is narrow, so every mode stays in sight.
class ModeChips final : public QWidget {
public:
    // Chips are added only for object entries of the payment modes, so m_keys and m_chips stay
    // index-aligned: chip i always selects key i.
    ModeChips(const QString &current, std::function<void(const QString &)> onPick, QWidget *parent)
        : QWidget(parent), m_onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("modes"));
        // The strip itself is the single tab stop; the chips below take no focus, so arrow keys
        // reach keyPressEvent here.
        setFocusPolicy(Qt::StrongFocus);
        auto *flow = new FlowLayout(this, 6, 6);
        for (const auto &entry : Meta::paymentModes()) {
            if (!entry.is_object())
                continue;
            const QString key = common::str(entry.get_object(), "key");
            auto *chip = new QPushButton(common::str(entry.get_object(), "label"), this);
            chip->setObjectName(QStringLiteral("mode_") + key);
            chip->setProperty("chip", true);
            // A little closer than the theme's usual chips, so that the usual modes fit on one
            // line of the counter's side column.
            chip->setProperty("tight", true);
            chip->setFocusPolicy(Qt::NoFocus);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setIconSize(QSize(16, 16));
            // A click goes through pick(), so the chip lights up before the bill is told.
            connect(chip, &QPushButton::clicked, this, [this, key] { pick(key); });
            flow->addWidget(chip);
            m_keys << key;
            m_chips << chip;
        }
        // At construction every chip's icon is still null, so this first show() styles all of them
        // once.
        show(current);
    }

    // Stores the choice, then restyles a chip only when its selected or ring state changed or it
    // has no icon yet, which avoids a repolish on every call. The ring shows only while the strip
    // has focus. A key that matches no chip leaves all of them unselected.
    void show(const QString &current)
    {
        m_current = current;
        for (qsizetype i = 0; i < m_chips.size(); ++i) {
            const bool on = m_keys[i] == current;
            const bool ring = on && hasFocus();
            if (m_chips[i]->property("selected").toBool() != on ||
                m_chips[i]->property("ring").toBool() != ring || m_chips[i]->icon().isNull()) {
                m_chips[i]->setProperty("selected", on);
                m_chips[i]->setProperty("ring", ring);
                m_chips[i]->setIcon(icons::icon(icons::paymentIcon(m_keys[i]),
                                                on ? QColor(Qt::white) : QColor(theme::ink)));
                repolish(m_chips[i]);
            }
        }
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Example with keys [cash, upi, card] and current upi (index 1): Right gives 2 (card), and
        // Right again gives 3, clamped to 2. An unknown current (index -1) picks the first key.
        // With no keys, the event goes to the base class.
        const int at = int(m_keys.indexOf(m_current));
        if ((e->key() == Qt::Key_Right || e->key() == Qt::Key_Left) && !m_keys.isEmpty()) {
            int next = at < 0 ? 0 : at + (e->key() == Qt::Key_Right ? 1 : -1);
            next = std::clamp(next, 0, int(m_keys.size()) - 1);
            pick(m_keys[next]);
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    // Focus gained or lost changes only the ring, so the current choice is redrawn.
    void focusInEvent(QFocusEvent *e) override
    {
        QWidget::focusInEvent(e);
        show(m_current);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QWidget::focusOutEvent(e);
        show(m_current);
    }

private:
    void pick(const QString &key)
    {
        show(key);
        m_onPick(key);
    }

    std::function<void(const QString &)> m_onPick;
    QStringList m_keys;
    QList<QPushButton *> m_chips;
    QString m_current;
};

} // namespace

// The widgets of one payment row. They are owned by their Qt parents, not by this struct; the
// divider stays null for the first row.
struct Payments::Row {
    QWidget *row = nullptr;
    ModeChips *modes = nullptr;
    Field *amount = nullptr;
    Field *reference = nullptr;
    QPushButton *remove = nullptr;
    QFrame *divider = nullptr;
};

Payments::Payments(sales::Bill &bill, Form *form, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_form(form)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    outer->addWidget(
        heading(QStringLiteral("wallet"), QStringLiteral("Payment"), nullptr, nullptr));

    auto *card = panel(this, QStringLiteral("paymentCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(14, 10, 14, 10);
    col->setSpacing(8);
    // Rows live in their own layout, placed above the actions, so rebuild() can append rows
    // without disturbing the buttons.
    m_rowsLayout = new QVBoxLayout();
    m_rowsLayout->setSpacing(8);
    col->addLayout(m_rowsLayout);
    auto *actions = new QHBoxLayout();
    m_split = new Tap(QStringLiteral("Split payment"), card);
    m_split->setObjectName(QStringLiteral("splitPayment"));
    m_split->setProperty("ghost", true);
    m_split->setCursor(Qt::PointingHandCursor);
    m_split->setIcon(icons::icon(QStringLiteral("plus"), QColor(theme::brand)));
    connect(m_split, &QPushButton::clicked, this, [this] {
        m_bill.pays.append(sales::Pay{});
        rebuild();
        Q_EMIT changed();
        // rebuild() makes one row per payment, so back() is the row just appended.
        m_rows.back().amount->lineEdit()->setFocus();
    });
    m_payFull = new Tap(QStringLiteral("Pay full"), card);
    m_payFull->setObjectName(QStringLiteral("payFull"));
    m_payFull->setProperty("outlinedBlue", true);
    m_payFull->setCursor(Qt::PointingHandCursor);
    m_payFull->setIcon(icons::icon(QStringLiteral("check"), QColor(theme::brand)));
    connect(m_payFull, &QPushButton::clicked, this, [this] { payFull(); });
    actions->addWidget(m_split);
    actions->addStretch(1);
    actions->addWidget(m_payFull);
    col->addLayout(actions);
    outer->addWidget(card);
    rebuild();
}

Payments::~Payments() = default;

void Payments::rebuild()
{
    for (auto &view : m_rows) {
        retire(view.row);
        retire(view.divider);
    }
    m_rows.clear();
    // Places from the old rows are dropped first, so an index that no longer exists cannot keep an
    // input that is about to be deleted.
    m_form->removePlaces(QStringLiteral("payments."));
    for (qsizetype r = 0; r < m_bill.pays.size(); ++r) {
        Row v;
        if (r > 0) {
            v.divider = new QFrame();
            v.divider->setProperty("divider", true);
            m_rowsLayout->addWidget(v.divider);
        }
        v.row = new QWidget();
        v.row->setObjectName(QStringLiteral("pay_%1").arg(r));
        auto *col = new QVBoxLayout(v.row);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(6);
        // The callback captures the index by value; the bound check skips the write if the bill
        // has fewer payments than when the row was built.
        v.modes = new ModeChips(
            m_bill.pays[r].mode,
            [this, r](const QString &key) {
                if (r < m_bill.pays.size()) {
                    m_bill.pays[r].mode = key;
                    Q_EMIT changed();
                }
            },
            v.row);
        col->addWidget(v.modes);
        auto *inputs = new QHBoxLayout();
        inputs->setSpacing(10);
        v.amount = fieldBox(QStringLiteral("Amount"), QString(), QStringLiteral("amount"), v.row);
        v.amount->setPrefix(QStringLiteral("₹"));
        // The saved text is filled in before textChanged is connected, so building a row never
        // writes back to the bill or emits changed().
        v.amount->lineEdit()->setText(m_bill.pays[r].amount);
        v.amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(v.amount->lineEdit(), &QLineEdit::textChanged, this, [this, r](const QString &t) {
            if (r < m_bill.pays.size()) {
                m_bill.pays[r].amount = t;
                Q_EMIT changed();
            }
        });
        v.reference =
            fieldBox(QStringLiteral("Ref / UTR"), QString(), QStringLiteral("reference"), v.row);
        v.reference->lineEdit()->setText(m_bill.pays[r].reference);
        // A reference is not a figure, so editing it updates the bill without emitting changed().
        connect(v.reference->lineEdit(), &QLineEdit::textChanged, this,
                [this, r](const QString &t) {
                    if (r < m_bill.pays.size())
                        m_bill.pays[r].reference = t;
                });
        inputs->addWidget(v.amount, 1);
        inputs->addWidget(v.reference, 1);
        v.remove = new QPushButton(v.row);
        v.remove->setObjectName(QStringLiteral("removePay"));
        v.remove->setProperty("iconButton", true);
        v.remove->setToolTip(QStringLiteral("Remove this payment"));
        v.remove->setCursor(Qt::PointingHandCursor);
        v.remove->setIcon(icons::icon(QStringLiteral("trash"), QColor(theme::red)));
        connect(v.remove, &QPushButton::clicked, this, [this, r] {
            // At least one payment always remains; the clicked button is retired by rebuild(), so
            // focus moves to "Pay full".
            if (m_bill.pays.size() > 1 && r < m_bill.pays.size()) {
                m_bill.pays.removeAt(r);
                rebuild();
                Q_EMIT changed();
                m_payFull->setFocus();
            }
        });
        auto *rcol = new QVBoxLayout();
        rcol->addStretch(1);
        rcol->addWidget(v.remove);
        rcol->addSpacing(6);
        inputs->addLayout(rcol);
        // A single payment row cannot be deleted, so its delete button is hidden.
        v.remove->setVisible(m_bill.pays.size() > 1);
        col->addLayout(inputs);
        m_rowsLayout->addWidget(v.row);
        v.row->show();
        // Only the amount is registered, under "payments.N.amount", matching the keys that
        // removePlaces clears.
        m_form->add(QStringLiteral("payments.%1.amount").arg(r), v.amount);
        m_rows.push_back(v);
    }
    Q_EMIT rebuilt();
}

void Payments::refresh()
{
    // The loop runs only to the shorter of the rows and the payments, so a mismatch cannot index
    // past either.
    for (qsizetype r = 0; r < qsizetype(m_rows.size()) && r < m_bill.pays.size(); ++r) {
        Row &v = m_rows[size_t(r)];
        v.modes->show(m_bill.pays[r].mode);
        v.remove->setVisible(m_bill.pays.size() > 1);
    }
}

void Payments::payFull()
{
    m_bill.payFull();
    if (!m_rows.empty()) {
        // Only the last row's input changes. Its signals are blocked so the textChanged handler
        // does not write the same text back, and a single changed() follows.
        QLineEdit *edit = m_rows.back().amount->lineEdit();
        const QSignalBlocker block(edit);
        edit->setText(m_bill.pays.last().amount);
    }
    Q_EMIT changed();
}

QList<QWidget *> Payments::tabOrder() const
{
    QList<QWidget *> order;
    for (const auto &v : m_rows)
        order << v.modes << v.amount->lineEdit() << v.reference->lineEdit() << v.remove;
    order << m_split << m_payFull;
    return order;
}

} // namespace pos
