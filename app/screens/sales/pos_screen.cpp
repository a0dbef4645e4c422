#include "screens/sales/pos_screen.h"

#include "components/field.h"
#include "components/icons.h"
#include "components/spinner.h"
#include "components/tap.h"
#include "components/toggle.h"
#include "components/ui.h"

#include "screens/sales/flow_layout.h"

#include "base/format.h"
#include "components/drop.h"
#include "components/v_app_bar.h"
#include "kit/lookup_drops.h"
#include "net/api.h"
#include "screens/parties/parties_screen.h"
#include "screens/products/products.h"
#include "screens/sales/invoice_screen.h"
#include "screens/scan/scan_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

int PosScreen::debounceMs = 350;

namespace {

const QString kBillUnknown = QStringLiteral(
    "No answer from the server. The bill may have been saved: check Sales before saving again.");
const QString kNotANumber = QStringLiteral("Enter a number");
const QColor phoneTone(theme::brand);
const QColor accessoryTone(theme::collect);

QString lineKey(int i, const char *field)
{
    return QStringLiteral("items.%1.%2").arg(i).arg(QLatin1String(field));
}

// A named input of the counter: its parts are named after it ("rate", "rateError").
Field *fieldBox(const QString &label, const QString &icon, const QString &name,
                QWidget *parent = nullptr)
{
    auto *f = new Field(label, 1, parent);
    f->setName(name);
    if (!icon.isEmpty())
        f->setIcon(icon);
    return f;
}

void repolish(QWidget *w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
}

QFrame *panel(QWidget *parent, const QString &name = {})
{
    auto *f = new QFrame(parent);
    f->setProperty("panel", true);
    if (!name.isEmpty())
        f->setObjectName(name);
    return f;
}

// The payment-mode chips of one row: one tab stop; Left and Right move the choice. The chips
// wrap onto a second line where the column is narrow, so every mode stays in sight.
class ModeChips final : public QWidget {
public:
    ModeChips(const QString &current, std::function<void(const QString &)> onPick, QWidget *parent)
        : QWidget(parent), m_onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("modes"));
        setFocusPolicy(Qt::StrongFocus);
        auto *flow = new FlowLayout(this, 6, 6);
        for (const auto &entry : Meta::paymentModes()) {
            if (!entry.is_object())
                continue;
            const QString key = common::str(entry.get_object(), "key");
            auto *chip = new QPushButton(common::str(entry.get_object(), "label"), this);
            chip->setObjectName(QStringLiteral("mode_") + key);
            chip->setProperty("chip", true);
            chip->setFocusPolicy(Qt::NoFocus);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setIconSize(QSize(16, 16));
            connect(chip, &QPushButton::clicked, this, [this, key] { pick(key); });
            flow->addWidget(chip);
            m_keys << key;
            m_chips << chip;
        }
        show(current);
    }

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

// Takes a rebuilt part out of sight, out of the keyboard chain and out of name look-ups at
// once; it is deleted later, since it may hold the button whose click is being handled.
void retire(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->setObjectName(QString());
    for (QObject *child : w->findChildren<QObject *>())
        child->blockSignals(true);
    w->deleteLater();
}

} // namespace

struct PosScreen::LineView {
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

struct PosScreen::PayView {
    QWidget *row = nullptr;
    ModeChips *modes = nullptr;
    Field *amount = nullptr;
    Field *reference = nullptr;
    QPushButton *remove = nullptr;
    QFrame *divider = nullptr;
};

PosScreen::PosScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PosScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { _runLookup(m_pendingQuery); });
    m_runner = new save::Runner(this);
    m_runner->setUnknownOutcome(kBillUnknown);
    // Every message of a 422 stands under its input and in the panel of errors.
    m_runner->setErrorPlaces(
        [this](const save::Errors &errors) {
            m_errors = errors;
            refresh();
            return QStringList();
        },
        [this] {
            m_errors.clear();
            refresh();
        });
    connect(m_runner, &save::Runner::busyChanged, this, [this](bool on) {
        m_saving = on;
        refresh();
    });
    initState();
    build();
}

PosScreen::~PosScreen()
{
    m_searchTimer.stop();
}

void PosScreen::initState()
{
    const QString code = common::str(Shop::data, "state_code");
    if (!code.isEmpty())
        m_bill.customerState = code;
}

// ---- View ----

