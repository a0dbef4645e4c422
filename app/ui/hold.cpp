#include "ui/hold.h"

#include "base/format.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace save {

struct Hold::Private {
    QPointer<QWidget> screen;
    QList<QPointer<QWidget>> windows; // the dialogs it was started from
    Kind kind = Kind::Save;
    QPointer<QWidget> home;          // the screen's window
    QList<QPointer<QWidget>> locked; // the widgets it holds
    QList<QPointer<QWidget>> veiled; // the scopes it veils
    QPointer<QWidget> kept;          // had the keyboard when the change was sent
    QPointer<QWidget> parked;        // holds it meanwhile, when the other cannot
    bool released = false;

    // Whether `w` lies in the held screen or in one of the dialogs the change was started from.
    bool holds(const QWidget *w) const
    {
        return within(screen, w) ||
               std::any_of(windows.cbegin(), windows.cend(),
                           [w](const QPointer<QWidget> &window) { return within(window, w); });
    }
    bool isScope(const QWidget *w) const
    {
        return w && (w == screen || std::any_of(windows.cbegin(), windows.cend(),
                                                [w](const QPointer<QWidget> &window) {
                                                    return window.data() == w;
                                                }));
    }
};

namespace {

// ---- Where holds are ----

// The changes on their way: the holds themselves, each from its making until its release. Never
// destroyed: a hold may go after the program's statics.
QList<const Hold::Private *> &onTheirWay()
{
    static auto *all = new QList<const Hold::Private *>();
    return *all;
}

Surroundings &surroundings()
{
    static auto *given = new Surroundings();
    return *given;
}

// Never destroyed: read by a hold that may go after the program's statics.
QPointer<QWidget> &actingWindow()
{
    static auto *window = new QPointer<QWidget>();
    return *window;
}

bool isDialog(const QWidget *w)
{
    return w->windowType() == Qt::Dialog || w->windowType() == Qt::Sheet;
}

// The dialogs or sheets over the screen's window that a change of the screen was started from:
// the one the user's press or key now being handled went to, when it was opened over the
// screen's window or over another such dialog, with the dialogs between them. A change that the
// program starts by itself (the next step after an answer) holds no dialog: one open then (a
// question before closing the window) is the user's to answer. Nor does one that closed to send.
QList<QPointer<QWidget>> startedFrom(const QWidget *screen)
{
    const QWidget *home = screen->window();
    QWidget *acted = actingWindow();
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

// ---- The look of a held widget ----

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

// Watches the inputs a hold made read-only: once the screen's own code sets the read-only state
// of one meanwhile (Qt tells it for a page of text at every call, for a line when the state
// changes), the state is the screen's again, and the hold has nothing to give back.
class ReadOnlyWatch final : public QObject {
public:
    static ReadOnlyWatch *instance()
    {
        // Never destroyed: an input may go after the program's statics.
        static auto *one = new ReadOnlyWatch();
        return one;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ReadOnlyChange) {
            watched->setProperty(kMadeReadOnly, QVariant());
            watched->removeEventFilter(this);
        }
        return false;
    }
};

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
            w->installEventFilter(ReadOnlyWatch::instance());
        }
        showHeld(w, true);
    }
    if (w->focusPolicy() & Qt::ClickFocus) {
        w->setProperty(kClickPolicy, int(w->focusPolicy()));
        setOwnPolicy(w, Qt::FocusPolicy(w->focusPolicy() & ~Qt::ClickFocus));
    }
}

// The last hold on the widget is gone: it has back what the holds took from it.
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
        w->removeEventFilter(ReadOnlyWatch::instance());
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

} // namespace

// ---- Hold ----

Hold::Hold(QWidget *screen, Kind kind) : d(std::make_unique<Private>())
{
    d->screen = screen;
    d->kind = kind;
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
    onTheirWay().append(d.get());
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
            const auto &entryOf = surroundings().entryOf;
            QWidget *entry = entryOf ? entryOf(screen) : nullptr;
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
    QList<const Private *> &all = onTheirWay();
    const bool listed = all.removeAll(d.get()) > 0;
    // Another change of the same screen still on its way keeps what both hold held.
    for (const QPointer<QWidget> &w : std::as_const(d->locked))
        if (w)
            unlock(w);
    for (const QPointer<QWidget> &scope : std::as_const(d->veiled))
        if (scope)
            unveil(scope);
    d->locked.clear();
    d->veiled.clear();
    if (listed)
        Q_EMIT Holds::instance()->changed();
    // "Saving… wait for the answer" said while this change was on its way goes with it, unless
    // another change is still on its way in that window.
    QList<QPointer<QWidget>> windows = d->windows;
    windows.prepend(d->home);
    const auto &windowFree = surroundings().windowFree;
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        const bool stillHeld =
            std::any_of(all.cbegin(), all.cend(), [&window](const Private *other) {
                return (other->screen && other->screen->window() == window) ||
                       other->windows.contains(window);
            });
        if (window && !stillHeld && windowFree)
            windowFree(window);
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

// ---- Where changes are on their way ----

bool isText(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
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
    const QList<const Hold::Private *> &all = onTheirWay();
    return std::any_of(all.cbegin(), all.cend(),
                       [widget](const Hold::Private *h) { return h->holds(widget); });
}

QWidget *noticeHost(QWidget *widget)
{
    for (const Hold::Private *h : std::as_const(onTheirWay()))
        if (h->screen && h->holds(widget))
            return h->screen;
    return widget;
}

bool underwayWithin(const QWidget *scope)
{
    if (!scope)
        return false;
    for (const Hold::Private *h : std::as_const(onTheirWay())) {
        if (within(h->screen, scope) || within(scope, h->screen))
            return true;
        for (const QPointer<QWidget> &window : h->windows)
            if (within(window, scope) || within(scope, window))
                return true;
    }
    return false;
}

QStringList savesUnderway(const QWidget *widget)
{
    QStringList out;
    const QWidget *window = widget ? widget->window() : nullptr;
    for (const Hold::Private *h : std::as_const(onTheirWay()))
        if (h->screen && h->kind == Hold::Kind::Save && (!window || h->screen->window() == window))
            out << titleOf(h->screen);
    return out;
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

void noteActingWindow(QWidget *window)
{
    actingWindow() = window;
}

void setSurroundings(Surroundings given)
{
    surroundings() = std::move(given);
}

} // namespace save
