#include "ui/save_runner.h"

#include "base/format.h"
#include "net/api.h"
#include "ui/keyboard.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

namespace save {

namespace {
const QString kSomethingWrong = QStringLiteral("Something went wrong.");

// What a save answered by no JSON says (a captive portal's page): the form's words for no
// answer, told as an unexpected reply.
QString unexpectedReply(const QString &unknownWords)
{
    static const QString noAnswer = QStringLiteral("No answer from the server");
    if (unknownWords.startsWith(noAnswer))
        return QStringLiteral("Unexpected reply from the server") +
               unknownWords.mid(noAnswer.size());
    return QStringLiteral(
        "Unexpected reply from the server. It may have been saved: check before saving again.");
}

// A light wash over a held screen, so that the whole of it looks held: its buttons, lists and
// cards as much as its inputs, and whatever a screen adds later. The pointer passes through it
// to the controls below, where ui/keyboard refuses what would act; its scroll bars still scroll.
class HeldVeil final : public QWidget {
public:
    explicit HeldVeil(QWidget *screen) : QWidget(screen)
    {
        setObjectName(QStringLiteral("heldVeil"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(screen->rect());
        screen->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest)
                raise();
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, 90));
    }
};

struct Underway {
    QPointer<QWidget> screen;
    // The dialogs or sheets over the screen's window that the change was started from: where
    // the user acts meanwhile, held as the screen is.
    QList<QPointer<QWidget>> windows;
    Hold::Kind kind;
    const void *owner; // the hold this entry is for
};

// The changes on their way, once for each. Never destroyed: a hold may go after the program's
// statics.
QList<Underway> &holds()
{
    static auto *all = new QList<Underway>();
    return *all;
}

// Whether `w` lies in a held screen or in one of the dialogs its change was started from.
bool inScopes(const QWidget *screen, const QList<QPointer<QWidget>> &windows, const QWidget *w)
{
    if (within(screen, w))
        return true;
    return std::any_of(windows.cbegin(), windows.cend(),
                       [w](const QPointer<QWidget> &window) { return within(window, w); });
}

bool inScopes(const Underway &u, const QWidget *w)
{
    return inScopes(u.screen, u.windows, w);
}

const char *const kHeld = "held";
// What the holds on a widget did to it, kept on the widget so that it goes with it: how many
// holds cover it, and what the first one changed, for the last one to undo.
const char *const kHolds = "_holds";
const char *const kMadeReadOnly = "_heldReadOnly";
const char *const kClickPolicy = "_heldFocusPolicy";
const char *const kVeils = "_heldVeils";

// Marks an input held for the wait, and the framed box it sits in (a field's), so that the
// theme shows it.
void showHeld(QWidget *input, bool held)
{
    const auto mark = [held](QWidget *w) {
        w->setProperty(kHeld, held);
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    };
    mark(input);
    QWidget *w = input->parentWidget();
    for (int up = 0; w && up < 3 && !w->isWindow(); ++up, w = w->parentWidget())
        if (w->property("inputFrame").toBool()) {
            mark(w);
            break;
        }
}

// The title of a screen's own app bar, the nearest to the screen; "" without one.
QString titleOf(const QWidget *screen)
{
    const QLabel *nearest = nullptr;
    int nearestDepth = 0;
    for (const QLabel *l : screen->findChildren<QLabel *>(QStringLiteral("appBarTitle"))) {
        int depth = 0;
        for (const QWidget *w = l; w && w != screen; w = w->parentWidget())
            ++depth;
        if (!nearest || depth < nearestDepth) {
            nearest = l;
            nearestDepth = depth;
        }
    }
    return nearest ? nearest->text().simplified() : QString();
}

bool isText(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
}

bool isReadOnly(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->isReadOnly();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->isReadOnly();
    return false;
}

void setReadOnly(QWidget *w, bool on)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(on);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setReadOnly(on);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(on);
}

