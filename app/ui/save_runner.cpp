#include "ui/save_runner.h"

#include "base/format.h"
#include "net/api.h"
#include "ui/keyboard.h"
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
    Hold::Kind kind;
    const void *owner;                 // the hold this entry is for
    QList<QPointer<QWidget>> readOnly; // inputs made read-only for the wait
    QPointer<QWidget> veil;            // over the screen for the wait, one for all its holds
};

// The changes on their way, once for each. Never destroyed: a hold may go after the program's
// statics.
QList<Underway> &holds()
{
    static auto *all = new QList<Underway>();
    return *all;
}

const char *const kHeld = "held";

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
} // namespace

struct Hold::Private {
    QPointer<QWidget> screen;
    QPointer<QWidget> kept;   // had the keyboard when the change was sent
    QPointer<QWidget> parked; // holds it meanwhile, when the other cannot
    bool released = false;
};

Hold::Hold(QWidget *screen, Kind kind) : d(std::make_unique<Private>())
{
    d->screen = screen;
    if (QWidget *focus = QApplication::focusWidget(); within(screen, focus))
        d->kept = focus;
    if (!screen)
        return;
    // What is typed while the change is on its way would be lost to it: the inputs take none.
    // Those another change of the screen holds already are read-only, and stay its to free.
    Underway entry{screen, kind, d.get(), {}, {}};
    const auto hold = [&entry](QWidget *w, bool readOnly, auto setReadOnly) {
        if (readOnly)
            return;
        setReadOnly(true);
        entry.readOnly << QPointer<QWidget>(w);
        showHeld(w, true);
    };
    for (QLineEdit *e : screen->findChildren<QLineEdit *>())
        hold(e, e->isReadOnly(), [e](bool on) { e->setReadOnly(on); });
    for (QPlainTextEdit *e : screen->findChildren<QPlainTextEdit *>())
        hold(e, e->isReadOnly(), [e](bool on) { e->setReadOnly(on); });
    for (QTextEdit *e : screen->findChildren<QTextEdit *>())
        hold(e, e->isReadOnly(), [e](bool on) { e->setReadOnly(on); });
    // A drop-down takes no choice meanwhile (ui/keyboard) and looks held as the fields do.
    for (QComboBox *c : screen->findChildren<QComboBox *>())
        hold(c, c->property(kHeld).toBool(), [](bool) {});
    const bool veiled = std::any_of(holds().cbegin(), holds().cend(), [screen](const Underway &u) {
        return u.screen == screen && u.veil;
    });
    if (!veiled)
        entry.veil = new HeldVeil(screen);
    holds().append(entry);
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
    if (within(screen, focus))
        return;
    for (QWidget *w = d->kept; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::OtherFocusReason);
            d->parked = QApplication::focusWidget();
            return;
        }
        if (w == screen)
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
    QList<QPointer<QWidget>> held;
    QPointer<QWidget> veil;
    bool found = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).owner == d.get()) {
            Underway mine = all.takeAt(i);
            held = mine.readOnly;
            veil = mine.veil;
            found = true;
            break;
        }
    }
    // Another change of the same screen still on its way keeps the inputs held, and frees them
    // with its own.
    for (Underway &other : all) {
        if (other.screen == d->screen) {
            other.readOnly << held;
            held.clear();
            if (veil && !other.veil)
                other.veil = veil;
            veil = nullptr;
            break;
        }
    }
    delete veil.data();
    if (found)
        Q_EMIT Holds::instance()->changed();
    for (const QPointer<QWidget> &w : std::as_const(held)) {
        if (!w)
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(false);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setReadOnly(false);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setReadOnly(false);
        showHeld(w, false);
    }
    if (!d->kept || !d->parked || QApplication::focusWidget() != d->parked)
        return;
    if (d->kept->isEnabled() && d->kept->isVisible() && within(d->screen, d->kept))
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
    for (const Underway &u : std::as_const(holds()))
        if (within(u.screen, widget))
            return true;
    return false;
}

bool underwayWithin(const QWidget *scope)
{
    if (!scope)
        return false;
    for (const Underway &u : std::as_const(holds()))
        if (within(u.screen, scope) || within(scope, u.screen))
            return true;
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
