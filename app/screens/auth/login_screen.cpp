/*
 * Builds the sign-in screen as a scroll area over a column that is placed by hand: the animated
 * header, a card holding two steps (mobile number, then the six-digit code), three feature tiles,
 * a security note and info links. refresh() is the one place that copies the screen's state
 * (m_busy, m_otpStep, the two error strings, m_secondsLeft) into the widgets, and it ends by
 * calling relayout(), so every state change goes through it. _send() and _verify() are coroutines
 * that post to the API; each records m_stepGen before awaiting and drops the answer if the screen
 * was deleted or the step changed meanwhile. A one-second timer counts down to the next allowed
 * resend, and refresh swaps the Resend button for the countdown ring while seconds remain.
 */
#include "screens/auth/login_screen.h"

#include "components/icons.h"
#include "components/input_limit.h"

#include "net/api.h"
#include "screens/auth/auth_routes.h"
#include "screens/auth/auth_widgets.h"
#include "screens/auth/data/auth_result.h"
#include "screens/auth/login_hero.h"
#include "screens/info/links.h"
#include "session/shop.h"
#include "ui/hold.h"
#include "ui/leave.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// Texts used inside coroutines live here: GCC cannot expand QStringLiteral in a coroutine body.
const QString kInvalidMobile = QStringLiteral("Enter a valid 10-digit mobile number");
// Fallback error text, used when a request fails with something other than an ApiException, or
// when a sign-in reply carries no token and no message.
const QString kNetworkError = QStringLiteral("Network error. Please retry.");
const QString kSendPath = QStringLiteral("/auth/send-otp");
const QString kVerifyPath = QStringLiteral("/auth/verify-otp");

// Makes a label owned by parent and styled through theme::text with the given text style and
// colour.
QLabel *text(const QString &t, theme::Text style, QRgb colour, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    theme::text(l, style, QColor(colour));
    return l;
}

// Keeps digits only, of any script as 0-9; a pasted "+91 98765 43210" or "098765 43210" becomes
// the ten digits. More digits than a number has are left for the filter to refuse, never cut to
// ten.
QString mobileDigits(const QString &typed)
{
    // filterInput recognises this function by its address to choose Rule::Mobile for pastes as
    // well, so both must keep using the same rule.
    return inputs::kept(inputs::Rule::Mobile, typed);
}

// The digits of a code, also out of the text message that brought it ("Your code is 123456").
QString codeDigits(const QString &typed)
{
    // Rule::Digits here matches the rule filterInput picks for any filter that is not
    // mobileDigits.
    return inputs::kept(inputs::Rule::Digits, typed);
}

// Applies a filter to what is typed or pasted, keeping the caret at the end. A key the field
// never keeps (a letter) leaves it as it was, and a text that comes to more digits than the field
// holds is refused whole (half a number is no number): the field keeps what it held and the note
// under it says why.
void filterInput(QLineEdit *field, QString (*filter)(const QString &), int mostDigits,
                 LimitNote *note)
{
    // A paste is judged by the same rule before it is measured.
    const inputs::Rule rule = filter == mobileDigits ? inputs::Rule::Mobile : inputs::Rule::Digits;
    // Setting the rule on the field's LineLimit makes a paste get cleaned before it is measured
    // against the limit.
    LineLimit::of(field)->setRule(rule);
    // The last accepted text, starting from what the field holds now; it is behind a shared_ptr so
    // the by-value lambda can still assign to it.
    auto held = std::make_shared<QString>(field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [=](const QString &t) {
        // Runs on every change, including the handler's own setText calls below, which re-enter it
        // synchronously.
        const QString clean = filter(t);
        // A text the rule cannot read as a number whole (a letter among the digits) leaves the
        // field as it was: never emptied. A number written with "+91" and blanks is cleaned.
        if (clean.isEmpty() && !t.trimmed().isEmpty()) {
            field->setText(*held);
            return;
        }
        // Example with ten digits: the field holds "9876543210" and one more digit is typed, so t
        // is 11 characters, one more than held, and the note says the field is full; pasting
        // "98765432101234" differs by more than one, so the note reports the paste as not taken.
        if (clean.size() > mostDigits) {
            const bool typed = t.size() == held->size() + 1;
            // Restoring held re-enters the handler with a text that is already clean and in range,
            // so that nested call only stores it and stops.
            field->setText(*held);
            const QString holds = limits::holds(mostDigits, QStringLiteral("digits"));
            note->say(typed ? limits::full(holds) : limits::notTaken(limits::Entry::Pasted, holds));
            return;
        }
        *held = clean;
        if (clean != t)
            field->setText(clean);
    });
}