void PosScreen::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_bar = new VAppBar(QStringLiteral("New Bill"));
    m_dateChip = new QPushButton(m_bar);
    m_dateChip->setObjectName(QStringLiteral("dateChip"));
    m_dateChip->setCursor(Qt::PointingHandCursor);
    m_dateChip->setFocusPolicy(Qt::NoFocus);
    m_dateChip->setToolTip(QStringLiteral("Invoice date"));
    connect(m_dateChip, &QPushButton::clicked, this, [this] { _pickDate(); });
    m_bar->addAction(m_dateChip);
    root->addWidget(m_bar);

    m_left = new QWidget();
    m_left->setObjectName(QStringLiteral("posLeft"));
    auto *left = new QVBoxLayout(m_left);
    left->setContentsMargins(16, 14, 16, 16);
    left->setSpacing(10);
    left->addWidget(_searchCard());

    m_resultsCard = panel(m_left, QStringLiteral("results"));
    m_resultsLayout = new QVBoxLayout(m_resultsCard);
    m_resultsLayout->setContentsMargins(4, 4, 4, 4);
    m_resultsLayout->setSpacing(0);
    m_resultsCard->hide();
    left->addWidget(m_resultsCard);

    left->addWidget(_head(QStringLiteral("cart"), QStringLiteral("Items"), &m_itemsBadge, nullptr));
    m_emptyCart = new QFrame(m_left);
    m_emptyCart->setObjectName(QStringLiteral("emptyCart"));
    m_emptyCart->setStyleSheet(
        theme::sheet(QStringLiteral("QFrame#emptyCart { background: white; border: 1.5px dashed "
                                    "@borderStrong; border-radius: 12px; }"
                                    "QLabel { border: none; background: transparent; }")));
    {
        auto *col = new QVBoxLayout(m_emptyCart);
        col->setContentsMargins(20, 28, 20, 28);
        col->setSpacing(6);
        auto *glyph =
            ui::iconTile(QStringLiteral("scan"), QColor(theme::brand), 64, 34, m_emptyCart);
        auto *title = new QLabel(QStringLiteral("Bill is empty"), m_emptyCart);
        title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 800;"));
        auto *sub = new QLabel(
            QStringLiteral(
                "Scan an IMEI or barcode, or search above to add phones and accessories"),
            m_emptyCart);
        sub->setProperty("muted", true);
        sub->setWordWrap(true);
        sub->setAlignment(Qt::AlignCenter);
        col->addWidget(glyph, 0, Qt::AlignHCenter);
        col->addSpacing(6);
        col->addWidget(title, 0, Qt::AlignHCenter);
        col->addWidget(sub);
    }
    left->addWidget(m_emptyCart);
    m_linesLayout = new QVBoxLayout();
    m_linesLayout->setSpacing(8);
    left->addLayout(m_linesLayout);
    left->addStretch(1);

    m_right = new QWidget();
    m_right->setObjectName(QStringLiteral("posRight"));
    auto *right = new QVBoxLayout(m_right);
    right->setContentsMargins(16, 14, 16, 16);
    right->setSpacing(10);
    m_pickButton = new QPushButton(QStringLiteral("Pick"));
    m_pickButton->setObjectName(QStringLiteral("pickCustomer"));
    m_pickButton->setProperty("ghost", true);
    m_pickButton->setCursor(Qt::PointingHandCursor);
    m_pickButton->setIcon(icons::icon(QStringLiteral("person"), QColor(theme::brand)));
    connect(m_pickButton, &QPushButton::clicked, this, [this] { _pickCustomer(); });
    right->addWidget(
        _head(QStringLiteral("person"), QStringLiteral("Customer"), nullptr, m_pickButton));
    right->addWidget(_customerCard());

    m_exchangeSwitch = new Toggle();
    m_exchangeSwitch->setObjectName(QStringLiteral("exchangeSwitch"));
    connect(m_exchangeSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        m_bill.exchangeOn = on;
        m_exchangePanel->setVisible(on);
        _fixTabOrder();
        refresh();
    });
    right->addWidget(_head(QStringLiteral("swap"), QStringLiteral("Exchange old phone"), nullptr,
                           m_exchangeSwitch));
    right->addWidget(_exchangeCard());

    right->addWidget(_head(QStringLiteral("wallet"), QStringLiteral("Payment"), nullptr, nullptr));
    right->addWidget(_paymentCard());
    right->addWidget(_billDiscountField());
    right->addStretch(1);

    // The totals: pinned under the side column on the desktop, so they never scroll away.
    m_pinned = new QWidget();
    m_pinned->setObjectName(QStringLiteral("posTotals"));
    auto *pinned = new QVBoxLayout(m_pinned);
    pinned->setSpacing(8);
    pinned->addWidget(_summary());
    {
        auto *taxRow = panel(m_pinned, QStringLiteral("taxRow"));
        auto *row = new QHBoxLayout(taxRow);
        row->setContentsMargins(14, 10, 14, 10);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *title = new QLabel(QStringLiteral("Prices include GST"), taxRow);
        title->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto *sub = new QLabel(QStringLiteral("GST is split from the rate on the invoice"), taxRow);
        sub->setProperty("note", true);
        texts->addWidget(title);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        m_taxSwitch = new Toggle(taxRow);
        m_taxSwitch->setObjectName(QStringLiteral("taxInclusive"));
        m_taxSwitch->setChecked(true);
        connect(m_taxSwitch, &QAbstractButton::toggled, this, [this](bool on) {
            m_bill.taxInclusive = on;
            refresh();
        });
        row->addWidget(m_taxSwitch);
        pinned->addWidget(taxRow);
    }

    m_errorPanel = new QFrame(m_pinned);
    m_errorPanel->setObjectName(QStringLiteral("errorPanel"));
    m_errorPanel->setStyleSheet(theme::sheet(
        QStringLiteral("QFrame#errorPanel { background: @redTint; border: 1px solid @redLine; "
                       "border-radius: 10px; }"
                       "QLabel { color: @redDark; background: transparent; border: none; }")));
    {
        auto *col = new QVBoxLayout(m_errorPanel);
        col->setContentsMargins(14, 10, 14, 10);
        m_errorText = new QLabel(m_errorPanel);
        m_errorText->setObjectName(QStringLiteral("errorPanelText"));
        m_errorText->setWordWrap(true);
        col->addWidget(m_errorText);
    }
    m_errorPanel->hide();
    pinned->addWidget(m_errorPanel);

    m_leftScroll = new QScrollArea(this);
    m_leftScroll->setObjectName(QStringLiteral("posScroll"));
    m_leftScroll->setFocusPolicy(Qt::NoFocus);
    m_leftScroll->setWidgetResizable(true);
    m_leftScroll->setFrameShape(QFrame::NoFrame);
    m_leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rightScroll = new QScrollArea(this);
    m_rightScroll->setObjectName(QStringLiteral("posSideScroll"));
    m_rightScroll->setFocusPolicy(Qt::NoFocus);
    m_rightScroll->setWidgetResizable(true);
    m_rightScroll->setFrameShape(QFrame::NoFrame);
    m_rightScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_side = new QFrame(this);
    m_side->setObjectName(QStringLiteral("posSide"));
    m_side->setStyleSheet(
        theme::sheet(QStringLiteral("QFrame#posSide { border: none; border-left: 1px solid "
                                    "@borderWide; background: @panel; }")));
    m_side->setFixedWidth(460);
    auto *side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addWidget(m_rightScroll, 1);
    m_column = new QWidget();
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bodyRow = new QHBoxLayout();
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    bodyRow->addWidget(m_leftScroll, 1);
    bodyRow->addWidget(m_side);
    root->addLayout(bodyRow, 1);
    root->addWidget(_checkoutBar());

    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, [this] { _save(); });
    auto *save2 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    save2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save2, &QShortcut::activated, this, [this] { _save(); });
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] { _focusSearch(); });

    setFocusProxy(m_searchEdit);
    _rebuildPays();
    _layoutColumns();
}

QWidget *PosScreen::_head(const QString &icon, const QString &title, QLabel **badge,
                          QWidget *trailing)
{
    auto *w = new QWidget();
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(2, 6, 2, 0);
    row->setSpacing(8);
    auto *glyph = new QLabel(w);
    glyph->setPixmap(icons::pixmap(icon, 18, QColor(theme::brand), 2.0));
    auto *label = new QLabel(title, w);
    label->setProperty("sectionTitle", true);
    row->addWidget(glyph);
    row->addWidget(label);
    if (badge) {
        *badge = new QLabel(w);
        (*badge)->setProperty("countBadge", true);
        (*badge)->setObjectName(QStringLiteral("itemsBadge"));
        (*badge)->hide();
        row->addWidget(*badge);
    }
    row->addStretch(1);
    if (trailing) {
        trailing->setParent(w);
        row->addWidget(trailing);
    }
    return w;
}

QWidget *PosScreen::_searchCard()
{
    auto *card = new QFrame();
    card->setObjectName(QStringLiteral("searchCard"));
    card->setStyleSheet(theme::sheet(QStringLiteral(
        "QFrame#searchCard { background: white; border: 1.5px solid @borderStrong; border-radius: "
        "12px; }"
        "QFrame#searchCard[focused=\"true\"] { border: 1.5px solid @brand; }"
        "QFrame#searchCard QLineEdit { border: none; background: transparent; font-size: 16px;"
        " padding: 0px; min-height: 40px; }"
        "QFrame#searchCard QLabel { border: none; background: transparent; }")));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 4, 6, 4);
    row->setSpacing(10);
    auto *glyph = new QLabel(card);
    glyph->setPixmap(icons::pixmap(QStringLiteral("search"), 20, QColor(theme::brand), 2.0));
    m_searchEdit = new QLineEdit(card);
    m_searchEdit->setObjectName(QStringLiteral("searchField"));
    m_searchEdit->setPlaceholderText(QStringLiteral("Search IMEI, model or barcode"));
    m_searchEdit->setClearButtonEnabled(true);
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this](const QString &t) { _lookup(t); });
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] { _onSearchEnter(); });
    m_searchSpinner = new Spinner(18, QColor(theme::brand), card);
    m_searchSpinner->setObjectName(QStringLiteral("searchSpinner"));
    m_scanButton = new Tap(QStringLiteral("Scan"), card);
    m_scanButton->setObjectName(QStringLiteral("scanButton"));
    m_scanButton->setProperty("filled", true);
    m_scanButton->setCursor(Qt::PointingHandCursor);
    m_scanButton->setIcon(icons::icon(QStringLiteral("scan"), Qt::white));
    m_scanButton->setToolTip(QStringLiteral("Scan with the camera"));
    connect(m_scanButton, &QPushButton::clicked, this, [this] { _scanSearch(); });
    row->addWidget(glyph);
    row->addWidget(m_searchEdit, 1);
    row->addWidget(m_searchSpinner);
    row->addWidget(m_scanButton);

    struct FocusLook final : QObject {
        QFrame *card;
        explicit FocusLook(QFrame *c) : QObject(c), card(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
                card->setProperty("focused", e->type() == QEvent::FocusIn);
                repolish(card);
            }
            return false;
        }
    };
    m_searchEdit->installEventFilter(new FocusLook(card));

    // Down from the search box walks into the results.
    struct DownKey final : QObject {
        std::function<void()> go;
        DownKey(QObject *parent, std::function<void()> f) : QObject(parent), go(std::move(f)) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent *>(e)->key() == Qt::Key_Down) {
                go();
                return true;
            }
            return false;
        }
    };
    m_searchEdit->installEventFilter(new DownKey(card, [this] {
        if (!m_resultRows.isEmpty())
            m_resultRows.first()->setFocus();
    }));
    return card;
}

