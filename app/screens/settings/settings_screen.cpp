/*
 * The shop settings screen, a stack of three views (loading, error and form) that showView picks
 * from m_loading and m_loadError. The first show starts _load, which fetches the settings, stores
 * them through Shop::set, fills in the device's payment copy and then fills the fields with _fill.
 * _save collects the fields through _parts and sends them, with any picked logo, through the
 * Form's runner. It then rebuilds the shop record with savedRecord, keeps the payment details on
 * the device and refills the form. The logo state (m_picked, m_removed and m_logoUrl) lives here,
 * and refreshHeader pushes it to the header after each change.
 */
#include "screens/settings/settings_screen.h"

#include "base/format.h"
#include "components/app_loader.h"
#include "components/drop.h"
#include "components/error_view.h"
#include "components/field.h"
#include "components/form.h"
#include "components/form_card.h"
#include "components/form_page.h"
#include "components/icons.h"
#include "components/save_bar.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "invoice/invoice_pdf.h"
#include "kit/lookup_drops.h"
#include "net/api.h"
#include "screens/settings/settings_header.h"
#include "screens/support/links.h"
#include "session/shop.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The same path serves the GET in _load and the multipart save.
const QString kPath = QStringLiteral("/settings");
// The part name of the logo file, also used as the form place to which errors about that part are
// routed.
const QString kLogoPart = QStringLiteral("logo");
// The terms printed under every bill: a few lines of them.
constexpr int kTermsLimit = 1000;
// Given to the form's runner as the message for a save whose outcome it cannot tell.
const QString kSettingsMaybeSaved =
    QStringLiteral("No answer from the server. The settings may have been saved: open Shop "
                   "Settings again to check before saving again.");

// The 1:2 stretches put the child above the vertical centre.
QWidget *centredIn(QWidget *child)
{
    auto *holder = new QWidget();
    auto *column = new QVBoxLayout(holder);
    column->addStretch(1);
    column->addWidget(child, 0, Qt::AlignCenter);
    column->addStretch(2);
    return holder;
}

} // namespace

SettingsScreen::SettingsScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new VAppBar(QStringLiteral("Shop Settings"), {}, this));

    m_views = new QStackedWidget(this);
    m_views->setObjectName(QStringLiteral("settingsViews"));
    m_loadingView = centredIn(new AppLoader(130));
    m_loadingView->setObjectName(QStringLiteral("loadingView"));
    m_errorView = new QWidget();
    m_errorView->setObjectName(QStringLiteral("errorView"));
    // The error view starts with an empty layout; showView puts an ErrorView in it.
    new QVBoxLayout(m_errorView);
    m_views->addWidget(m_loadingView);
    m_views->addWidget(m_errorView);
    // buildForm also sets m_page, which showView switches to.
    m_views->addWidget(buildForm());
    outer->addWidget(m_views, 1);

    showView();
}

// Fields are keyed by the same names as their parts, which _parts and _fill depend on.
Field *SettingsScreen::addField(const QString &key, const QString &label, int lines)
{
    auto *f = new Field(label, lines);
    f->setName(key);
    m_fields.insert(key, f);
    return m_form->add(key, f);
}

