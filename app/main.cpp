/*
 * Starts the application. initialise() installs the theme, keyboard and session helpers; the root
 * widget hosts a navigator with the splash, sign-in and home routes and opens the splash first.
 * The splash animates its wordmark while it loads server metadata and the stored token and waits
 * at least minimumMs, then replaces itself with sign-in when there is no token, or, after GET /me,
 * with the home screen.
 */
#include "main.h"

#include "kit/document_services.h"
#include "ui/session_guard.h"

#include "base/async.h"
#include "components/app_loader.h"
#include "net/api.h"
#include "screen_table.h"
#include "screens/auth/auth_routes.h"
#include "screens/home/home_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "ui/close_guard.h"
#include "ui/keyboard.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/plain_labels.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

// _start awaits a pause of this length besides its loading, so the splash stays at least this long
// and its 1400 ms intro has ended by then.
int SplashScreen::minimumMs = 1700;

void VelmoraApp::initialise(QApplication &app)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    // No display name: the platform would add it to every window title ("... — Velmora").
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    theme::apply(app, theme::buildTheme());
    keyboard::install(app);
    plainLabels::install(app);
    sessionGuard::install();
    kit::installDocumentServices();
    screenTable::install();
}

VelmoraApp::VelmoraApp(QWidget *parent) : QWidget(parent), m_nav(new nav::Navigator(this))
{
    setObjectName(QStringLiteral("velmoraApp"));
    common::markLayoutFrame(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_nav);
    m_nav->setRoutes({
        {QStringLiteral("/"), [] { return new SplashScreen(); }},
        {QStringLiteral("/login"), [] { return auth::loginRoute(); }},
        {QStringLiteral("/home"), [] { return new HomeScreen(); }},
    });
    sessionGuard::root = m_nav;
    // Opening "/" builds the splash, whose first show starts the start-up.
    m_nav->clearToByProgram(QStringLiteral("/"));
}

void VelmoraApp::showEvent(QShowEvent *)
{
    // Closing the window while a save is on its way asks first.
    closeGuard::install(window());
}

// ---- SplashScreen ----

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_loader = new AppLoader(150, this);
}

double SplashScreen::_seg(double t, double a, double b)
{
    // An ease-out cubic over [a, b]: with a 0, b 0.55 and t 0.275, x is 0.5, u is 0.5 and the
    // result 0.875; before a it is 0, after b it is 1.
    double x = (t - a) / (b - a);
    x = std::clamp(x, 0.0, 1.0);
    const double u = 1 - x;
    return 1 - u * u * u;
}

void SplashScreen::showEvent(QShowEvent *)
{
    // The intro and the start-up run once, even when the splash is shown again.
    if (m_started)
        return;
    m_started = true;
    _intro = new QVariantAnimation(this);
    _intro->setStartValue(0.0);
    _intro->setEndValue(1.0);
    _intro->setDuration(1400);
    connect(_intro, &QVariantAnimation::valueChanged, this, [this] { update(); });
    _intro->start();
    _start();
}

void SplashScreen::resizeEvent(QResizeEvent *)
{
    // Centred horizontally, 24 px above the bottom edge.
    m_loader->move((width() - m_loader->width()) / 2, height() - 24 - m_loader->height());
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    const double t = _intro ? _intro->currentValue().toDouble() : 0.0;
    // s1 fades the text in and lifts it from 12 and 16 px below its place; s2 starts at 0.35,
    // while s1 is still under way, and widens the gold bar to 90 px.
    const double s1 = _seg(t, 0, 0.55);
    const double s2 = _seg(t, 0.35, 0.9);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont welcome = theme::font(theme::Text::Item);
    welcome.setWeight(QFont::Bold);
    welcome.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    QFont word = theme::font(theme::Text::Wordmark);
    word.setLetterSpacing(QFont::AbsoluteSpacing, 2);

    const QFontMetrics fmWelcome(welcome);
    const QFontMetrics fmWord(word);
    const QString first = QStringLiteral("VEL");
    const QString second = QStringLiteral("MORA");
    const int wordWidth = fmWord.horizontalAdvance(first + second);
    // The welcome line, a 6 px gap, the wordmark, a 12 px gap and the 3 px bar, so the whole
    // column is centred vertically.
    const int columnHeight = fmWelcome.height() + 6 + fmWord.height() + 12 + 3;
    int y = (height() - columnHeight) / 2;

    p.setOpacity(s1);
    p.setFont(welcome);
    p.setPen(QColor(theme::splashMuted));
    const QString welcomeText = QStringLiteral("WELCOME TO");
    const int welcomeWidth = fmWelcome.horizontalAdvance(welcomeText);
    p.drawText(QPointF((width() - welcomeWidth) / 2.0, y + fmWelcome.ascent() + 12 * (1 - s1)),
               welcomeText);
    y += fmWelcome.height() + 6;

    p.setFont(word);
    const double wordX = (width() - wordWidth) / 2.0;
    const double wordBase = y + fmWord.ascent() + 16 * (1 - s1);
    p.setPen(QColor(theme::navy));
    p.drawText(QPointF(wordX, wordBase), first);
    p.setPen(QColor(theme::gold));
    // The second part starts at the first part's advance, so the two colours read as one word.
    p.drawText(QPointF(wordX + fmWord.horizontalAdvance(first), wordBase), second);
    y += fmWord.height() + 12;

    p.setOpacity(1);
    const double barWidth = 90 * s2;
    p.fillRect(QRectF((width() - barWidth) / 2.0, y, barWidth, 3), QColor(theme::gold));
}

namespace {

// A pause that never ends early: coarse timers may fire a little before their interval. The
// timer belongs to the pause alone, so closing the splash cannot resume the start-up midway.
QCoro::Task<void> pauseFor(int ms)
{
    async::Completion<bool> done;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // The completion is copied into the slot; the timer lives in the coroutine frame until the
    // await ends, so it cannot outlive the pause.
    QObject::connect(&timer, &QTimer::timeout, [done] { done.complete(true); });
    timer.start(ms);
    co_await done;
}

} // namespace

QCoro::Task<void> SplashScreen::_start()
{
    QPointer<SplashScreen> self = this;
    // The lookup request goes out first, before the token is read, so it never carries one.
    auto meta = Meta::load();
    // Metadata, token and pause all start before the first await, so the splash waits for the
    // slowest of them rather than their sum.
    auto token = Api::loadToken();
    auto pause = pauseFor(minimumMs);
    co_await meta;
    try {
        co_await token;
    } catch (...) {
        // An unreadable store counts as no stored token.
    }
    co_await pause;
    // The splash may have been closed during the waits; then nothing is navigated.
    if (!nav::isOpen(self))
        co_return;
    auto *navigator = nav::Navigator::of(self);
    if (!navigator)
        co_return;
    if (!Api::token()) {
        navigator->clearToByProgram(QStringLiteral("/login"));
        co_return;
    }
    try {
        const json::value me = co_await Api::get(QStringLiteral("/me"));
        // The /me reply is stored through Shop::set before the home screen opens.
        Shop::set(me);
    } catch (const ApiException &e) {
        // 401/403 are handled program-wide (token cleared, sign-in shown). Anything else means
        // the server cannot serve us now: go on to the home screen, which asks again.
        if (e.status == 401 || e.status == 403)
            co_return;
    }
    // Checked again because the /me request was awaited.
    if (!nav::isOpen(self))
        co_return;
    if (auto *n = nav::Navigator::of(self))
        n->clearToByProgram(QStringLiteral("/home"));
}