// Sets the widget's own focus policy: Qt passes it on to the widget's focus proxy, whose own is
// kept.
void setOwnPolicy(QWidget *w, Qt::FocusPolicy policy)
{
    QList<std::pair<QWidget *, Qt::FocusPolicy>> proxies;
    for (QWidget *p = w->focusProxy(); p && proxies.size() < 16; p = p->focusProxy())
        proxies.append({p, p->focusPolicy()});
    w->setFocusPolicy(policy);
    for (const auto &[proxy, kept] : std::as_const(proxies))
        proxy->setFocusPolicy(kept);
}

// Takes a widget into a hold. What is typed while the change is on its way would be lost to
// it: an input takes none, and looks held (a date's box, read-only by itself, and a drop-down,
// which takes no choice meanwhile, look held as well; a page of text that is only read does
// not). And no widget takes the keyboard from a press: Qt moves it before the press is refused
// (ui/keyboard), and a field left by it would react as if the user had moved on.
void lock(QWidget *w)
{
    const int before = w->property(kHolds).toInt();
    w->setProperty(kHolds, before + 1);
    if (before > 0)
        return;
    const bool text = isText(w);
    if ((text && (!isReadOnly(w) || qobject_cast<QLineEdit *>(w))) ||
        qobject_cast<QComboBox *>(w)) {
        if (text && !isReadOnly(w)) {
            setReadOnly(w, true);
            w->setProperty(kMadeReadOnly, true);
        }
        showHeld(w, true);
    }
    if (w->focusPolicy() & Qt::ClickFocus) {
        w->setProperty(kClickPolicy, int(w->focusPolicy()));
        setOwnPolicy(w, Qt::FocusPolicy(w->focusPolicy() & ~Qt::ClickFocus));
    }
}

// The last hold on the widget is gone: it is as it was.
void unlock(QWidget *w)
{
    const int left = w->property(kHolds).toInt() - 1;
    if (left > 0) {
        w->setProperty(kHolds, left);
        return;
    }
    w->setProperty(kHolds, QVariant());
    if (const QVariant policy = w->property(kClickPolicy); policy.isValid()) {
        w->setProperty(kClickPolicy, QVariant());
        // Unless the widget's own code chose another meanwhile.
        if (int(w->focusPolicy()) == (policy.toInt() & ~int(Qt::ClickFocus)))
            setOwnPolicy(w, Qt::FocusPolicy(policy.toInt()));
    }
    if (w->property(kMadeReadOnly).toBool()) {
        w->setProperty(kMadeReadOnly, QVariant());
        setReadOnly(w, false);
    }
    if (w->property(kHeld).toBool())
        showHeld(w, false);
}

// One veil over a held scope, whatever the number of holds on it.
void veil(QWidget *scope)
{
    const int before = scope->property(kVeils).toInt();
    scope->setProperty(kVeils, before + 1);
    if (before == 0)
        new HeldVeil(scope);
}

void unveil(QWidget *scope)
{
    const int left = scope->property(kVeils).toInt() - 1;
    scope->setProperty(kVeils, left > 0 ? QVariant(left) : QVariant());
    if (left <= 0)
        delete scope->findChild<HeldVeil *>(QStringLiteral("heldVeil"), Qt::FindDirectChildrenOnly);
}

bool isDialog(const QWidget *w)
{
    return w->windowType() == Qt::Dialog || w->windowType() == Qt::Sheet;
}

