/*
 * Builds the form for registering a new shop and sends it to the server. Each text input is made
 * by field(), which stores it in m_fields and registers it with m_form under its request key. The
 * state drop, logo picker, terms checkbox and error lines are also registered with m_form, so
 * errors keyed by the server reach the matching widget. Three members are filled by widget
 * callbacks and read later by _parts and _save: m_stateCode from the drop, m_logo from the picker,
 * and m_terms from the checkbox. _save checks the terms and sends a multipart request through the
 * form's runner. On a token it saves it, makes the session the shop's owner, and goes home.
 */
#include "screens/auth/register_screen.h"

#include "components/icons.h"

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/form_card.h"
#include "components/logo_picker.h"
#include "components/v_app_bar.h"
#include "kit/lookup_drops.h"
#include "net/api.h"
#include "screens/auth/auth_routes.h"
#include "screens/auth/auth_widgets.h"
#include "screens/auth/data/auth_result.h"
#include "screens/info/links.h"
#include "session/shop.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Shown when a reply carries neither a token nor a message of its own.
const QString kRegisterNetworkError = QStringLiteral("Network error. Please retry.");
const QString kRegisterPath = QStringLiteral("/auth/register");
const QString kLogoPart = QStringLiteral("logo");
const QString kOwner = QStringLiteral("owner");
const QString kAcceptTermsKey = QStringLiteral("accept_terms");
// Filed under kAcceptTermsKey, so through addPlace it lands in m_termsError and colours the terms
// box.
const QString kAcceptTerms =
    QStringLiteral("Please accept the Terms and Privacy policy to continue");
// Nothing on this screen tells whether the shop was made; signing in with the number does.
const QString kShopMaybeCreated =
    QStringLiteral("No answer from the server. Your shop may have been created: sign in again "
                   "with your number before registering again.");
// Handed to the form runner next to kShopMaybeCreated, for the gateway case named by its setter.
const QString kShopMaybeCreatedByGateway =
    QStringLiteral("The server may have created your shop: sign in again with your number to "
                   "see whether it did, before registering again.");

// Makes a label already styled with the theme's text style and colour.
QLabel *label(const QString &text, theme::Text style, const QColor &colour, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    theme::text(l, style, colour);
    return l;
}

// A message under the form that only shows when there is one.
QLabel *errorLine(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setProperty("fieldError", true);
    l->setWordWrap(true);
    l->hide();
    return l;
}

// An empty message clears the text and hides the label, so showOn(label, {}) undoes an earlier
// error.
void showOn(QLabel *label, const QString &message)
{
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

} // namespace

// Built once on first call. _parts walks this order, and each key here has a Field created in the
// constructor, so m_fields.value(key) is never empty for them.
const QStringList &RegisterScreen::fieldKeys()
{
    static const QStringList keys = {QStringLiteral("shop_name"), QStringLiteral("owner_name"),
                                     QStringLiteral("address"),   QStringLiteral("city"),
                                     QStringLiteral("pincode"),   QStringLiteral("alt_mobile"),
                                     QStringLiteral("email"),     QStringLiteral("gstin")};
    return keys;
}