// The request body for asking for a code: just the cleaned number.
json::object sendBody(const QString &mobile)
{
    return json::object{{"mobile", json::js(mobile)}};
}

// The request body for checking a code: the number, the code and a fixed device_name string.
json::object verifyBody(const QString &mobile, const QString &otp)
{
    return json::object{
        {"mobile", json::js(mobile)}, {"otp", json::js(otp)}, {"device_name", "Velmora Android"}};
}

} // namespace

// Builds the widget tree in order: the header, the card with both steps, the tiles, the note and
// the links. refresh() at the end reads members that the step builders create, so it must come
// last.
LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginScreen"));
    // Lets a plain QWidget paint its stylesheet background.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("page", true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("loginScroll"));
    // The content widget is stretched to the viewport's width; its height comes from the minimum
    // height that relayout sets.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page scrolls with the wheel; the keyboard goes straight to the fields.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    slimScrollBar(m_scroll);
    outer->addWidget(m_scroll);

    // Created without a parent; setWidget below moves it into the scroll area.
    m_content = new QWidget();
    m_content->setObjectName(QStringLiteral("loginContent"));
    // m_content has no layout, so its resizes and layout requests are caught by eventFilter and
    // answered with relayout.
    m_content->installEventFilter(this);

    // No status bar on the desktop: the header starts at the top edge.
    m_hero = new LoginHero(
        0, false, [this] { _backToMobile(); }, m_content);

    auto *card = new QFrame(m_content);
    card->setObjectName(QStringLiteral("stepCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    theme::mark(card, "stepCard");
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(20, 22, 20, 20);
    m_steps = new StepHost(card);
    cardCol->addWidget(m_steps);
    m_card = card;

    // Both builders assign the member widgets (m_mobile, m_boxes, m_getOtp and others) that
    // refresh and the focus proxy use.
    m_mobilePage = _mobileStep();
    m_otpPage = _otpStep();
    m_steps->addStep(m_mobilePage);
    m_steps->addStep(m_otpPage);
    m_steps->setCurrent(m_mobilePage, false);
    // The number is typed first; on the code step, the code.
    setFocusProxy(m_mobile);

    m_features = new QWidget(m_content);
    m_features->setObjectName(QStringLiteral("features"));
    auto *featureRow = new QHBoxLayout(m_features);
    featureRow->setContentsMargins(0, 0, 0, 0);
    featureRow->setSpacing(10);
    // Each tile gets stretch 1, so the three share the row's width equally.
    featureRow->addWidget(
        _feature(QStringLiteral("receipt"), QStringLiteral("GST bills"), theme::brand), 1);
    featureRow->addWidget(
        _feature(QStringLiteral("scanner"), QStringLiteral("IMEI scan"), theme::violet), 1);
    featureRow->addWidget(
        _feature(QStringLiteral("inventory"), QStringLiteral("Live stock"), theme::green), 1);

    m_secure = new QWidget(m_content);
    m_secure->setObjectName(QStringLiteral("secureNote"));
    auto *secureRow = new QHBoxLayout(m_secure);
    secureRow->setContentsMargins(0, 0, 0, 0);
    secureRow->setSpacing(6);
    auto *lock = new QLabel(m_secure);
    lock->setPixmap(icons::pixmap(QStringLiteral("lock"), 15, QColor(theme::muted), 2.0));
    secureRow->addStretch(1);
    secureRow->addWidget(lock);
    secureRow->addWidget(text(QStringLiteral("Secure OTP login • No password needed"),
                              theme::Text::Body, theme::muted, m_secure));
    secureRow->addStretch(1);

    // _links builds a row with no parent; it is parented here so relayout can place it inside the
    // column.
    m_linkRow = _links();
    m_linkRow->setParent(m_content);
    common::keepClearOfNotices(m_linkRow);

    // The scroll area takes ownership of the content widget.
    m_scroll->setWidget(m_content);
    // Sets every widget from the starting state (number step, idle, no errors) and places the
    // column.
    refresh();
}

// Stops the resend countdown, if one was ever created, before the screen's children go.
LoginScreen::~LoginScreen()
{
    if (m_resendTimer)
        m_resendTimer->stop();
}

// Accepts exactly ten digits, the first being 6 to 9, after trimming: "9876543210" matches, while
// "5876543210" and "919876543210" do not.
bool LoginScreen::isValidMobile(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[6-9]\\d{9}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

// Pads to two digits: 45 gives "Resend code in 0:45" and 5 gives "Resend code in 0:05".
QString LoginScreen::countdownText(int seconds)
{
    return QStringLiteral("Resend code in 0:%1").arg(seconds, 2, 10, QChar(u'0'));
}

// The field only ever holds filtered digits, so trimming is all that is left to do.
QString LoginScreen::mobile() const
{
    return m_mobile->text().trimmed();
}

// Builds the number step and assigns m_numberBox, m_mobile, m_validMark, m_mobileErrorLabel and
// m_getOtp.
QWidget *LoginScreen::_mobileStep()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("mobileStep"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *title = text(QStringLiteral("Welcome 👋"), theme::Text::Figure, theme::navy, page);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    col->addWidget(title);
    col->addSpacing(4);
    auto *line = text(QStringLiteral("Log in or create your shop with your mobile number"),
                      theme::Text::Body, theme::muted, page);
    line->setWordWrap(true);
    col->addWidget(line);
    col->addSpacing(18);

    m_numberBox = new NumberBox(page);
    m_numberBox->setFixedHeight(56);
    auto *row = new QHBoxLayout(m_numberBox);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(10);
    auto *chip = text(QStringLiteral("🇮🇳 +91"), theme::Text::Item, theme::navy, m_numberBox);
    chip->setObjectName(QStringLiteral("countryChip"));
    theme::mark(chip, "countryChip");
    chip->setFixedHeight(38);
    m_mobile = new QLineEdit(m_numberBox);
    m_mobile->setObjectName(QStringLiteral("mobileField"));
    m_mobile->setPlaceholderText(QStringLiteral("98765 43210"));
    m_mobile->setAccessibleName(QStringLiteral("Mobile number"));
    m_mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText);
    theme::text(m_mobile, theme::Text::Title, QColor(theme::navy));
    theme::mark(m_mobile, "bare");
    theme::mark(m_mobile, "spaced");
    // The field's own length limit would cut a pasted "+91 ..." before it can be cleaned.
    m_mobile->setMaxLength(16);
    // Shows the messages that filterInput gives when a number is too long.
    auto *mobileNote = new LimitNote(m_mobile, page);
    m_validMark = new QLabel(m_numberBox);
    m_validMark->setObjectName(QStringLiteral("mobileValidMark"));
    m_validMark->setPixmap(
        icons::pixmap(QStringLiteral("check_circle"), 22, QColor(theme::green), 2.0));
    row->addWidget(chip);
    row->addWidget(m_mobile, 1);
    row->addWidget(m_validMark);
    col->addWidget(m_numberBox);
    // Allows at most ten digits; the filter is installed after the field exists and before the
    // handlers below.
    filterInput(m_mobile, mobileDigits, 10, mobileNote);
    col->addWidget(mobileNote);

    m_mobileErrorLabel = text(QString(), theme::Text::Body, theme::red, page);
    theme::mark(m_mobileErrorLabel, "errorLine");
    m_mobileErrorLabel->setObjectName(QStringLiteral("mobileError"));
    m_mobileErrorLabel->setWordWrap(true);
    col->addWidget(m_mobileErrorLabel);
    col->addSpacing(18);

    m_getOtp =
        new PrimaryButton(QStringLiteral("Get OTP"), QStringLiteral("arrow_forward"), false, page);
    m_getOtp->setObjectName(QStringLiteral("getOtpButton"));
    col->addWidget(m_getOtp);
    col->addSpacing(12);
    auto *note = text(QStringLiteral("We'll send a 6-digit code by SMS"), theme::Text::Body,
                      theme::muted, page);
    note->setAlignment(Qt::AlignCenter);
    col->addWidget(note);

    // textEdited fires only for user edits, so only typing clears a server error; textChanged also
    // fires for the filter's own setText calls and just refreshes the valid mark and the button.
    connect(m_mobile, &QLineEdit::textEdited, this, [this] {
        m_mobileError.clear();
        refresh();
    });
    connect(m_mobile, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Enter and the button both lead to _send, which returns at once while a request is in flight.
    connect(m_mobile, &QLineEdit::returnPressed, this, [this] { _send(); });
    connect(m_getOtp, &QPushButton::clicked, this, [this] { _send(); });
    return page;
}

// Builds the code step and assigns m_sentTo, m_boxes, the error row, m_verifyButton, m_resend and
// the countdown widgets.
QWidget *LoginScreen::_otpStep()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("otpStep"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *head = new QHBoxLayout();
    head->setSpacing(12);
    auto *icon = new QLabel(page);
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    theme::mark(icon, "fill", QStringLiteral("tile"));
    theme::mark(icon, "badge", QStringLiteral("tile"));
    icon->setPixmap(icons::pixmap(QStringLiteral("sms"), 24, QColor(theme::brand), 2.0));
    head->addWidget(icon);
    head->addWidget(text(QStringLiteral("Verify OTP"), theme::Text::Figure, theme::navy, page), 1);
    col->addLayout(head);
    col->addSpacing(12);

    auto *sentRow = new QHBoxLayout();
    sentRow->setSpacing(6);
    m_sentTo = text(QString(), theme::Text::Body, theme::muted, page);
    m_sentTo->setObjectName(QStringLiteral("sentTo"));
    // Rich text because refresh writes the number in bold HTML, escaped there.
    m_sentTo->setTextFormat(Qt::RichText);
    auto *edit = new QPushButton(QStringLiteral("Edit"), page);
    edit->setObjectName(QStringLiteral("editButton"));
    edit->setProperty("flat", true);
    edit->setCursor(Qt::PointingHandCursor);
    theme::mark(edit, "slim");
    sentRow->addWidget(m_sentTo, 1);
    sentRow->addWidget(edit);
    col->addLayout(sentRow);
    col->addSpacing(16);

    m_boxes = new OtpBoxes(page);
    m_boxes->field()->setAccessibleName(QStringLiteral("6-digit code"));
    col->addWidget(m_boxes);
    auto *codeNote = new LimitNote(m_boxes->field(), page);
    col->addWidget(codeNote);

    m_otpErrorRow = new QWidget(page);
    auto *errRow = new QHBoxLayout(m_otpErrorRow);
    errRow->setContentsMargins(0, 8, 0, 0);
    errRow->setSpacing(6);
    auto *errIcon = new QLabel(m_otpErrorRow);
    errIcon->setPixmap(icons::pixmap(QStringLiteral("error"), 16, QColor(theme::red), 2.0));
    m_otpErrorLabel = text(QString(), theme::Text::Body, theme::red, m_otpErrorRow);
    m_otpErrorLabel->setObjectName(QStringLiteral("otpError"));
    m_otpErrorLabel->setWordWrap(true);
    errRow->addWidget(errIcon, 0, Qt::AlignTop);
    errRow->addWidget(m_otpErrorLabel, 1);
    col->addWidget(m_otpErrorRow);
    col->addSpacing(18);

    m_verifyButton = new PrimaryButton(QStringLiteral("Verify & Continue"),
                                       QStringLiteral("verified"), false, page);
    m_verifyButton->setObjectName(QStringLiteral("verifyButton"));
    col->addWidget(m_verifyButton);
    col->addSpacing(10);

    m_resend = new QPushButton(QStringLiteral("Resend OTP"), page);
    m_resend->setObjectName(QStringLiteral("resendButton"));
    m_resend->setProperty("flat", true);
    m_resend->setCursor(Qt::PointingHandCursor);
    m_resend->setIcon(icons::icon(QStringLiteral("refresh"), QColor(theme::brand)));
    col->addWidget(m_resend, 0, Qt::AlignHCenter);

    m_countdownRow = new QWidget(page);
    m_countdownRow->setObjectName(QStringLiteral("countdownRow"));
    auto *cd = new QHBoxLayout(m_countdownRow);
    cd->setContentsMargins(0, 8, 0, 8);
    cd->setSpacing(8);
    m_ring = new CountdownRing(m_countdownRow);
    m_countdownLabel = text(QString(), theme::Text::DetailStrong, theme::muted, m_countdownRow);
    m_countdownLabel->setObjectName(QStringLiteral("resendCountdown"));
    cd->addWidget(m_ring);
    cd->addWidget(m_countdownLabel);
    col->addWidget(m_countdownRow, 0, Qt::AlignHCenter);

    // Allows at most six digits, with the same filtering as the number field.
    filterInput(m_boxes->field(), codeDigits, 6, codeNote);
    // Any change clears the code error; a sixth digit submits the code at once unless a request is
    // already running.
    connect(m_boxes->field(), &QLineEdit::textChanged, this, [this](const QString &code) {
        m_otpError.clear();
        refresh();
        if (code.size() == 6 && !m_busy)
            _verify();
    });
    // Enter submits only a full six-digit code, and only when idle.
    connect(m_boxes->field(), &QLineEdit::returnPressed, this, [this] {
        if (!m_busy && m_boxes->field()->text().size() == 6)
            _verify();
    });
    connect(edit, &QPushButton::clicked, this, [this] { _backToMobile(); });
    connect(m_verifyButton, &QPushButton::clicked, this, [this] { _verify(); });
    connect(m_resend, &QPushButton::clicked, this, [this] { _send(); });
    return page;
}

// One tile: an icon square above a caption. It is parented to m_features, so m_features must exist
// before this is called.
QWidget *LoginScreen::_feature(const QString &icon, const QString &label, QRgb colour)
{
    auto *tile = new QWidget(m_features);
    auto *col = new QVBoxLayout(tile);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(7);
    auto *square = new QLabel(tile);
    square->setFixedSize(46, 46);
    square->setAlignment(Qt::AlignCenter);
    theme::mark(square, "square", QStringLiteral("faint"));
    square->setPixmap(icons::pixmap(icon, 24, QColor(colour), 2.0));
    auto *name = text(label, theme::Text::CaptionStrong, theme::ink, tile);
    name->setAlignment(Qt::AlignCenter);
    col->addWidget(square, 0, Qt::AlignHCenter);
    col->addWidget(name);
    return tile;
}

// A centred row of three link buttons, each opening an info page by its slug and title.
QWidget *LoginScreen::_links()
{
    auto *row = new QWidget();
    row->setObjectName(QStringLiteral("infoLinks"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch(1);
    struct Link {
        const char *name;
        const char *label;
        const char *slug;
        const char *title;
    };
    const Link links[] = {{"termsLink", "Terms", "terms", "Terms & conditions"},
                          {"privacyLink", "Privacy", "privacy", "Privacy policy"},
                          {"contactLink", "Contact", "contact", "Contact us"}};
    // Puts a bullet only between buttons: three links get two bullets.
    bool first = true;
    for (const Link &l : links) {
        if (!first)
            layout->addWidget(text(QStringLiteral("•"), theme::Text::Body, theme::faint, row));
        first = false;
        auto *button = new QPushButton(QString::fromUtf8(l.label), row);
        button->setObjectName(QString::fromLatin1(l.name));
        button->setProperty("flat", true);
        button->setCursor(Qt::PointingHandCursor);
        theme::text(button, theme::Text::DetailStrong);
        theme::mark(button, "link", QStringLiteral("muted"));
        const QString slug = QString::fromLatin1(l.slug);
        const QString title = QString::fromUtf8(l.title);
        // slug and title are copied into the lambda, since the QStrings are built anew on each
        // pass of the loop.
        connect(button, &QPushButton::clicked, this,
                [this, slug, title] { info::openPage(this, slug, title); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

bool LoginScreen::eventFilter(QObject *watched, QEvent *e)
{
    // The column is laid out by hand (the card overlaps the header), so its children's size
    // changes and its own resizes come here.
    if (watched == m_content && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
        relayout();
    // Passes the event on; it is never consumed here.
    return QWidget::eventFilter(watched, e);
}

// ---- state ----

void LoginScreen::refresh()
{
    // An error outranks validity: a number that matches the pattern but was refused by the server
    // still shows the Error state.
    const bool valid = isValidMobile(m_mobile->text());
    m_numberBox->setState(!m_mobileError.isEmpty() ? NumberBox::State::Error
                          : valid                  ? NumberBox::State::Valid
                                                   : NumberBox::State::Idle);
    m_validMark->setVisible(valid);
    m_mobileErrorLabel->setText(m_mobileError);
    m_mobileErrorLabel->setVisible(!m_mobileError.isEmpty());
    // Get OTP is enabled only when idle and the number is valid.
    m_getOtp->setEnabled(!m_busy && valid);
    m_getOtp->setBusy(m_busy);

    // Rebuilt on every refresh so it always shows the current number, HTML-escaped.
    m_sentTo->setText(
        theme::sheet(QStringLiteral("Code sent to <b style=\"color:@navy\">+91 %1</b>"))
            .arg(mobile().toHtmlEscaped()));
    m_boxes->setError(!m_otpError.isEmpty());
    m_otpErrorLabel->setText(m_otpError);
    m_otpErrorRow->setVisible(!m_otpError.isEmpty());
    m_verifyButton->setEnabled(!m_busy && m_boxes->field()->text().size() == 6);
    m_verifyButton->setBusy(m_busy);
    // Resend and the countdown row never show together; both follow m_secondsLeft.
    m_resend->setVisible(m_secondsLeft <= 0);
    m_resend->setEnabled(!m_busy);
    m_countdownRow->setVisible(m_secondsLeft > 0);
    m_countdownLabel->setText(countdownText(m_secondsLeft));
    // The ring is capped at 60 s: 30 s left gives 0.5, and 90 s gives 1.0.
    m_ring->setFraction(std::min(m_secondsLeft, 60) / 60.0);
    m_hero->setOtpStep(m_otpStep);
    m_steps->setCurrent(m_otpStep ? m_otpPage : m_mobilePage);
    relayout();
}

void LoginScreen::relayout()
{
    // Every size derives from the viewport's width; before the viewport has a width there is
    // nothing to place.
    const int w = m_scroll->viewport()->width();
    if (w <= 0)
        return;
    int heroH =
        m_hero->hasHeightForWidth() ? m_hero->heightForWidth(w) : m_hero->sizeHint().height();
    m_hero->setGeometry(0, 0, w, heroH);
    // 18 px margins on each side: a viewport of 400 gives a card 364 wide.
    const int cardW = w - 36;
    const int cardH = m_card->layout()->totalHeightForWidth(cardW);
    // The card starts 44 px above the header's bottom edge, so it overlaps the header.
    m_card->setGeometry(18, heroH - 44, cardW, cardH);
    // The tiles sit 24 pixels higher than their place, 20 under the card.
    const int featuresH = m_features->sizeHint().height();
    // Example: heroH 260 and cardH 300 put the card's bottom at 516 and the tiles' top at 260 +
    // 300 - 24 = 536.
    int y = heroH + cardH;
    m_features->setGeometry(18, y - 24, cardW, featuresH);
    y += featuresH + 4;
    const int secureH = m_secure->sizeHint().height();
    m_secure->setGeometry(18, y, cardW, secureH);
    y += secureH + 4;
    const int linksH = m_linkRow->sizeHint().height();
    m_linkRow->setGeometry(18, y, cardW, linksH);
    y += linksH + 20;
    // The card overlaps the header, so it is raised to paint over it.
    m_card->raise();
    // The minimum height, including 20 px of bottom padding, is what lets the scroll area scroll
    // the hand-placed column.
    m_content->setMinimumHeight(y);
}

// On the code step the back action is taken here, even when _backToMobile refuses with a toast;
// false leaves it to the caller.
bool LoginScreen::handleBack()
{
    if (!m_otpStep)
        return false;
    _backToMobile();
    return true;
}

// Every change of the busy flag goes through refresh, so buttons and spinners follow it.
void LoginScreen::_setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// m_stepGen is bumped and focus moved only on entry from the number step, so a resend on the code
// step neither voids its own generation nor steals focus.
void LoginScreen::_showOtpStep()
{
    const bool wasOtp = m_otpStep;
    if (!wasOtp)
        ++m_stepGen;
    m_otpStep = true;
    refresh();
    setFocusProxy(m_boxes->field());
    if (!wasOtp)
        m_boxes->field()->setFocus(Qt::OtherFocusReason);
}

// Asks for a code, then shows the code step with the countdown, or shows an error on the number
// step.
QCoro::Task<void> LoginScreen::_send()
{
    // Enter held or pressed twice in the number field: one code request at a time.
    if (m_busy)
        co_return;
    // Set to null if the screen is deleted while a request is awaited; it is checked after each
    // await.
    QPointer<LoginScreen> self = this;
    m_mobileError.clear();
    // Validates before going busy, so an invalid number costs no request.
    if (!isValidMobile(m_mobile->text())) {
        m_mobileError = kInvalidMobile;
        refresh();
        co_return;
    }
    _setBusy(true);
    // The step stays until the answer is in; an answer for a step the user has left (were it
    // ever left) would belong to nobody.
    save::Hold hold(this, save::Hold::Kind::Step);
    hold.keepKeyboard();
    // The step generation at the time of asking; if the user leaves the step before the answer
    // comes in, it no longer matches.
    const quint64 step = m_stepGen;
    try {
        const json::value reply = co_await Api::post(kSendPath, sendBody(mobile()));
        hold.release();
        if (!self)
            co_return;
        // The step changed while waiting: the answer is dropped and only the busy flag is cleared.
        if (step != m_stepGen) {
            _setBusy(false);
            co_return;
        }
        _showOtpStep();
        _countdown(AuthResult::resendAfter(reply));
        common::toast(this, AuthResult::sentMessage(reply));
    } catch (const ApiException &e) {
        hold.release();
        if (!self)
            co_return;
        if (step != m_stepGen) {
            _setBusy(false);
            co_return;
        }
        // Rate limited: the screen still moves to the code step, with a countdown when the body
        // gives a retry time. The error is also stored and shows on the number step.
        if (e.status == 429) {
            if (const auto wait = AuthResult::retryAfter(e.body))
                _countdown(*wait);
            _showOtpStep();
        }
        // A message for the "mobile" field is preferred over the general one.
        m_mobileError = e.field("mobile").value_or(e.message);
    } catch (...) {
        hold.release();
        if (!self)
            co_return;
        if (step != m_stepGen) {
            _setBusy(false);
            co_return;
        }
        m_mobileError = kNetworkError;
    }
    _setBusy(false);
}

// Restarts the countdown from seconds. The timer is created once, on first use, as a child of the
// screen, firing every second.
void LoginScreen::_countdown(int seconds)
{
    if (m_resendTimer)
        m_resendTimer->stop();
    m_secondsLeft = seconds;
    if (!m_resendTimer) {
        m_resendTimer = new QTimer(this);
        m_resendTimer->setObjectName(QStringLiteral("resendTimer"));
        m_resendTimer->setInterval(1000);
        connect(m_resendTimer, &QTimer::timeout, this, &LoginScreen::_tick);
    }
    m_resendTimer->start();
    refresh();
}

// Stops the timer on the tick that brings the count to zero: from 3, ticks give 2, 1, 0, and at 0
// refresh shows Resend again.
void LoginScreen::_tick()
{
    if (m_secondsLeft <= 1 && m_resendTimer)
        m_resendTimer->stop();
    --m_secondsLeft;
    refresh();
}

// Checks the code. It signs the user in and goes home, opens registration, or shows an error on
// the code step.
QCoro::Task<void> LoginScreen::_verify()
{
    if (m_busy)
        co_return;
    QPointer<LoginScreen> self = this;
    m_otpError.clear();
    _setBusy(true);
    // The number is captured before awaiting, so registration gets the number the code was checked
    // for.
    const QString number = mobile();
    save::Hold hold(this, save::Hold::Kind::Step);
    hold.keepKeyboard();
    const quint64 step = m_stepGen;
    try {
        const json::value reply =
            co_await Api::post(kVerifyPath, verifyBody(number, m_boxes->field()->text().trimmed()));
        hold.release();
        // A code checked for a step the user has left signs nobody in and says nothing.
        if (!self)
            co_return;
        if (step != m_stepGen) {
            _setBusy(false);
            co_return;
        }
        // Parses the reply into the fields the branches below use: loggedIn, token, role, staff,
        // shop, registrationToken and message.
        const AuthResult result = AuthResult::read(reply);
        if (result.loggedIn()) {
            if (result.token.isEmpty()) {
                // Going on without a token would bounce straight back here with no word.
                m_otpError = result.message.isEmpty() ? kNetworkError : result.message;
            } else {
                // The token is saved before the shop state is set and the screen leaves.
                co_await Api::saveToken(result.token);
                // Nothing of an earlier sign-in (a staff member, a role) may carry over.
                Shop::clear();
                Shop::role = result.role;
                if (result.staff)
                    Shop::staff = *result.staff;
                Shop::set(result.shop);
                // The shop state is set even if the screen is gone; only the busy flag and
                // navigation need the screen.
                if (!self)
                    co_return;
                _setBusy(false);
                auth::goHome(this);
                co_return;
            }
        } else if (result.registrationToken.isEmpty()) {
            // Neither signed in nor a registration to go on with: no usable answer.
            m_otpError = result.message.isEmpty()
                             ? QStringLiteral("Unexpected reply from the server")
                             : result.message;
        } else {
            // Hands on the registration token and the number; afterwards the busy flag is cleared
            // at the end.
            auth::openRegistration(this, result.registrationToken, number);
        }
    } catch (const ApiException &e) {
        hold.release();
        if (!self)
            co_return;
        if (step != m_stepGen) {
            _setBusy(false);
            co_return;
        }
        // A message for the "otp" field is preferred over the general one.
        m_otpError = e.field("otp").value_or(e.message);
    } catch (...) {
        hold.release();
        if (!self)
            co_return;
        if (step != m_stepGen) {
            _setBusy(false);
            co_return;
        }
        m_otpError = kNetworkError;
    }
    // Each path that reaches here has already checked self; this checks it again before touching
    // widgets.
    if (self)
        _setBusy(false);
}

// Returns to the number step. It is refused with a toast while a save::Hold is underway. Otherwise
// it bumps the generation so late answers are dropped, clears the code and its error, and keeps
// the typed number and its error.
void LoginScreen::_backToMobile()
{
    // Not while a code is asked for or checked: its answer belongs to this step.
    if (save::underway(this)) {
        common::toast(this, leave::waitText());
        return;
    }
    ++m_stepGen;
    m_otpStep = false;
    m_otpError.clear();
    m_boxes->field()->clear();
    refresh();
    setFocusProxy(m_mobile);
    m_mobile->setFocus(Qt::OtherFocusReason);
}