QWidget *PosScreen::_customerCard()
{
    auto *card = panel(nullptr, QStringLiteral("customerCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);

    m_mobile = fieldBox(QStringLiteral("Mobile"), QStringLiteral("phone"),
                        QStringLiteral("customerMobile"), card);
    m_mobile->lineEdit()->setMaxLength(10);
    m_mobile->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_name = fieldBox(QStringLiteral("Name"), QStringLiteral("person"),
                      QStringLiteral("customerName"), card);
    auto *pair = new QHBoxLayout();
    pair->setSpacing(10);
    pair->addWidget(m_mobile, 1);
    pair->addWidget(m_name, 1);
    col->addLayout(pair);

    m_address = fieldBox(QStringLiteral("Address"), QStringLiteral("home"),
                         QStringLiteral("customerAddress"), card);
    col->addWidget(m_address);

    m_state =
        common::stateDrop(m_bill.customerState.value_or(QString()), [this](const QString &code) {
            if (!code.isEmpty())
                m_bill.customerState = code;
        });
    m_state->setObjectName(QStringLiteral("customerState"));
    m_state->setHint(QStringLiteral("Select state"));
    col->addWidget(m_state);

    m_gstin = fieldBox(QStringLiteral("GSTIN (for B2B bill)"), QStringLiteral("verified"),
                       QStringLiteral("customerGstin"), card);
    m_gstin->lineEdit()->setMaxLength(15);
    col->addWidget(m_gstin);

    auto *note = new QLabel(QStringLiteral("Leave empty for a walk-in customer"), card);
    note->setProperty("note", true);
    col->addWidget(note);

    connect(m_mobile->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.customerMobile = t; });
    connect(m_name->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.customerName = t; });
    connect(m_address->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.customerAddress = t; });
    connect(m_gstin->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.customerGstin = t; });
    return card;
}

QWidget *PosScreen::_exchangeCard()
{
    m_exchangePanel = panel(nullptr, QStringLiteral("exchangePanel"));
    auto *col = new QVBoxLayout(m_exchangePanel);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);

    m_brand = new Drop(QStringLiteral("Brand"), common::brandItems());
    m_brand->setObjectName(QStringLiteral("exchangeBrand"));
    m_brand->setHint(QStringLiteral("Select brand"));
    m_brand->onChanged([this](const json::value &id) {
        if (id.is_int64())
            m_bill.exchangeBrand = id.get_int64();
        else
            m_bill.exchangeBrand.reset();
    });
    col->addWidget(m_brand);

    m_exModel = fieldBox(QStringLiteral("Model"), QStringLiteral("smartphone"),
                         QStringLiteral("exchangeModel"), m_exchangePanel);
    col->addWidget(m_exModel);

    m_exImei = fieldBox(QStringLiteral("IMEI"), QStringLiteral("scan"),
                        QStringLiteral("exchangeImei"), m_exchangePanel);
    m_exImei->lineEdit()->setMaxLength(15);
    m_exImei->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_exScan = new QPushButton();
    m_exScan->setObjectName(QStringLiteral("exchangeScan"));
    m_exScan->setProperty("iconButton", true);
    m_exScan->setToolTip(QStringLiteral("Scan the IMEI"));
    m_exScan->setCursor(Qt::PointingHandCursor);
    m_exScan->setIcon(icons::icon(QStringLiteral("scan"), QColor(theme::brand)));
    connect(m_exScan, &QPushButton::clicked, this, [this] { _scanExchangeImei(); });
    m_exImei->setSuffix(m_exScan);
    m_exValue = fieldBox(QStringLiteral("Exchange value"), QStringLiteral("rupee"),
                         QStringLiteral("exchangeValue"), m_exchangePanel);
    m_exValue->setPrefix(QStringLiteral("₹"));
    m_exValue->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *pair = new QHBoxLayout();
    pair->setSpacing(10);
    pair->addWidget(m_exImei, 3);
    pair->addWidget(m_exValue, 2);
    col->addLayout(pair);

    m_toStock = new QCheckBox(QStringLiteral("Add old phone to stock"), m_exchangePanel);
    m_toStock->setObjectName(QStringLiteral("exchangeToStock"));
    m_toStock->setChecked(true);
    connect(m_toStock, &QCheckBox::toggled, this, [this](bool on) {
        m_bill.oldPhoneToStock = on;
        refresh();
    });
    col->addWidget(m_toStock);

    connect(m_exModel->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.exchangeModel = t; });
    connect(m_exImei->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_bill.exchangeImei = t; });
    connect(m_exValue->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &t) {
        m_bill.exchangeValue = t;
        refresh();
    });
    m_exchangePanel->hide();
    return m_exchangePanel;
}