// The dialogs or sheets over the screen's window that a change of the screen was started from:
// the one the user's press or key went to (keyboard::actingWindow), when it was opened over the
// screen's window or over another such dialog, with the dialogs between them. A change that the
// program starts by itself (the next step after an answer) holds no dialog: one open then (a
// question before closing the window) is the user's to answer. Nor does one that closed to send.
QList<QPointer<QWidget>> startedFrom(const QWidget *screen)
{
    const QWidget *home = screen->window();
    QWidget *acted = keyboard::actingWindow();
    // A pop-up (a menu, a drop-down's list) belongs to the window it opened from.
    while (acted && acted != home && !isDialog(acted))
        acted = acted->parentWidget() ? acted->parentWidget()->window() : nullptr;
    QList<QPointer<QWidget>> chain;
    for (QWidget *w = acted; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == home)
            return chain;
        if (!isDialog(w) || !w->isVisible())
            return {};
        chain << QPointer<QWidget>(w);
    }
    return {};
}
} // namespace

struct Hold::Private {
    QPointer<QWidget> screen;
    QList<QPointer<QWidget>> windows; // the dialogs it was started from
    QPointer<QWidget> home;           // the screen's window
    QList<QPointer<QWidget>> locked;  // the widgets it holds
    QList<QPointer<QWidget>> veiled;  // the scopes it veils
    QPointer<QWidget> kept;           // had the keyboard when the change was sent
    QPointer<QWidget> parked;         // holds it meanwhile, when the other cannot
    bool released = false;

    bool holds(const QWidget *w) const { return inScopes(screen, windows, w); }
    bool isScope(const QWidget *w) const
    {
        return w && (w == screen || std::any_of(windows.cbegin(), windows.cend(),
                                                [w](const QPointer<QWidget> &window) {
                                                    return window.data() == w;
                                                }));
    }
};

Hold::Hold(QWidget *screen, Kind kind) : d(std::make_unique<Private>())
{
    d->screen = screen;
    if (!screen)
        return;
    d->home = screen->window();
    d->windows = startedFrom(screen);
    if (QWidget *focus = QApplication::focusWidget(); d->holds(focus))
        d->kept = focus;
    QList<QWidget *> scopes{screen};
    for (const QPointer<QWidget> &w : std::as_const(d->windows))
        scopes << w.data();
    for (QWidget *scope : std::as_const(scopes)) {
        QList<QWidget *> all = scope->findChildren<QWidget *>();
        all.prepend(scope);
        // The parts around the screen would take the keyboard from a press on it as well.
        for (QWidget *p = scope; !p->isWindow() && p->parentWidget(); p = p->parentWidget())
            all << p->parentWidget();
        for (QWidget *w : std::as_const(all)) {
            lock(w);
            d->locked << QPointer<QWidget>(w);
        }
        veil(scope);
        d->veiled << QPointer<QWidget>(scope);
    }
    holds().append(Underway{screen, d->windows, kind, d.get()});
    Q_EMIT Holds::instance()->changed();
}

Hold::~Hold()
{
    release();
}

void Hold::keepKeyboard()
{
    // The busy state disables the pressed button, and Qt hands the keyboard on to the next
    // control of the window, which may lie outside the screen (the desktop shell's bell): a key
    // pressed then would open something over the form. It waits on the nearest part of the
    // screen that can hold it instead.
    QWidget *focus = QApplication::focusWidget();
    const QPointer<QWidget> &screen = d->screen;
    if (!d->kept) {
        // The entry was made in a dialog that closed to send it (a payment): the keyboard, left
        // in the closed dialog, comes back to the screen it was opened over.
        if (screen && screen->isVisible() && (!focus || !focus->window()->isVisible())) {
            screen->window()->activateWindow();
            QWidget *entry = keyboard::entryOf(screen);
            (entry ? entry : screen.data())->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (d->holds(focus))
        return;
    for (QWidget *w = d->kept; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::OtherFocusReason);
            d->parked = QApplication::focusWidget();
            return;
        }
        if (d->isScope(w))
            return;
    }
}