// The label is handed back through text. The row starts hidden, and refreshNotes decides when it
// shows.
QWidget *SettingsScreen::note(const QString &name, const QString &icon, QRgb colour, QLabel **text)
{
    auto *row = new QWidget();
    row->setObjectName(name + QStringLiteral("Row"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 0, 0, 6);
    layout->setSpacing(6);
    layout->addWidget(ui::iconLabel(icon, 16, QColor(colour), row), 0, Qt::AlignTop);
    *text = ui::label(QString(), theme::Text::DetailStrong, QColor(colour), row);
    (*text)->setObjectName(name);
    (*text)->setWordWrap(true);
    (*text)->setTextFormat(Qt::PlainText);
    layout->addWidget(*text, 1);
    row->hide();
    return row;
}

QWidget *SettingsScreen::buildForm()
{
    m_page = new FormPage();
    m_page->setObjectName(QStringLiteral("settingsPage"));
    m_form = new Form(this);
    m_form->runner()->setUnknownOutcome(kSettingsMaybeSaved);

    m_header = m_page->add(new SettingsHeader());
    connect(m_header, &SettingsHeader::pickRequested, this, [this] { _pickLogo(); });
    connect(m_header, &SettingsHeader::removeRequested, this, [this] { _removeLogo(); });
    // The QPointer keeps the error callback from reaching a header that has already been
    // destroyed.
    QPointer<SettingsHeader> header = m_header;
    m_form->addPlace({kLogoPart}, [header](const QString &m) {
        if (header)
            header->setError(m);
    });
    // Reports true while a new logo is picked or a removal is pending, that is, while the logo
    // differs from what was loaded.
    m_form->addEntry(QStringLiteral("Logo"), [this] { return m_picked || m_removed; });

    // Business.
    Field *shopName = addField(QStringLiteral("shop_name"), QStringLiteral("Shop name"));
    shopName->setRequired(true)->setIcon(QStringLiteral("storefront"));
    // The header name follows the typed shop name on every keystroke.
    connect(shopName, &Field::textChanged, this,
            [this](const QString &t) { m_header->setShopName(t); });
    Field *ownerName = addField(QStringLiteral("owner_name"), QStringLiteral("Owner name"));
    ownerName->setRequired(true)->setIcon(QStringLiteral("person"))->setKind(Field::Kind::Name);
    Field *gstin = addField(QStringLiteral("gstin"), QStringLiteral("GSTIN (must match state)"));
    gstin->setIcon(QStringLiteral("shield"))
        ->setRule(inputs::Rule::Gstin)
        ->setMaxLength(inputs::gstinLength);
    m_page->add(new FormCard(QStringLiteral("storefront"), QStringLiteral("Business"), {},
                             {shopName, ownerName, gstin}));

    // Address.
    Field *address = addField(QStringLiteral("address"), QStringLiteral("Address"), 2);
    address->setRequired(true)->setKind(Field::Kind::Multiline);
    address->setMaxLength(Field::addressLimit);
    Field *city = addField(QStringLiteral("city"), QStringLiteral("City"));
    city->setRequired(true);
    Field *pincode = addField(QStringLiteral("pincode"), QStringLiteral("Pincode"));
    pincode->setKind(Field::Kind::Number)->setDigitsOnly(6);
    pincode->setMaxLength(6);
    auto *halves = new QWidget();
    auto *halvesRow = new QHBoxLayout(halves);
    halvesRow->setContentsMargins(0, 0, 0, 0);
    halvesRow->setSpacing(10);
    halvesRow->addWidget(city, 1);
    halvesRow->addWidget(pincode, 1);
    // The selection callback stores the code in m_stateCode; _parts reads that value, not the
    // drop.
    m_state = common::stateDrop(
        QString(), [this](const QString &code) { m_stateCode = code; }, QString(),
        QStringLiteral("State *"));
    m_state->setObjectName(QStringLiteral("stateDrop"));
    // Registered in the form under the same name as its part.
    m_form->add(QStringLiteral("state_code"), m_state);
    m_page->add(new FormCard(QStringLiteral("map"), QStringLiteral("Address"), {},
                             {address, halves, m_state}));

    // Contact.
    Field *alt = addField(QStringLiteral("alt_mobile"), QStringLiteral("Alternate mobile"));
    alt->setKind(Field::Kind::Phone)->setMaxLength(10);
    alt->setIcon(QStringLiteral("phone"));
    Field *email = addField(QStringLiteral("email"), QStringLiteral("Email"));
    email->setKind(Field::Kind::Email)->setIcon(QStringLiteral("mail"));
    m_page->add(new FormCard(QStringLiteral("phone"), QStringLiteral("Contact"), {}, {alt, email}));

    // Payment details.
    Field *upi =
        addField(QStringLiteral("upi_id"), QStringLiteral("UPI ID (e.g. saimobiles@okhdfcbank)"));
    upi->setIcon(QStringLiteral("upi"));
    m_upiNoteRow =
        note(QStringLiteral("upiNote"), QStringLiteral("check_circle"), theme::green, &m_upiNote);
    // This text never changes; refreshNotes only toggles the row's visibility.
    m_upiNote->setText(QStringLiteral("A scan-to-pay QR will print on bills with a balance due"));
    Field *bank = addField(QStringLiteral("bank_details"),
                           QStringLiteral("Bank details (account, IFSC, bank)"), 3);
    bank->setKind(Field::Kind::Multiline)->setMaxLength(300);
    m_page->add(new FormCard(QStringLiteral("bank"), QStringLiteral("Payment details"),
                             QStringLiteral("Printed on invoices so customers can pay the balance"),
                             {upi, m_upiNoteRow, bank}));

    // Invoice.
    Field *prefix =
        addField(QStringLiteral("invoice_prefix"), QStringLiteral("Invoice prefix (e.g. INV)"));
    prefix->setMaxLength(8)->setIcon(QStringLiteral("tag"));
    m_prefixRow = note(QStringLiteral("prefixPreview"), QStringLiteral("visibility"), theme::slate,
                       &m_prefixPreview);
    Field *terms =
        addField(QStringLiteral("invoice_terms"), QStringLiteral("Terms & conditions"), 4);
    terms->setKind(Field::Kind::Multiline)->setMaxLength(kTermsLimit);
    m_page->add(new FormCard(QStringLiteral("receipt"), QStringLiteral("Invoice"),
                             QStringLiteral("Printed on every bill"),
                             {prefix, m_prefixRow, terms}));
    // Both notes are refreshed whenever either field changes.
    connect(upi, &Field::textChanged, this, [this] { refreshNotes(); });
    connect(prefix, &Field::textChanged, this, [this] { refreshNotes(); });

    auto *deleteAccount = new Tap(QStringLiteral("Delete account"));
    deleteAccount->setObjectName(QStringLiteral("deleteAccountButton"));
    deleteAccount->setIcon(icons::icon(QStringLiteral("delete"), QColor(theme::red)));
    deleteAccount->setCursor(Qt::PointingHandCursor);
    theme::text(deleteAccount, theme::Text::BodyStrong);
    theme::mark(deleteAccount, "link", QStringLiteral("danger"));
    // The delete and save lambdas both hold this guard, so they do nothing once the screen is
    // gone.
    QPointer<SettingsScreen> self = this;
    connect(deleteAccount, &QPushButton::clicked, this, [self] {
        if (self)
            support::requestAccountDeletion(self);
    });
    m_deleteAccount = deleteAccount;
    m_page->addSpacing(4);
    m_page->column()->addWidget(deleteAccount, 0, Qt::AlignHCenter);
    m_page->addSpacing(8);

    m_saveBar = m_page->setSaveBar(
        new SaveBar(QStringLiteral("Save settings"), QStringLiteral("check"), false, [self] {
            if (self)
                self->_save();
        }));
    m_saveBar->setObjectName(QStringLiteral("saveBar"));
    m_form->setSaveBar(m_saveBar);
    // The header and notes get their initial state before any data is loaded.
    refreshHeader();
    refreshNotes();
    return m_page;
}

bool SettingsScreen::busy() const
{
    return m_form->isBusy();
}

QString SettingsScreen::shownView() const
{
    QWidget *current = m_views->currentWidget();
    // Any widget other than the two fixed views counts as the form.
    if (current == m_loadingView)
        return QStringLiteral("loading");
    if (current == m_errorView)
        return QStringLiteral("error");
    return QStringLiteral("form");
}

void SettingsScreen::showView()
{
    // Loading takes precedence over an error.
    if (m_loading) {
        m_views->setCurrentWidget(m_loadingView);
        return;
    }
    if (m_loadError) {
        QLayout *layout = m_errorView->layout();
        // Each error display first removes the previous ErrorView, so only one is ever in the
        // layout.
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        QPointer<SettingsScreen> self = this;
        // Retry calls _load, which starts a new generation.
        layout->addWidget(new ErrorView(m_loadError, [self] {
            if (self)
                self->_load();
        }));
        m_views->setCurrentWidget(m_errorView);
        return;
    }
    m_views->setCurrentWidget(m_page);
    // Focus moves to the shop name once, the first time the form is shown while the screen is
    // visible.
    if (!m_focused && isVisible()) {
        m_focused = true;
        m_fields.value(QStringLiteral("shop_name"))->editor()->setFocus();
    }
}

void SettingsScreen::refreshHeader()
{
    m_header->setShopName(m_fields.value(QStringLiteral("shop_name"))->text());
    // The mobile comes from the stored shop data; no field here edits it.
    m_header->setMobile(common::str(Shop::data, "mobile"));
    m_header->setLogo(m_picked, m_logoUrl, m_removed);
}

void SettingsScreen::refreshNotes()
{
    // The UPI note shows only while the typed text passes isUpiId.
    m_upiNoteRow->setVisible(settings::isUpiId(m_fields.value(QStringLiteral("upi_id"))->text()));
    const QString preview =
        settings::prefixPreview(m_fields.value(QStringLiteral("invoice_prefix"))->text());
    m_prefixPreview->setText(preview);
    m_prefixRow->setVisible(!preview.isEmpty());
}

void SettingsScreen::showEvent(QShowEvent *)
{
    // The load runs on the first show, not at construction, and later shows do not reload.
    if (!m_started) {
        m_started = true;
        _load();
    }
}

QCoro::Task<void> SettingsScreen::_load()
{
    QPointer<SettingsScreen> self = this;
    // Each load takes a new number. An older load that resumes afterwards sees the mismatch and
    // drops its result.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    // The previous error is cleared so that showView shows the loader.
    m_loadError = nullptr;
    showView();
    std::exception_ptr failure;
    try {
        const json::value reply = co_await Api::get(kPath);
        // A late answer for a closed screen, or one overtaken by a newer load, is dropped: it
        // must not bring back a shop that signed out meanwhile.
        if (!self || !nav::isOpen(self) || generation != m_loadGeneration)
            co_return;
        // Settings that are not there are a failed load, never a form of blanks that a save
        // would write over the shop's profile.
        api::recordOf(reply);
        Shop::set(reply);
        // The device copy of the payment details fills what the server left empty.
        settings::withLocalPayment(Shop::data, InvoicePdf::localPayment());
        _fill(Shop::data);
    } catch (...) {
        failure = std::current_exception();
    }
    // The same check is made after the catch, so a stale or closed load shows neither its error
    // nor the form.
    if (!self || !nav::isOpen(self) || generation != m_loadGeneration)
        co_return;
    // failure is null on success, which makes showView switch to the form.
    m_loadError = failure;
    m_loading = false;
    showView();
}

void SettingsScreen::_fill(const json::object &record)
{
    // Every text key needs a field in m_fields. Absent or null values become "".
    for (const QString &key : settings::textKeys())
        m_fields.value(key)->setText(settings::fieldText(record, key));
    const QString code = settings::fieldText(record, QStringLiteral("state_code"));
    // An empty code becomes nullopt, so parts sends an empty state_code.
    m_stateCode = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    m_state->setValue(code.isEmpty() ? json::value() : json::value(json::js(code)));
    m_logoUrl = settings::fieldText(record, QStringLiteral("logo_url"));
    // Loading a record discards any pending pick or removal of the logo.
    m_picked.reset();
    m_removed = false;
    refreshHeader();
    refreshNotes();
}

settings::Parts SettingsScreen::_parts() const
{
    QMap<QString, QString> texts;
    // Every field is collected; parts takes only the textKeys from them.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        texts.insert(it.key(), it.value()->text());
    // remove_logo goes out only for a removal with no new file picked.
    return settings::parts(m_stateCode, texts, m_removed && !m_picked);
}

QCoro::Task<void> SettingsScreen::_save()
{
    // A stored value longer than its field allows is shown whole and named here, not cut.
    if (m_form->isBusy() || !m_form->check())
        co_return;
    // The parts and the logo are copied before the await, so edits made during the upload do not
    // change what is recorded as sent.
    QPointer<SettingsScreen> self = this;
    const settings::Parts sent = _parts();
    const std::optional<QString> logo = m_picked;
    // A named std::function: GCC 12 destroys a lambda converted in a coroutine's argument list
    // twice.
    // With a new logo, the save bar tells how far it has gone.
    UploadProgress progress = logo ? m_form->uploadProgress() : UploadProgress();
    save::Action send = [sent, logo, progress] {
        return Api::multipart(kPath, sent, logo, kLogoPart, progress);
    };
    auto task = m_form->run(std::move(send));
    // A nullopt reply ends the save here, with nothing stored.
    const std::optional<json::value> reply = co_await task;
    if (!reply || !self || !nav::isOpen(self))
        co_return;
    // An empty answer is no save: nothing is kept on this computer and nothing is said.
    if (reply->is_null() || (reply->is_string() && reply->get_string().empty()))
        co_return;

    // The device copy is updated only after a non-empty answer.
    InvoicePdf::saveLocalPayment(settings::paymentCopy(sent));
    // The record is wrapped in "data" so that Shop::set gets the same shape as the GET reply. The
    // top-level "role" and "staff" from the reply are carried over when present.
    json::object stored{{"data", settings::savedRecord(Shop::data, sent, *reply)}};
    for (const char *key : {"role", "staff"})
        if (const json::value *v = json::at(*reply, key))
            stored[key] = *v;
    Shop::set(stored);
    // This runs after Shop::set, so payment fields that the answer left empty keep the values that
    // were sent.
    settings::keepSentPayment(Shop::data, sent);
    // Bills made from now on read the new settings, not the copy kept for the run.
    InvoicePdf::_dropCaches();
    if (!self || !nav::isOpen(self))
        co_return;
    // Refilling from the saved record also clears the pending logo pick or removal.
    _fill(Shop::data);
    common::toast(this, QStringLiteral("Settings saved"));
}

QCoro::Task<void> SettingsScreen::_pickLogo()
{
    QPointer<SettingsScreen> self = this;
    // No path is returned when the chooser is cancelled, and nothing changes.
    const std::optional<QString> path = co_await pickLogoImage(this);
    if (!self || !nav::isOpen(self) || !path)
        co_return;
    _pickedLogo(*path);
}

void SettingsScreen::_pickedLogo(const QString &file)
{
    // Picking a file cancels a pending removal.
    m_picked = file;
    m_removed = false;
    refreshHeader();
}

void SettingsScreen::_removeLogo()
{
    // Removal drops any picked file. m_logoUrl is kept, so only m_removed hides the server logo,
    // and a reload brings it back.
    m_picked.reset();
    m_removed = true;
    refreshHeader();
}