QWidget *PosScreen::_paymentCard()
{
    auto *card = panel(nullptr, QStringLiteral("paymentCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(14, 10, 14, 10);
    col->setSpacing(8);
    m_paysLayout = new QVBoxLayout();
    m_paysLayout->setSpacing(8);
    col->addLayout(m_paysLayout);
    auto *actions = new QHBoxLayout();
    m_split = new Tap(QStringLiteral("Split payment"), card);
    m_split->setObjectName(QStringLiteral("splitPayment"));
    m_split->setProperty("ghost", true);
    m_split->setCursor(Qt::PointingHandCursor);
    m_split->setIcon(icons::icon(QStringLiteral("plus"), QColor(theme::brand)));
    connect(m_split, &QPushButton::clicked, this, [this] {
        m_bill.pays.append(sales::Pay{});
        _rebuildPays();
        refresh();
        m_payViews.back().amount->lineEdit()->setFocus();
    });
    m_payFull = new Tap(QStringLiteral("Pay full"), card);
    m_payFull->setObjectName(QStringLiteral("payFull"));
    m_payFull->setProperty("outlinedBlue", true);
    m_payFull->setCursor(Qt::PointingHandCursor);
    m_payFull->setIcon(icons::icon(QStringLiteral("check"), QColor(theme::brand)));
    connect(m_payFull, &QPushButton::clicked, this, [this] { _payFull(); });
    actions->addWidget(m_split);
    actions->addStretch(1);
    actions->addWidget(m_payFull);
    col->addLayout(actions);
    return card;
}

QPushButton *PosScreen::_unitToggle(bool percent, QWidget *parent)
{
    auto *b = new QPushButton(percent ? QStringLiteral("%") : QStringLiteral("₹"), parent);
    b->setObjectName(QStringLiteral("unitToggle"));
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(QStringLiteral("Switch between rupees and percent"));
    b->setFixedSize(30, 24);
    b->setStyleSheet(theme::sheet(QStringLiteral(
        "QPushButton { background: @brandTint; color: @brand; border: none; border-radius: 6px;"
        " padding: 0px; font-weight: 800; font-size: 13px; }"
        "QPushButton:focus { background: @brand; color: white; border: 2px solid @focus; }")));
    return b;
}

QWidget *PosScreen::_billDiscountField()
{
    m_billDiscBox = new QWidget();
    m_billDiscBox->setObjectName(QStringLiteral("billDiscountBox"));
    auto *col = new QVBoxLayout(m_billDiscBox);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(3);
    m_billDisc = fieldBox(QStringLiteral("Bill discount ₹"), QStringLiteral("tag"),
                          QStringLiteral("billDiscount"), m_billDiscBox);
    m_billDisc->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_billDiscToggle = _unitToggle(false, nullptr);
    m_billDiscToggle->setObjectName(QStringLiteral("billDiscountToggle"));
    m_billDisc->setSuffix(m_billDiscToggle);
    connect(m_billDiscToggle, &QPushButton::clicked, this, [this] {
        m_bill.billPercent = !m_bill.billPercent;
        refresh();
    });
    connect(m_billDisc->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &t) {
        m_bill.billDiscount = t;
        refresh();
    });
    m_billDiscNote = new QLabel(m_billDiscBox);
    m_billDiscNote->setObjectName(QStringLiteral("billDiscountNote"));
    m_billDiscNote->setProperty("note", true);
    col->addWidget(m_billDisc);
    col->addWidget(m_billDiscNote);
    return m_billDiscBox;
}

QWidget *PosScreen::_summary()
{
    auto *box = new QFrame();
    box->setObjectName(QStringLiteral("summary"));
    box->setStyleSheet(theme::sheet(QStringLiteral(
        "QFrame#summary { background: @navy; border-radius: 12px; }"
        "QFrame#summary QLabel { color: @onNavyMuted; background: transparent; font-size: 13.5px; }"
        "QFrame#summary QLabel[amount=\"true\"] { color: white; font-weight: 700; }"
        "QFrame#summary QLabel#sumPayableLabel { color: white; font-size: 15px; font-weight: 800; }"
        "QFrame#summary QLabel#sumPayable { color: white; font-size: 24px; font-weight: 800; }"
        "QFrame#summary QLabel#sumBalance[due=\"true\"] { color: @redOnNavy; }"
        "QFrame#summary QFrame#sumDivider { background: rgba(255,255,255,0.16); border: none;"
        " min-height: 1px; max-height: 1px; }")));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(7);
    auto addRow = [&](const QString &key, const QString &label) {
        auto *w = new QWidget(box);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        auto *l = new QLabel(label, w);
        l->setObjectName(key + QStringLiteral("Label"));
        auto *v = new QLabel(w);
        v->setObjectName(key);
        v->setProperty("amount", true);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(l, 1);
        row->addWidget(v);
        col->addWidget(w);
        m_sumRows.insert(key, w);
        m_sumValues.insert(key, v);
    };
    addRow(QStringLiteral("sumItems"), QStringLiteral("Items total"));
    addRow(QStringLiteral("sumItemDiscounts"), QStringLiteral("Item discounts"));
    addRow(QStringLiteral("sumBillDiscount"), QStringLiteral("Bill discount"));
    addRow(QStringLiteral("sumGst"), QStringLiteral("GST"));
    addRow(QStringLiteral("sumExchange"), QStringLiteral("Exchange"));
    auto *divider = new QFrame(box);
    divider->setObjectName(QStringLiteral("sumDivider"));
    col->addWidget(divider);
    addRow(QStringLiteral("sumPayable"), QStringLiteral("Payable"));
    addRow(QStringLiteral("sumPaid"), QStringLiteral("Paid"));
    addRow(QStringLiteral("sumBalance"), QStringLiteral("Balance due"));
    return box;
}

QWidget *PosScreen::_checkoutBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("checkoutBar"));
    bar->setStyleSheet(theme::sheet(
        QStringLiteral("QFrame#checkoutBar { background: white; border-top: 1px solid @border; }"
                       "QLabel { background: transparent; }"
                       "QLabel#checkoutCaption { color: @muted; font-size: 11px; font-weight: 800;"
                       " letter-spacing: 1px; }"
                       "QLabel#checkoutTotal { color: @navy; font-size: 24px; font-weight: 800; }"
                       "QLabel#checkoutCount { color: @muted; font-size: 12.5px; }"
                       "QPushButton#createBill { background: @navy; color: white; border: none;"
                       " border-radius: 10px; padding: 0px 26px; min-height: 50px; font-size: 16px;"
                       " font-weight: 800; }"
                       "QPushButton#createBill:focus { border: 2px solid @focus; }"
                       "QPushButton#createBill[empty=\"true\"] { background: @disabledMuted; }")));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 10, 14, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto *caption = new QLabel(QStringLiteral("TOTAL"), bar);
    caption->setObjectName(QStringLiteral("checkoutCaption"));
    m_checkoutTotal = new QLabel(bar);
    m_checkoutTotal->setObjectName(QStringLiteral("checkoutTotal"));
    m_checkoutCount = new QLabel(bar);
    m_checkoutCount->setObjectName(QStringLiteral("checkoutCount"));
    texts->addWidget(caption);
    texts->addWidget(m_checkoutTotal);
    texts->addWidget(m_checkoutCount);
    row->addLayout(texts, 1);
    m_saveSpinner = new Spinner(20, Qt::white);
    m_createBill = new Tap(QStringLiteral("Create Bill"), bar);
    m_createBill->setObjectName(QStringLiteral("createBill"));
    m_createBill->setCursor(Qt::PointingHandCursor);
    m_createBill->setIcon(icons::icon(QStringLiteral("receipt"), Qt::white));
    m_createBill->setIconSize(QSize(20, 20));
    m_createBill->setToolTip(QStringLiteral("Create the bill (Ctrl+Enter)"));
    {
        auto *inner = new QHBoxLayout(m_createBill);
        inner->setContentsMargins(14, 0, 0, 0);
        m_saveSpinner->setParent(m_createBill);
        inner->addWidget(m_saveSpinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
        inner->addStretch();
    }
    connect(m_createBill, &QPushButton::clicked, this, [this] { _save(); });
    row->addWidget(m_createBill);
    return bar;
}

// ---- Layout of the two columns ----

void PosScreen::_layoutColumns()
{
    const int wide = common::isWide(this) ? 1 : 0;
    if (wide == m_wide)
        return;
    m_wide = wide;
    // Take the parts out of wherever they are before placing them again.
    m_leftScroll->takeWidget();
    m_rightScroll->takeWidget();
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
    auto *side = static_cast<QVBoxLayout *>(m_side->layout());
    for (QWidget *w : {m_left, m_right, m_pinned})
        column->removeWidget(w);
    side->removeWidget(m_pinned);
    if (wide) {
        m_leftScroll->setWidget(m_left);
        m_rightScroll->setWidget(m_right);
        side->addWidget(m_pinned);
        m_side->show();
        m_column->setParent(this);
        m_column->hide();
        m_left->layout()->setContentsMargins(20, 16, 20, 20);
        m_right->layout()->setContentsMargins(18, 14, 18, 14);
        m_pinned->layout()->setContentsMargins(18, 10, 18, 12);
    } else {
        m_column->setParent(nullptr);
        column->addWidget(m_left);
        column->addWidget(m_right);
        column->addWidget(m_pinned);
        m_leftScroll->setWidget(m_column);
        m_side->hide();
        m_left->layout()->setContentsMargins(14, 12, 14, 0);
        m_right->layout()->setContentsMargins(14, 4, 14, 0);
        m_pinned->layout()->setContentsMargins(14, 8, 14, 16);
    }
    for (QWidget *w : {m_left, m_right, m_pinned})
        w->show();
    // Lines are laid out as one row on the desktop and as a small card on narrow windows.
    _rebuildLines();
    refresh();
}