void Hold::release()
{
    // Once the answer is in: the keyboard goes back to the control it came from, unless the
    // answer placed it (a refusal's first field) or the user moved it meanwhile.
    if (d->released)
        return;
    d->released = true;
    QList<Underway> &all = holds();
    all.removeIf([](const Underway &u) { return !u.screen; });
    const qsizetype before = all.size();
    all.removeIf([this](const Underway &u) { return u.owner == d.get(); });
    // Another change of the same screen still on its way keeps what both hold held.
    for (const QPointer<QWidget> &w : std::as_const(d->locked))
        if (w)
            unlock(w);
    for (const QPointer<QWidget> &scope : std::as_const(d->veiled))
        if (scope)
            unveil(scope);
    d->locked.clear();
    d->veiled.clear();
    if (all.size() != before)
        Q_EMIT Holds::instance()->changed();
    // "Saving… wait for the answer" said while this change was on its way goes with it, unless
    // another change is still on its way in that window.
    QList<QPointer<QWidget>> windows = d->windows;
    windows.prepend(d->home);
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        const bool stillHeld = std::any_of(all.cbegin(), all.cend(), [&window](const Underway &u) {
            return (u.screen && u.screen->window() == window) || u.windows.contains(window);
        });
        if (window && !stillHeld)
            common::withdrawToast(window, leave::waitText());
    }
    if (!d->kept || !d->parked || QApplication::focusWidget() != d->parked)
        return;
    if (d->kept->isEnabled() && d->kept->isVisible() && d->holds(d->kept))
        d->kept->setFocus(Qt::OtherFocusReason);
}

Holds *Holds::instance()
{
    // Never destroyed: a hold may go after the program's statics.
    static auto *one = new Holds();
    return one;
}

QString stillOnItsWay(const QStringList &what)
{
    QStringList named;
    for (const QString &w : what)
        if (!w.isEmpty() && !named.contains(w))
            named << QStringLiteral("\u201C%1\u201D").arg(w);
    if (named.isEmpty())
        return QStringLiteral("A save is still on its way: it may still be recorded.");
    const QString list = common::andList(named);
    return (named.size() == 1 ? QStringLiteral("The save of %1 is still on its way: it may still "
                                               "be recorded.")
                              : QStringLiteral("The saves of %1 are still on their way: they "
                                               "may still be recorded."))
        .arg(list);
}

bool within(const QWidget *scope, const QWidget *w)
{
    return scope && w && (scope == w || scope->isAncestorOf(w));
}

bool underway(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (!widget)
        return false;
    return std::any_of(holds().cbegin(), holds().cend(),
                       [widget](const Underway &u) { return inScopes(u, widget); });
}

QWidget *noticeHost(QWidget *widget)
{
    for (const Underway &u : std::as_const(holds()))
        if (u.screen && inScopes(u, widget))
            return u.screen;
    return widget;
}

bool underwayWithin(const QWidget *scope)
{
    if (!scope)
        return false;
    for (const Underway &u : std::as_const(holds())) {
        if (within(u.screen, scope) || within(scope, u.screen))
            return true;
        for (const QPointer<QWidget> &window : u.windows)
            if (within(window, scope) || within(scope, window))
                return true;
    }
    return false;
}

QStringList savesUnderway(const QWidget *widget)
{
    QStringList out;
    const QWidget *window = widget ? widget->window() : nullptr;
    for (const Underway &u : std::as_const(holds()))
        if (u.screen && u.kind == Hold::Kind::Save && (!window || u.screen->window() == window))
            out << titleOf(u.screen);
    return out;
}

Errors fieldErrors(const ApiException &e)
{
    Errors out;
    for (const auto &kv : e.errors) {
        QString message;
        if (kv.value().is_array()) {
            // The words for the form as a whole (key "") are all said; a field shows its first.
            QStringList texts;
            for (const json::value &m : kv.value().get_array()) {
                texts << json::text(m);
                if (!kv.key().empty())
                    break;
            }
            message = texts.join(u'\n');
        } else if (kv.key().empty() && !kv.value().is_null()) {
            message = json::text(kv.value());
        }
        // A field's value that is no list (a text) gives it no message.
        if (!message.isEmpty())
            out.insert(json::qs(kv.key()), message);
    }
    return out;
}