RegisterScreen::RegisterScreen(QString registrationToken, QString mobile, QWidget *parent)
    : QWidget(parent), m_registrationToken(std::move(registrationToken)),
      m_mobile(std::move(mobile))
{
    setObjectName(QStringLiteral("RegisterScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    // Must exist before any field() call, because field() registers every input in m_form.
    m_form = new Form(this);
    m_form->runner()->setUnknownOutcome(kShopMaybeCreated);
    m_form->runner()->setGatewayOutcome(kShopMaybeCreatedByGateway);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new VAppBar(QStringLiteral("Create your shop"), {}, this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("registerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    slimScrollBar(scroll);
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("registerContent"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(14, 14, 14, 28);
    col->setSpacing(12);

    col->addWidget(banner());

    // No file at first; each pick goes through _pickedLogo, which keeps it in m_logo and shows it
    // in the picker.
    m_logoPicker = new LogoPicker(std::nullopt, [this](const QString &file) { _pickedLogo(file); });
    auto *logoRow = new QWidget();
    auto *logoLayout = new QHBoxLayout(logoRow);
    logoLayout->setContentsMargins(0, 2, 0, 10);
    logoLayout->addStretch(1);
    logoLayout->addWidget(m_logoPicker);
    logoLayout->addStretch(1);
    auto *gstin = field(QStringLiteral("gstin"), QStringLiteral("GSTIN (optional)"), false);
    // Takes the GSTIN rule and limits the length to inputs::gstinLength; it stays optional.
    gstin->setRule(inputs::Rule::Gstin)->setMaxLength(inputs::gstinLength);
    col->addWidget(new FormCard(
        QStringLiteral("store"), QStringLiteral("Shop details"), {},
        {logoRow, field(QStringLiteral("shop_name"), QStringLiteral("Shop name"), true),
         field(QStringLiteral("owner_name"), QStringLiteral("Owner name"), true), gstin}));

    auto *halves = new QWidget();
    auto *halvesRow = new QHBoxLayout(halves);
    halvesRow->setContentsMargins(0, 0, 0, 0);
    halvesRow->setSpacing(10);
    auto *pincode = field(QStringLiteral("pincode"), QStringLiteral("Pincode"), true);
    // Only digits, six at most, so a pincode like 560001 fits and longer input is cut.
    pincode->setKind(Field::Kind::Number)->setDigitsOnly(6);
    pincode->setMaxLength(6);
    halvesRow->addWidget(field(QStringLiteral("city"), QStringLiteral("City"), true), 1);
    halvesRow->addWidget(pincode, 1);
    // Starts from m_stateCode, which is empty here, and writes each pick back into it; _parts
    // sends that value as state_code.
    m_state = common::stateDrop(
        m_stateCode, [this](const QString &code) { m_stateCode = code; }, QString(),
        QStringLiteral("State *"));
    m_state->setObjectName(QStringLiteral("stateDrop"));
    // Registered under the same key the request uses, as "logo" below matches kLogoPart.
    m_form->add(QStringLiteral("state_code"), m_state);
    m_form->add(QStringLiteral("logo"), m_logoPicker);
    col->addWidget(
        new FormCard(QStringLiteral("location"), QStringLiteral("Address"), {},
                     {field(QStringLiteral("address"), QStringLiteral("Address"), true, 2)
                          ->setMaxLength(Field::addressLimit),
                      halves, m_state}));

    auto *alt = field(QStringLiteral("alt_mobile"), QStringLiteral("Alternate mobile"), false);
    alt->setKind(Field::Kind::Phone)->setMaxLength(10);
    auto *email = field(QStringLiteral("email"), QStringLiteral("Email"), false);
    email->setKind(Field::Kind::Email);
    col->addWidget(new FormCard(QStringLiteral("contact"), QStringLiteral("Contact (optional)"), {},
                                {alt, email}));

    col->addWidget(termsBox());
    // Both lines are parented to content and start hidden; showOn shows them only when given text.
    m_termsError = errorLine(QStringLiteral("termsError"), content);
    m_tokenError = errorLine(QStringLiteral("registrationTokenError"), content);
    col->addWidget(m_termsError);
    col->addWidget(m_tokenError);
    // Errors keyed "accept_terms" go to showTermsError; "registration_token" has no input on
    // screen, so its errors get their own line.
    m_form->addPlace(
        {kAcceptTermsKey}, [this](const QString &m) { showTermsError(m); }, m_termsCheck);
    m_form->addPlace({QStringLiteral("registration_token")},
                     [this](const QString &m) { showOn(m_tokenError, m); });

    m_submit = new PrimaryButton(QStringLiteral("Create my shop"), QStringLiteral("rocket"), true,
                                 content);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    common::keepClearOfNotices(m_submit);
    connect(m_submit, &QPushButton::clicked, this, [this] { _save(); });
    // The form reports when it starts and stops running, and the submit button mirrors that as its
    // busy look.
    m_form->onBusy([this](bool on) { m_submit->setBusy(on); });
    col->addSpacing(4);
    col->addWidget(m_submit);
    col->addStretch(1);

    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    // Sets the terms box's "plain" mark from the start; it needs m_termsBox and m_termsError,
    // which are built above.
    showTermsError({});
    // The shop's name is typed first.
    setFocusProxy(m_fields.value(QStringLiteral("shop_name")));
}

// Busy state lives only in the form, so it reads true while m_form->run is in flight.
bool RegisterScreen::busy() const
{
    return m_form->isBusy();
}

QWidget *RegisterScreen::banner()
{
    auto *box = new QFrame();
    box->setObjectName(QStringLiteral("registerBanner"));
    box->setAttribute(Qt::WA_StyledBackground);
    theme::mark(box, "fill", QStringLiteral("navy"));
    theme::mark(box, "badge", QStringLiteral("tile"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    auto *icon = new QLabel(box);
    icon->setFixedSize(46, 46);
    icon->setAlignment(Qt::AlignCenter);
    theme::mark(icon, "glass");
    icon->setPixmap(icons::pixmap(QStringLiteral("store"), 24, Qt::white, 2.0));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(label(QStringLiteral("Almost there!"), theme::Text::Title, Qt::white, box));
    // The number is shown as given, after the "+91 " prefix.
    auto *verified = label(QStringLiteral("Verified +91 ") + m_mobile, theme::Text::Detail,
                           theme::color(theme::whiteSoft), box);
    verified->setObjectName(QStringLiteral("verifiedNumber"));
    texts->addWidget(verified);
    auto *mark = new QLabel(box);
    mark->setPixmap(icons::pixmap(QStringLiteral("verified"), 26, QColor(theme::greenLight), 2.0));
    row->addWidget(icon);
    row->addLayout(texts, 1);
    row->addWidget(mark);
    return box;
}

QWidget *RegisterScreen::termsBox()
{
    m_termsBox = new QFrame();
    m_termsBox->setObjectName(QStringLiteral("termsBox"));
    m_termsBox->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(m_termsBox);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    m_termsCheck = new QCheckBox(m_termsBox);
    m_termsCheck->setObjectName(QStringLiteral("termsCheck"));
    auto *text = new QLabel(m_termsBox);
    text->setObjectName(QStringLiteral("termsText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A template whose %1 is the link's slug and %2 its visible label. For example, arg("privacy",
    // "Privacy policy") gives an underlined brand-coloured anchor with href "privacy". The "&amp;"
    // in the label shows as "&" in rich text.
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:") +
                         theme::hex(theme::brand) +
                         QStringLiteral("; font-weight:700; text-decoration:underline\">%2</a>");
    text->setText(QStringLiteral("I agree to the ") +
                  link.arg(QStringLiteral("terms"), QStringLiteral("Terms &amp; conditions")) +
                  QStringLiteral(" and ") +
                  link.arg(QStringLiteral("privacy"), QStringLiteral("Privacy policy")));
    // The label passes the href, which is the slug; any slug other than the two known ones does
    // nothing.
    connect(text, &QLabel::linkActivated, this, [this](const QString &slug) {
        if (slug == QLatin1String("terms"))
            info::openPage(this, slug, QStringLiteral("Terms & conditions"));
        else if (slug == QLatin1String("privacy"))
            info::openPage(this, slug, QStringLiteral("Privacy policy"));
    });
    // _save reads m_terms, not the checkbox, so this toggle is the only way m_terms changes.
    connect(m_termsCheck, &QCheckBox::toggled, this, [this](bool on) { m_terms = on; });
    row->addWidget(m_termsCheck, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return m_termsBox;
}

// Registers by key in both m_fields and m_form. A second call with the same key would replace the
// m_fields entry. maxLines is 1 unless given; the address uses 2.
Field *RegisterScreen::field(const QString &key, const QString &label, bool required, int maxLines)
{
    auto *f = new Field(label, maxLines);
    f->setObjectName(key + QStringLiteral("Field"));
    f->setRequired(required);
    m_fields.insert(key, f);
    return m_form->add(key, f);
}

// Sets the error text and switches the box's "termsBox" mark between "plain" and "error" for
// styling.
void RegisterScreen::showTermsError(const QString &message)
{
    showOn(m_termsError, message);
    theme::mark(m_termsBox, "termsBox",
                message.isEmpty() ? QStringLiteral("plain") : QStringLiteral("error"));
}

// Once set, m_logo is engaged, so _save sends a file part and reports upload progress.
void RegisterScreen::_pickedLogo(const QString &file)
{
    m_logo = file;
    m_logoPicker->setFile(m_logo);
}

// Order is token, state_code and accept_terms, which are always present even if empty, then each
// text field in fieldKeys order. Values are trimmed and empty ones are left out. For example, shop
// name "  Ram Stores " is sent as "Ram Stores", and a blank email sends no email part.
// accept_terms is a fixed "1", since _save calls this only after m_terms is true.
QList<std::pair<QString, QString>> RegisterScreen::_parts() const
{
    FormFields parts;
    parts.append({QStringLiteral("registration_token"), m_registrationToken});
    parts.append({QStringLiteral("state_code"), m_stateCode});
    parts.append({QStringLiteral("accept_terms"), QStringLiteral("1")});
    for (const QString &key : fieldKeys()) {
        const QString value = m_fields.value(key)->text().trimmed();
        if (!value.isEmpty())
            parts.append({key, value});
    }
    return parts;
}

QCoro::Task<void> RegisterScreen::_save()
{
    // Taken before any suspension, so each step after an await can tell whether the screen was
    // destroyed meanwhile.
    QPointer<RegisterScreen> self = this;
    // Keeps a second tap from sending a second request while one is running.
    if (m_form->isBusy())
        co_return;
    if (!m_terms) {
        // Goes through the form so the message reaches showTermsError via the "accept_terms"
        // place.
        m_form->setErrors({{kAcceptTermsKey, kAcceptTerms}});
        co_return;
    }
    // Named std::function objects: GCC 12 destroys a lambda converted in a coroutine's
    // argument list twice.
    const FormFields parts = _parts();
    // Copies the logo so the request does not read members after the coroutine suspends.
    const std::optional<QString> logo = m_logo;
    // With a logo, the button tells how far it has gone while it is sent.
    UploadProgress progress;
    if (logo)
        progress = [self](qint64 sent, qint64 total) {
            // Integer percent; total > 0 avoids a division by zero. For example, 512000 of 1024000
            // bytes sent shows "Uploading 50%".
            if (self && self->m_submit->isBusy() && total > 0)
                self->m_submit->setProgressText(
                    QStringLiteral("Uploading %1%").arg(sent * 100 / total));
        };
    save::Action send = [parts, logo, progress] {
        return Api::multipart(kRegisterPath, parts, logo, kLogoPart, progress);
    };
    // The form's runner sends the request and drives the busy state.
    auto task = m_form->run(std::move(send));
    const auto reply = co_await task;
    // An empty reply ends here, and this screen adds nothing to it. A destroyed screen also ends
    // here, before the reply is read.
    if (!reply || !self)
        co_return;
    const AuthResult result = AuthResult::read(*reply);
    if (result.token.isEmpty()) {
        // Without a token "/home" would send the user straight back to sign-in with no word.
        common::toast(this, result.message.isEmpty() ? kRegisterNetworkError : result.message);
        co_return;
    }
    // The token is stored before the session's shop is replaced, and home is only reached after
    // both.
    co_await Api::saveToken(result.token);
    // A fresh shop: no staff member or role of an earlier sign-in carries over.
    Shop::clear();
    Shop::role = kOwner;
    Shop::set(result.shop);
    // Checked again because saveToken suspended, and the screen may be gone by then.
    if (self)
        auth::goHome(self);
}