void PosScreen::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_leftScroll)
        _layoutColumns();
}

void PosScreen::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    _layoutColumns();
    if (!m_started) {
        m_started = true;
        _focusSearch();
    }
}

// ---- Rebuilding parts ----

void PosScreen::_rebuildResults()
{
    // Old rows go at once from view and keyboard; deleted later, as one of them may be the row
    // whose click is being handled.
    for (QPushButton *row : m_resultRows)
        retire(row);
    m_resultRows.clear();
    int index = 0;
    for (const auto &entry : m_results) {
        if (!entry.is_object())
            continue;
        const json::object hit = entry.get_object();
        const bool phone = [&] {
            const json::value *id = json::at(hit, "imei_id");
            return id && !id->is_null();
        }();
        auto *row = new Tap(m_resultsCard);
        row->setObjectName(QStringLiteral("result_%1").arg(index++));
        row->setCursor(Qt::PointingHandCursor);
        row->setMinimumHeight(58);
        row->setStyleSheet(theme::sheet(QStringLiteral(
            "QPushButton { background: transparent; border: none; border-radius: 8px;"
            " text-align: left; padding: 0px; }"
            "QPushButton:hover { background: @hoverWash; }"
            "QPushButton:focus { background: @tintStrong; border: 2px solid @focus; }"
            "QLabel { background: transparent; }")));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 6, 12, 6);
        layout->setSpacing(12);
        layout->addWidget(
            ui::iconTile(phone ? QStringLiteral("smartphone") : QStringLiteral("accessory"),
                         phone ? phoneTone : accessoryTone, 38, 20, row));
        auto *texts = new QVBoxLayout();
        texts->setSpacing(1);
        auto *title = new QLabel(row);
        title->setObjectName(QStringLiteral("title"));
        title->setStyleSheet(QStringLiteral("font-weight: 700;"));
        title->setText(sales::lookupTitle(hit));
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        QString subtitle;
        if (phone) {
            QStringList parts;
            for (const char *k : {"imei1", "imei2"}) {
                const QString v = common::str(hit, k);
                if (!v.isEmpty())
                    parts << v;
            }
            subtitle = parts.join(QStringLiteral(" / "));
        } else {
            const json::value *qty = json::at(hit, "stock_qty");
            subtitle = QStringLiteral("In stock: ") +
                       (qty && !qty->is_null() ? json::text(*qty) : QStringLiteral("-"));
        }
        auto *sub = new QLabel(subtitle, row);
        sub->setObjectName(QStringLiteral("subtitle"));
        sub->setProperty("note", true);
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(title);
        texts->addWidget(sub);
        layout->addLayout(texts, 1);
        auto *price = new QLabel(common::money(common::numOf(json::at(hit, "sale_price"))), row);
        price->setObjectName(QStringLiteral("price"));
        price->setStyleSheet(theme::sheet(QStringLiteral("font-weight: 800; color: @navy;")));
        price->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(price);
        connect(row, &QPushButton::clicked, this, [this, hit] { _add(hit); });
        m_resultsLayout->addWidget(row);
        row->show();
        m_resultRows << row;
    }
    m_resultsCard->setVisible(!m_resultRows.isEmpty());
    // Up and Down walk the results; Up from the first goes back to the search box.
    for (qsizetype i = 0; i < m_resultRows.size(); ++i) {
        struct Walk final : QObject {
            std::function<void(int)> go;
            Walk(QObject *p, std::function<void(int)> f) : QObject(p), go(std::move(f)) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() != QEvent::KeyPress)
                    return false;
                const int key = static_cast<QKeyEvent *>(e)->key();
                if (key == Qt::Key_Down || key == Qt::Key_Up) {
                    go(key == Qt::Key_Down ? 1 : -1);
                    return true;
                }
                return false;
            }
        };
        m_resultRows[i]->installEventFilter(new Walk(m_resultRows[i], [this, i](int step) {
            const qsizetype next = i + step;
            if (next < 0)
                m_searchEdit->setFocus();
            else if (next < m_resultRows.size())
                m_resultRows[next]->setFocus();
        }));
    }
    _fixTabOrder();
}