QString gatewayOutcome()
{
    return QStringLiteral("The server may have recorded it: check before saving again.");
}

QString unknownOutcome()
{
    return QStringLiteral(
        "No answer from the server. It may have been saved: check before saving again.");
}

QCoro::Task<std::optional<json::value>> attempt(QWidget *context, Action action, Hooks hooks)
{
    QPointer<QWidget> screen = context;
    const auto setBusy = [&hooks](bool on) {
        try {
            if (hooks.setBusy)
                hooks.setBusy(on);
        } catch (...) {
        }
    };
    Hold keeper(screen);
    setBusy(true);
    keeper.keepKeyboard();
    std::exception_ptr failure;
    try {
        json::value result = co_await action();
        setBusy(false);
        keeper.release();
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        if (e.unknownOutcome && hooks.onUnknownOutcome)
            hooks.onUnknownOutcome(e.status);
        const bool refused =
            !e.unknownOutcome && e.status >= 400 && e.status != 401 && e.status != 403;
        if (refused && hooks.onRefusal)
            hooks.onRefusal(e);
    } catch (...) {
    }
    // Nothing is shown for a screen that has gone; the busy flag still goes off below.
    if (nav::isOpen(screen)) {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &e) {
            try {
                if (e.status == 422 && hooks.onValidation) {
                    const QString notice = hooks.onValidation(e);
                    common::toast(screen, notice.isEmpty() ? e.message : notice);
                } else if (e.unknownOutcome && e.status >= 200 && e.status < 400 &&
                           (!hooks.unexpectedReply.isEmpty() || e.status < 300)) {
                    // An answer came, but none to the save: it was sent elsewhere, or a page
                    // that is no JSON stood in for it (a captive portal). Every form says so
                    // rather than that no answer came.
                    common::toast(screen, hooks.unexpectedReply.isEmpty()
                                              ? unexpectedReply(hooks.unknownOutcome)
                                              : hooks.unexpectedReply);
                } else if (e.unknownOutcome && e.status >= 300 && e.status < 400) {
                    // The server answered, but sent the save elsewhere: say so rather than that
                    // no answer came. It may still have been made, which the hook above has
                    // recorded.
                    common::toast(screen, e.message);
                } else if (e.unknownOutcome && e.status >= 502 && e.status <= 504) {
                    // A gateway answered in the server's place: it may have passed the change
                    // on before it failed.
                    common::toast(screen, hooks.gatewayOutcome.isEmpty() ? gatewayOutcome()
                                                                         : hooks.gatewayOutcome);
                } else if (e.unknownOutcome) {
                    // The request may have reached the server before the line went quiet, or
                    // its answer could not be read.
                    common::toast(screen, hooks.unknownOutcome.isEmpty() ? unknownOutcome()
                                                                         : hooks.unknownOutcome);
                } else {
                    common::showError(screen, e);
                }
            } catch (...) {
            }
        } catch (const std::exception &e) {
            common::showError(screen, e);
        } catch (...) {
            common::toast(screen, kSomethingWrong);
        }
    }
    setBusy(false);
    keeper.release();
    co_return std::nullopt;
}

// ---- Runner ----

Runner::Runner(QWidget *screen) : QObject(screen), m_screen(screen)
{
}

void Runner::setSentRows(const QString &list, QList<int> rows)
{
    m_sentRows.insert(list, std::move(rows));
}

void Runner::setErrorPlaces(std::function<QStringList(const Errors &)> place,
                            std::function<void()> clear)
{
    m_place = std::move(place);
    m_clear = std::move(clear);
}