void PosScreen::_rebuildLines()
{
    for (auto &view : m_lineViews)
        retire(view.card);
    m_lineViews.clear();
    const bool wide = m_wide == 1;
    for (qsizetype i = 0; i < m_bill.lines.size(); ++i) {
        const sales::Line &line = m_bill.lines[i];
        const bool phone = line.phone();
        LineView v;
        v.card = panel(m_left, QStringLiteral("line_%1").arg(i));

        auto *tile =
            ui::iconTile(phone ? QStringLiteral("smartphone") : QStringLiteral("accessory"),
                         phone ? phoneTone : accessoryTone, 38, 20, v.card);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(3);
        auto *title = new QLabel(sales::lookupTitle(line.item), v.card);
        title->setObjectName(QStringLiteral("title"));
        title->setWordWrap(true);
        title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14.5px;"));
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 6);
        texts->addWidget(title);
        if (phone) {
            auto *chip =
                new QLabel(QStringLiteral("IMEI ") + common::str(line.item, "imei1"), v.card);
            chip->setObjectName(QStringLiteral("imeiChip"));
            chip->setStyleSheet(theme::sheet(QStringLiteral(
                "background: @tint; color: @brand; border-radius: 5px; padding: 2px 7px;"
                " font-size: 11.5px; font-weight: 700;")));
            texts->addWidget(chip, 0, Qt::AlignLeft);
        }

        v.net = new QLabel(v.card);
        v.net->setObjectName(QStringLiteral("net"));
        v.net->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v.net->setStyleSheet(
            theme::sheet(QStringLiteral("font-size: 16px; font-weight: 800; color: @navy;")));
        v.remove = new QPushButton(v.card);
        v.remove->setObjectName(QStringLiteral("removeLine"));
        v.remove->setProperty("iconButton", true);
        v.remove->setToolTip(QStringLiteral("Remove from the bill"));
        v.remove->setCursor(Qt::PointingHandCursor);
        v.remove->setIcon(icons::icon(QStringLiteral("close"), QColor(theme::muted)));
        connect(v.remove, &QPushButton::clicked, this, [this, i] { _removeLine(int(i)); });

        v.rate = fieldBox(QStringLiteral("Rate"), QString(), QStringLiteral("rate"), v.card);
        v.rate->setPrefix(QStringLiteral("₹"));
        v.rate->lineEdit()->setText(line.rate);
        v.rate->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(v.rate->lineEdit(), &QLineEdit::textChanged, this, [this, i](const QString &t) {
            if (i < m_bill.lines.size()) {
                m_bill.lines[i].rate = t;
                refresh();
            }
        });
        v.discount =
            fieldBox(QStringLiteral("Discount ₹"), QString(), QStringLiteral("discount"), v.card);
        v.discount->lineEdit()->setText(line.discount);
        v.discount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        v.unit = _unitToggle(line.percent, nullptr);
        v.discount->setSuffix(v.unit);
        connect(v.unit, &QPushButton::clicked, this, [this, i] {
            if (i < m_bill.lines.size()) {
                m_bill.lines[i].percent = !m_bill.lines[i].percent;
                refresh();
            }
        });
        connect(v.discount->lineEdit(), &QLineEdit::textChanged, this, [this, i](const QString &t) {
            if (i < m_bill.lines.size()) {
                m_bill.lines[i].discount = t;
                refresh();
            }
        });

        // The quantity stepper of an accessory; a phone is always one unit.
        QWidget *qtyColumn = new QWidget(v.card);
        qtyColumn->setFixedWidth(104);
        if (!phone) {
            auto *qcol = new QVBoxLayout(qtyColumn);
            qcol->setContentsMargins(0, 0, 0, 0);
            qcol->setSpacing(4);
            auto *ql = new QLabel(QStringLiteral("Qty"), qtyColumn);
            ql->setProperty("fieldLabel", true);
            auto *stepper = new QFrame(qtyColumn);
            stepper->setObjectName(QStringLiteral("stepper"));
            stepper->setStyleSheet(theme::sheet(
                QStringLiteral("QFrame#stepper { background: @page; border: 1px solid @border;"
                               " border-radius: 8px; }"
                               "QLabel { background: transparent; border: none; font-weight: 800;"
                               " font-size: 15px; }")));
            auto *srow = new QHBoxLayout(stepper);
            srow->setContentsMargins(2, 3, 2, 3);
            srow->setSpacing(0);
            v.minus = new QPushButton(stepper);
            v.minus->setObjectName(QStringLiteral("qtyMinus"));
            v.minus->setProperty("iconButton", true);
            v.minus->setCursor(Qt::PointingHandCursor);
            v.minus->setToolTip(QStringLiteral("One less"));
            v.plus = new QPushButton(stepper);
            v.plus->setObjectName(QStringLiteral("qtyPlus"));
            v.plus->setProperty("iconButton", true);
            v.plus->setCursor(Qt::PointingHandCursor);
            v.plus->setToolTip(QStringLiteral("One more"));
            v.plus->setIcon(icons::icon(QStringLiteral("plus"), QColor(theme::brand)));
            v.qty = new QLabel(stepper);
            v.qty->setObjectName(QStringLiteral("qty"));
            v.qty->setAlignment(Qt::AlignCenter);
            v.qty->setMinimumWidth(30);
            connect(v.minus, &QPushButton::clicked, this, [this, i] { _step(int(i), -1); });
            connect(v.plus, &QPushButton::clicked, this, [this, i] { _step(int(i), +1); });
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
            row->setSpacing(12);
            row->addWidget(tile, 0, Qt::AlignVCenter);
            row->addLayout(texts, 1);
            v.rate->setFixedWidth(132);
            v.discount->setFixedWidth(150);
            row->addWidget(v.rate, 0, Qt::AlignBottom);
            row->addWidget(v.discount, 0, Qt::AlignBottom);
            row->addWidget(qtyColumn, 0, Qt::AlignBottom);
            v.net->setMinimumWidth(112);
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
            if (phone)
                qtyColumn->hide();
            else
                inputs->addWidget(qtyColumn, 0, Qt::AlignBottom);
            col->addLayout(inputs);
        }
        m_linesLayout->addWidget(v.card);
        v.card->show();
        m_lineViews.push_back(v);
    }
    _fixTabOrder();
}

void PosScreen::_rebuildPays()
{
    for (auto &view : m_payViews) {
        retire(view.row);
        retire(view.divider);
    }
    m_payViews.clear();
    for (qsizetype r = 0; r < m_bill.pays.size(); ++r) {
        PayView v;
        if (r > 0) {
            v.divider = new QFrame();
            v.divider->setProperty("divider", true);
            m_paysLayout->addWidget(v.divider);
        }
        v.row = new QWidget();
        v.row->setObjectName(QStringLiteral("pay_%1").arg(r));
        auto *col = new QVBoxLayout(v.row);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(6);
        v.modes = new ModeChips(
            m_bill.pays[r].mode,
            [this, r](const QString &key) {
                if (r < m_bill.pays.size()) {
                    m_bill.pays[r].mode = key;
                    refresh();
                }
            },
            v.row);
        col->addWidget(v.modes);
        auto *inputs = new QHBoxLayout();
        inputs->setSpacing(10);
        v.amount = fieldBox(QStringLiteral("Amount"), QString(), QStringLiteral("amount"), v.row);
        v.amount->setPrefix(QStringLiteral("₹"));
        v.amount->lineEdit()->setText(m_bill.pays[r].amount);
        v.amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(v.amount->lineEdit(), &QLineEdit::textChanged, this, [this, r](const QString &t) {
            if (r < m_bill.pays.size()) {
                m_bill.pays[r].amount = t;
                refresh();
            }
        });
        v.reference =
            fieldBox(QStringLiteral("Ref / UTR"), QString(), QStringLiteral("reference"), v.row);
        v.reference->lineEdit()->setText(m_bill.pays[r].reference);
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
            if (m_bill.pays.size() > 1 && r < m_bill.pays.size()) {
                m_bill.pays.removeAt(r);
                _rebuildPays();
                refresh();
                m_payFull->setFocus();
            }
        });
        auto *rcol = new QVBoxLayout();
        rcol->addStretch(1);
        rcol->addWidget(v.remove);
        rcol->addSpacing(6);
        inputs->addLayout(rcol);
        v.remove->setVisible(m_bill.pays.size() > 1);
        col->addLayout(inputs);
        m_paysLayout->addWidget(v.row);
        v.row->show();
        m_payViews.push_back(v);
    }
    _fixTabOrder();
}

void PosScreen::_fixTabOrder()
{
    QList<QWidget *> order;
    order << m_searchEdit << m_scanButton;
    for (QPushButton *row : m_resultRows)
        order << row;
    for (const auto &v : m_lineViews) {
        // The remove button sits at the end of a desktop row, at the top of a narrow card.
        if (m_wide != 1)
            order << v.remove;
        order << v.rate->lineEdit() << v.discount->lineEdit() << v.unit;
        if (v.minus)
            order << v.minus << v.plus;
        if (m_wide == 1)
            order << v.remove;
    }
    order << m_pickButton << m_mobile->lineEdit() << m_name->lineEdit() << m_address->lineEdit()
          << m_state->combo() << m_gstin->lineEdit() << m_exchangeSwitch;
    order << m_brand->combo() << m_exModel->lineEdit() << m_exImei->lineEdit() << m_exScan
          << m_exValue->lineEdit() << m_toStock;
    for (const auto &v : m_payViews)
        order << v.modes << v.amount->lineEdit() << v.reference->lineEdit() << v.remove;
    order << m_split << m_payFull << m_billDisc->lineEdit() << m_billDiscToggle << m_taxSwitch
          << m_createBill;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void PosScreen::refresh()
{
    // Lines.
    for (qsizetype i = 0; i < qsizetype(m_lineViews.size()) && i < m_bill.lines.size(); ++i) {
        const sales::Line &line = m_bill.lines[i];
        LineView &v = m_lineViews[size_t(i)];
        v.net->setText(common::money(line.net()));
        v.discount->setLabel(line.percent ? QStringLiteral("Discount %")
                                          : QStringLiteral("Discount ₹"));
        v.unit->setText(line.percent ? QStringLiteral("%") : QStringLiteral("₹"));
        QString discErr = m_errors.value(lineKey(int(i), "discount"));
        if (discErr.isEmpty())
            discErr = m_errors.value(lineKey(int(i), "discount_percent"));
        v.discount->setError(discErr);
        v.rate->setError(m_errors.value(lineKey(int(i), "rate")));
        if (v.qty) {
            const qint64 q = line.stepQty();
            v.qty->setText(QString::number(q));
            v.minus->setEnabled(q > 1);
            v.minus->setIcon(
                icons::icon(QStringLiteral("minus"),
                            q > 1 ? QColor(theme::brand) : QColor(theme::disabledSoft)));
        }
    }
    const bool hasLines = !m_bill.lines.isEmpty();
    m_emptyCart->setVisible(!hasLines);
    m_itemsBadge->setVisible(hasLines);
    m_itemsBadge->setText(QString::number(m_bill.itemCount()));
    m_billDiscBox->setVisible(hasLines);

    // Customer and exchange errors.
    m_mobile->setError(m_errors.value(QStringLiteral("customer.mobile")));
    m_name->setError(m_errors.value(QStringLiteral("customer.name")));
    m_address->setError(m_errors.value(QStringLiteral("customer.address")));
    m_gstin->setError(m_errors.value(QStringLiteral("customer.gstin")));
    m_state->setError(m_errors.value(QStringLiteral("customer.state_code")));
    m_brand->setError(m_errors.value(QStringLiteral("exchange.brand_id")));
    m_exModel->setError(m_errors.value(QStringLiteral("exchange.model")));
    m_exImei->setError(m_errors.value(QStringLiteral("exchange.imei1")));
    m_exValue->setError(m_errors.value(QStringLiteral("exchange.value")));

    // Payments.
    for (qsizetype r = 0; r < qsizetype(m_payViews.size()) && r < m_bill.pays.size(); ++r) {
        PayView &v = m_payViews[size_t(r)];
        v.modes->show(m_bill.pays[r].mode);
        v.amount->setError(m_errors.value(QStringLiteral("payments.%1.amount").arg(r)));
        v.remove->setVisible(m_bill.pays.size() > 1);
    }

    // Bill discount.
    m_billDisc->setLabel(m_bill.billPercent ? QStringLiteral("Bill discount %")
                                            : QStringLiteral("Bill discount ₹"));
    m_billDiscToggle->setText(m_bill.billPercent ? QStringLiteral("%") : QStringLiteral("₹"));
    const double billDisc = m_bill.billDiscAmount();
    m_billDiscNote->setText(billDisc > 0 ? QStringLiteral("Saves ") + common::money(billDisc) +
                                               QStringLiteral(" · shared across items before GST")
                                         : QStringLiteral("Discount on the whole bill"));
    QString billErr = m_errors.value(QStringLiteral("bill_discount"));
    if (billErr.isEmpty())
        billErr = m_errors.value(QStringLiteral("bill_discount_percent"));
    m_billDisc->setError(billErr);

    // Summary.
    const double payable = m_bill.payable();
    const double paid = m_bill.paidTotal();
    const double itemDisc = m_bill.itemDiscounts();
    const double tax = m_bill.extraTax();
    auto setRow = [&](const char *key, bool shown, const QString &text) {
        m_sumRows.value(QLatin1String(key))->setVisible(shown);
        m_sumValues.value(QLatin1String(key))->setText(text);
    };
    setRow("sumItems", true, common::money(m_bill.subtotal()));
    bool anyLineDisc = false;
    for (const auto &line : m_bill.lines)
        anyLineDisc = anyLineDisc || line.discAmount() > 0;
    setRow("sumItemDiscounts", anyLineDisc,
           QStringLiteral("- ") + common::money(itemDisc) + QStringLiteral(" (incl.)"));
    setRow("sumBillDiscount", billDisc > 0, QStringLiteral("- ") + common::money(billDisc));
    setRow("sumGst", tax > 0, QStringLiteral("+ ") + common::money(tax));
    setRow("sumExchange", m_bill.exchangeOn,
           QStringLiteral("- ") + common::money(m_bill.exchange()));
    setRow("sumPayable", true, common::money(payable));
    setRow("sumPaid", true, common::money(paid));
    const double balance = std::max(0.0, payable - paid);
    setRow("sumBalance", true, common::money(balance));
    QLabel *bal = m_sumValues.value(QStringLiteral("sumBalance"));
    if (bal->property("due").toBool() != (balance > 0)) {
        bal->setProperty("due", balance > 0);
        repolish(bal);
    }

    // Errors panel: every message, also of keys no input shows.
    QStringList messages;
    for (auto it = m_errors.cbegin(); it != m_errors.cend(); ++it) {
        if (!it.value().isEmpty())
            messages << it.value();
    }
    m_errorText->setText(messages.join(u'\n'));
    m_errorPanel->setVisible(!messages.isEmpty());

    // Checkout bar.
    m_checkoutTotal->setText(common::money(payable));
    const qsizetype n = m_bill.lines.size();
    m_checkoutCount->setText(QString::number(n) +
                             (n == 1 ? QStringLiteral(" item") : QStringLiteral(" items")));
    if (m_createBill->property("empty").toBool() != !hasLines) {
        m_createBill->setProperty("empty", !hasLines);
        repolish(m_createBill);
    }
    m_createBill->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Create Bill"));
    m_createBill->setIcon(m_saving ? QIcon() : icons::icon(QStringLiteral("receipt"), Qt::white));
    m_saveSpinner->setRunning(m_saving);
    m_searchSpinner->setRunning(m_searching);

    m_dateChip->setText(common::niceDate(common::ymd(m_bill.invoiceDate)));
    m_dateChip->setIcon(icons::icon(QStringLiteral("calendar"), common::isWide(this)
                                                                    ? QColor(theme::brand)
                                                                    : QColor(Qt::white)));
    m_dateChip->setStyleSheet(theme::sheet(
        common::isWide(this)
            ? QStringLiteral(
                  "QPushButton { background: white; color: @navy; border: 1px solid"
                  " @borderWide; border-radius: 8px; padding: 6px 12px; font-weight: 700; }"
                  "QPushButton:focus { border: 2px solid @focus; }")
            : QStringLiteral("QPushButton { background: rgba(255,255,255,0.14); color: white;"
                             " border: none; border-radius: 8px; padding: 6px 12px;"
                             " font-weight: 700; }"
                             "QPushButton:focus { border: 2px solid @focus; }")));
}

void PosScreen::_focusSearch()
{
    m_searchEdit->setFocus(Qt::OtherFocusReason);
}

// ---- Search ----

void PosScreen::_lookup(const QString &text)
{
    m_searchTimer.stop();
    const QString query = text.trimmed();
    if (query.size() < 2) {
        // A reply still on its way belongs to text that is gone: forget it.
        ++m_lookupSeq;
        m_lastQuery.clear();
        m_searching = false;
        if (!m_results.empty()) {
            m_results.clear();
            _rebuildResults();
        }
        refresh();
        return;
    }
    m_pendingQuery = query;
    m_searchTimer.start(debounceMs);
}

void PosScreen::_onSearchEnter()
{
    const QString query = m_searchEdit->text().trimmed();
    if (query.size() < 2)
        return;
    // A barcode reader types the code and Enter at once: search now, without the pause.
    if (m_searchTimer.isActive() || query != m_lastQuery) {
        m_searchTimer.stop();
        _runLookup(query);
        return;
    }
    if (m_searching)
        return;
    json::array hits;
    for (const auto &e : m_results)
        if (e.is_object())
            hits.push_back(e);
    if (hits.size() == 1)
        _add(hits.front().get_object());
    else if (!m_resultRows.isEmpty())
        m_resultRows.first()->setFocus();
}

QCoro::Task<void> PosScreen::_runLookup(QString query)
{
    QPointer<PosScreen> self = this;
    const quint64 seq = ++m_lookupSeq;
    m_lastQuery = query;
    m_searching = true;
    refresh();
    json::value reply;
    std::exception_ptr failure;
    json::object params;
    params["q"] = json::js(query);
    try {
        reply = co_await Api::get(QStringLiteral("/lookup"), std::move(params));
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the latest query may change the results: an older reply that arrives late would
    // show, or even add, an item for text the user has already replaced.
    if (!self || seq != self->m_lookupSeq)
        co_return;
    m_searching = false;
    if (failure) {
        common::showError(this, failure);
        refresh();
        co_return;
    }
    m_results = sales::lookupHits(reply);
    _rebuildResults();
    refresh();
    if (m_results.size() == 1 && m_results.front().is_object()) {
        const json::object &hit = m_results.front().get_object();
        if (common::str(hit, "imei1") == query || common::str(hit, "barcode") == query)
            _add(json::object(hit));
    }
}

QCoro::Task<void> PosScreen::_scanSearch()
{
    QPointer<PosScreen> self = this;
    std::optional<QString> code = co_await scan::scanCode(this, false);
    if (!self || !code)
        co_return;
    m_searchEdit->setText(*code);
    _focusSearch();
}

QCoro::Task<void> PosScreen::_scanExchangeImei()
{
    QPointer<PosScreen> self = this;
    std::optional<QString> code = co_await scan::scanCode(this, true);
    if (!self || !code)
        co_return;
    m_exImei->lineEdit()->setText(*code);
}

// ---- Bill edits ----

void PosScreen::_add(const json::object &hit)
{
    if (m_bill.duplicatePhone(hit) >= 0) {
        common::toast(this, QStringLiteral("This phone is already in the bill"));
        _focusSearch();
        m_searchEdit->selectAll();
        return;
    }
    const int target = m_bill.mergeTarget(hit);
    if (target >= 0) {
        sales::Line &line = m_bill.lines[target];
        line.quantity = QString::number(sales::readInt(line.quantity).value_or(0) + 1);
    } else {
        m_bill.lines.append(sales::Line(hit));
        _rebuildLines();
    }
    m_results.clear();
    _rebuildResults();
    m_searchEdit->clear();
    refresh();
    _focusSearch();
    if (target < 0 && !m_lineViews.empty())
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<PosScreen>(this)] {
                if (self && !self->m_lineViews.empty())
                    self->m_leftScroll->ensureWidgetVisible(self->m_lineViews.back().card);
            },
            Qt::QueuedConnection);
}