QString Runner::screenKey(const QString &serverKey) const
{
    static const QRegularExpression positional(QStringLiteral("^([^.]+)\\.(\\d+)(\\..*)?$"));
    const auto m = positional.match(serverKey);
    if (!m.hasMatch())
        return serverKey;
    const auto rows = m_sentRows.constFind(m.captured(1));
    if (rows == m_sentRows.cend())
        return serverKey;
    bool ok = false;
    const int sent = m.captured(2).toInt(&ok);
    if (!ok || sent < 0 || sent >= rows->size())
        return serverKey;
    return m.captured(1) + u'.' + QString::number(rows->at(sent)) + m.captured(3);
}

QString Runner::validation(const ApiException &e)
{
    m_errors.clear();
    const Errors server = fieldErrors(e);
    for (auto it = server.cbegin(); it != server.cend(); ++it)
        m_errors.insert(screenKey(it.key()), it.value());
    const QStringList unplaced = m_place ? m_place(m_errors) : m_errors.values();
    // The server's summary goes with messages shown under their fields; when none found a
    // field, the messages themselves are the notice.
    const bool nonePlaced = !unplaced.isEmpty() && unplaced.size() == m_errors.size();
    if (m_fullNotice)
        return e.full();
    if (nonePlaced)
        return unplaced.join(u'\n');
    // Words for the form as a whole say more than the server's summary.
    const QString whole = m_errors.value(QString());
    return whole.isEmpty() ? e.message : whole;
}

void Runner::setRunning(bool on)
{
    m_running = on;
    Q_EMIT busyChanged(on);
}

QCoro::Task<std::optional<json::value>> Runner::run(Action action)
{
    if (m_running)
        co_return std::nullopt;
    QPointer<Runner> self = this;
    QPointer<QWidget> screen = m_screen;
    m_errors.clear();
    m_unknownOutcome = false;
    m_unknownStatus = 0;
    m_refusal.reset();
    if (m_clear)
        m_clear();
    Hooks hooks;
    hooks.setBusy = [self](bool on) {
        if (self)
            self->setRunning(on);
    };
    hooks.onValidation = [self](const ApiException &e) {
        return self ? self->validation(e) : QString();
    };
    hooks.onRefusal = [self](const ApiException &e) {
        if (self)
            self->m_refusal = Refusal{e.status, e.message};
    };
    hooks.unknownOutcome = m_unknown;
    hooks.gatewayOutcome = m_gateway;
    hooks.unexpectedReply = m_unexpected;
    hooks.onUnknownOutcome = [self](int status) {
        if (self) {
            self->m_unknownOutcome = true;
            self->m_unknownStatus = status;
            self->m_mayHaveChanged = true;
        }
    };
    // The hooks' closures are made in statements of their own above: a closure written inside
    // an awaiting statement is what GCC 12 destroys twice. The call is made before the await as
    // well, so that the parameters it builds from the action and the hooks (which own those
    // closures) are no objects of the awaiting statement, as the design's rule for awaits asks.
    auto task = attempt(screen, std::move(action), std::move(hooks));
    std::optional<json::value> result = co_await task;
    if (!self || !nav::isOpen(screen))
        co_return std::nullopt;
    if (result)
        Q_EMIT self->saved();
    co_return result;
}

QCoro::Task<std::optional<json::value>> Runner::post(QString path, json::object body)
{
    Action action = [path, body] { return Api::post(path, body); };
    auto task = run(std::move(action));
    co_return co_await task;
}

QCoro::Task<std::optional<json::value>> Runner::put(QString path, json::object body)
{
    Action action = [path, body] { return Api::put(path, body); };
    auto task = run(std::move(action));
    co_return co_await task;
}

QCoro::Task<std::optional<json::value>> Runner::patch(QString path, json::object body)
{
    Action action = [path, body] { return Api::patch(path, body); };
    auto task = run(std::move(action));
    co_return co_await task;
}

QCoro::Task<std::optional<json::value>> Runner::del(QString path)
{
    Action action = [path] { return Api::del(path); };
    auto task = run(std::move(action));
    co_return co_await task;
}

} // namespace save