void PosScreen::_removeLine(int index)
{
    if (index < 0 || index >= m_bill.lines.size())
        return;
    m_bill.lines.removeAt(index);
    // Field errors name lines by position; after a removal they would point at the wrong line.
    for (auto it = m_errors.begin(); it != m_errors.end();) {
        if (it.key().startsWith(QLatin1String("items.")))
            it = m_errors.erase(it);
        else
            ++it;
    }
    _rebuildLines();
    refresh();
    _focusSearch();
}

void PosScreen::_step(int index, int delta)
{
    if (index < 0 || index >= m_bill.lines.size())
        return;
    sales::Line &line = m_bill.lines[index];
    const qint64 q = line.stepQty();
    if (delta < 0 && q <= 1)
        return;
    line.quantity = QString::number(q + delta);
    refresh();
}

void PosScreen::_payFull()
{
    m_bill.payFull();
    if (!m_payViews.empty()) {
        QLineEdit *edit = m_payViews.back().amount->lineEdit();
        const QSignalBlocker block(edit);
        edit->setText(m_bill.pays.last().amount);
    }
    refresh();
}

QCoro::Task<void> PosScreen::_pickDate()
{
    QPointer<PosScreen> self = this;
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("datePicker"));
    dialog->setWindowTitle(QStringLiteral("Invoice date"));
    auto *col = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDateRange(QDate(2020, 1, 1), QDate::currentDate());
    calendar->setSelectedDate(m_bill.invoiceDate);
    calendar->setGridVisible(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    col->addWidget(calendar);
    col->addWidget(buttons);
    dialogs::acceptWith(dialog, buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    std::function<QDate()> read = [calendar] { return calendar->selectedDate(); };
    auto picked = dialogs::open(dialog, read);
    const std::optional<QDate> date = co_await picked;
    if (!self || !date || !date->isValid())
        co_return;
    m_bill.invoiceDate = *date;
    refresh();
}

QCoro::Task<void> PosScreen::_pickCustomer()
{
    QPointer<PosScreen> self = this;
    const json::value picked =
        co_await products::go2(this, new PartiesScreen(QStringLiteral("customers"), true));
    if (!self || !picked.is_object())
        co_return;
    const json::object &party = picked.get_object();
    m_name->lineEdit()->setText(common::str(party, "name"));
    m_mobile->lineEdit()->setText(common::str(party, "mobile"));
    m_gstin->lineEdit()->setText(common::str(party, "gstin"));
    m_address->lineEdit()->setText(common::str(party, "address"));
    const QString code = common::str(party, "state_code");
    if (!code.isEmpty()) {
        m_bill.customerState = code;
        m_state->setValue(json::js(code));
    }
    refresh();
}

// ---- Saving ----

QCoro::Task<void> PosScreen::_save()
{
    // A double click or a held Enter must not post the bill twice.
    if (m_saving || m_saved || m_runner->isRunning())
        co_return;
    m_errors.clear();
    refresh();
    if (m_bill.lines.isEmpty()) {
        common::toast(this, QStringLiteral("Add at least one item"));
        co_return;
    }
    // "1,500" is no number: saving it as 0 would bill the wrong amount; a payment below 0
    // would pass the check against the bill and then be left out of it.
    const QMap<QString, QString> unreadable = m_bill.amountErrors();
    if (!unreadable.isEmpty()) {
        m_errors = unreadable;
        refresh();
        common::toast(this, unreadable.values().contains(kNotANumber)
                                ? QStringLiteral("Enter amounts as plain numbers, without commas")
                                : QStringLiteral("Payments cannot be below 0"));
        co_return;
    }
    const double paid = m_bill.paidTotal();
    const double payable = m_bill.payable();
    if (paid > payable) {
        common::toast(this, QStringLiteral("Payments (") + common::money(paid) +
                                QStringLiteral(") exceed the bill (") + common::money(payable) +
                                QStringLiteral(")"));
        co_return;
    }
    const json::object body = m_bill.request(&m_sentPayRows);
    QPointer<PosScreen> self = this;
    // Payments go out without the empty rows: the server's "payments.N" are the rows sent.
    m_runner->setSentRows(QStringLiteral("payments"), m_sentPayRows);
    auto save = m_runner->post(QStringLiteral("/sales"), body);
    const std::optional<json::value> reply = co_await save;
    if (!self || !reply)
        co_return;
    // Saved, whatever the reply holds: the screen must not stay open for a second bill.
    m_saved = true;
    const json::value &record = json::unwrap(*reply);
    const json::value *id = json::at(record, "id");
    nav::Navigator *navigator = nav::Navigator::of(this);
    if (id && !id->is_null() && navigator) {
        navigator->replace(this, new InvoiceScreen(*id, true));
        co_return;
    }
    common::toast(this, QStringLiteral("Bill saved"));
    nav::close(this);
}
