#include "ui/keyboard.h"

#include "ui/hold.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

namespace keyboard {

namespace {

// The cards that act as one button, with what pressing each does. Never destroyed: a card may
// go after the program's statics.
QHash<const QObject *, std::function<void()>> &cards()
{
    static auto *all = new QHash<const QObject *, std::function<void()>>();
    return *all;
}

class Conventions final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A page that scrolls does not take the keyboard itself: Tab would stop on it for
        // nothing, and a ring round a whole page tells nothing. The controls inside it take the
        // keyboard, and the page scrolls to them.
        if (event->type() == QEvent::Polish) {
            if (auto *scroll = qobject_cast<QScrollArea *>(watched))
                scroll->setFocusPolicy(Qt::NoFocus);
            // A drop-down or a box of numbers that passes under the pointer while the page
            // scrolls does not take the keyboard from the wheel either.
            if (auto *w = qobject_cast<QWidget *>(watched);
                w && turnsByWheel(w) && w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            save::underway(watched))
            return holdBack(watched, static_cast<QKeyEvent *>(event));
        if (holdsValue(event->type()) && save::underway(watched))
            return holdValue(watched, event);
        if (event->type() == QEvent::FocusIn) {
            // A control that Tab reaches outside the visible part of its page is scrolled into
            // view as it takes the keyboard, also where Tab came from outside the page (the
            // page scrolls to what Tab reaches within it by itself).
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                if (auto *w = qobject_cast<QWidget *>(watched))
                    showInPages(w);
            return false;
        }
        if (event->type() == QEvent::Wheel) {
            // The wheel scrolls the page: a closed drop-down or a box of numbers under the
            // pointer hands it on to the page around it, also while it has the keyboard (a
            // value picked a moment ago keeps it). Values change by their list or by keys; an
            // open list is a window of its own and still scrolls by the wheel.
            auto *w = qobject_cast<QWidget *>(watched);
            if (!w || !turnsByWheel(w))
                return false;
            event->ignore();
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *target = qobject_cast<QWidget *>(watched);
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // A painted card that acts as one button is pressed by Space too, as a button is.
        const std::function<void()> press = button ? nullptr : cards().value(watched);
        const bool card = bool(press);
        if (!button && !card)
            return false;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter && !(card && key->key() == Qt::Key_Space))
            return false;
        // Ctrl+Enter and the like are shortcuts of their screens.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        // Only the control the key was meant for, not the ones around it as the key travels
        // up from the focused control inside them; check boxes and radio buttons keep Space,
        // so that Enter in a dialog still reaches its default button.
        QWidget *focus = target->window()->focusWidget();
        if ((focus && focus != target && target->isAncestorOf(focus)) ||
            qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            return false;
        if (!target->isEnabled() || !target->isVisible())
            return true;
        if (key->isAutoRepeat())
            return true;
        if (card) {
            press();
            return true;
        }
        auto *tool = qobject_cast<QToolButton *>(button);
        if (tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup)
            tool->showMenu();
        else
            button->click();
        return true;
    }

private:
    // A control whose value the wheel would turn: a drop-down or a box of numbers or dates.
    static bool turnsByWheel(const QWidget *w)
    {
        return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
    }

    // "Saving… wait for the answer", for the screen whose change holds `w`: it goes with that
    // change, and with the screen should it close or be covered first.
    static void sayWait(QWidget *w)
    {
        QWidget *screen = save::noticeHost(w);
        common::toast(screen, leave::waitText(), screen);
    }

    // Every page around the widget scrolls it into view, the innermost first.
    static void showInPages(QWidget *w)
    {
        for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (auto *page = qobject_cast<QScrollArea *>(p);
                page && page->widget() && page->widget()->isAncestorOf(w))
                page->ensureWidgetVisible(w);
    }

    // While a change of the screen is on its way, a key pressed on it opens, closes or presses
    // nothing: no shortcut of the screen or of the shell around it (F9 would make a new form,
    // Esc would close this one and its answer would find nobody), and no Enter or Space on a
    // button. A key that would leave the screen says why nothing happens. The inputs take no
    // typing meanwhile (save::Hold makes them read-only).
    static bool holdBack(QObject *watched, QKeyEvent *key)
    {
        auto *target = qobject_cast<QWidget *>(watched);
        if (key->type() == QEvent::ShortcutOverride) {
            // Taken by the focused control: the key comes to it as a plain key press instead
            // of reaching a shortcut.
            key->accept();
            if (target && leavingKey(key) && !key->isAutoRepeat())
                sayWait(target);
            return true;
        }
        QWidget *focus = target ? target->window()->focusWidget() : nullptr;
        if (focus && focus != target && target->isAncestorOf(focus))
            return false; // decided where the key was meant to go
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Tab goes round the screen's own controls, from every one of them (a field of
            // several lines that passes Tab on included): past its last one lies the shell.
            return tabWithin(target,
                             key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        default:
            // On a control that is no text a key would change what went out: Space on a
            // button, a card or a drop-down, the arrows on a drop-down, a box of numbers or the
            // rows of a list, a letter that picks an entry. In a text (held read-only) only the
            // keys that move, select or copy go on: another may open what the field holds (the
            // date picker of a date's field opens on Down).
            return !save::isText(target) || !onlyReads(key, target);
        }
    }

    // Keys that only move through a text, select in it or copy from it.
    static bool onlyReads(const QKeyEvent *key, const QWidget *text)
    {
        const bool lines = !qobject_cast<const QLineEdit *>(text);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return lines;
        default:
            return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll);
        }
    }

    // The keys by which the user leaves a screen: Esc, the function keys, and Ctrl or Alt with a
    // letter or a digit (the shell's menus), but the editing keys of a text.
    static bool leavingKey(const QKeyEvent *key)
    {
        const int k = key->key();
        if (k == Qt::Key_Escape || (k >= Qt::Key_F1 && k <= Qt::Key_F35))
            return true;
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) &&
            (k == Qt::Key_A || k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X ||
             k == Qt::Key_Y || k == Qt::Key_Z))
            return false;
        return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    }

    // Events by which the pointer acts on a control, changes a value or drops something in.
    static bool holdsValue(QEvent::Type type)
    {
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
               type == QEvent::MouseButtonRelease || type == QEvent::Wheel ||
               type == QEvent::Drop || type == QEvent::DragEnter || type == QEvent::DragMove;
    }

    // While a change of the screen is on its way, nothing on the screen acts: what went out is
    // what the screen shows when the answer comes. A press anywhere on it (a button, a check
    // box, a drop-down, a link, a row of a list, a painted card, a field) does nothing and says
    // why; so does a drop. Only its scroll bars and the wheel over the page still move the view,
    // which changes nothing: the wheel over a drop-down or a box of numbers is held too.
    static bool holdValue(QObject *watched, QEvent *event)
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        switch (event->type()) {
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
            event->ignore();
            return true;
        case QEvent::Wheel: {
            const bool valued =
                qobject_cast<QComboBox *>(watched) || qobject_cast<QAbstractSpinBox *>(watched);
            if (!valued)
                return false;
            event->accept();
            return true;
        }
        default:
            break;
        }
        if (movesTheView(w))
            return false;
        if (event->type() != QEvent::MouseButtonRelease)
            sayWait(w);
        event->accept();
        return true;
    }

    // A scroll bar, or a part of one.
    static bool movesTheView(const QWidget *w)
    {
        for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
            if (qobject_cast<const QScrollBar *>(p))
                return true;
        return false;
    }

    static bool tabWithin(QWidget *from, bool forward)
    {
        QWidget *next = from;
        for (int guard = 0; guard < 10000; ++guard) {
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
            if (!next || next == from)
                return true;
            if (save::underway(next) && next->isEnabled() && next->isVisible() &&
                (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy()) {
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return true;
    }
};

// Tells the holds the window each press or key of the user goes to, as it comes in (a change
// started while it is handled was started there), and that none is being handled once the event
// loop delivers anything else: a queued call or a timer, by which an answer of the server comes,
// or at the latest the note's own clearing, queued as the press came in.
class ActingWindow final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            break;
        case QEvent::MetaCall:
        case QEvent::Timer:
        case QEvent::SockAct:
        case QEvent::SockClose:
            if (m_noted) {
                m_noted = false;
                save::noteActingWindow(nullptr);
            }
            return false;
        default:
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        save::noteActingWindow(widget->window());
        if (!m_noted) {
            m_noted = true;
            // Its delivery, a queued call, ends the note (above).
            QMetaObject::invokeMethod(
                this, [] {}, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_noted = false;
};

bool isInput(const QWidget *w)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

bool inAppBar(const QWidget *w, const QWidget *screen)
{
    for (const QWidget *p = w; p && p != screen; p = p->parentWidget())
        if (p->objectName() == QLatin1String("appBar"))
            return true;
    return false;
}

bool takesTab(const QWidget *w, const QWidget *screen)
{
    return w != screen && screen->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(screen) &&
           (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

} // namespace

void markPressable(QWidget *widget, std::function<void()> press)
{
    if (!cards().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [widget] { cards().remove(widget); });
    cards().insert(widget, std::move(press));
}

void install(QApplication &app)
{
    const QString name = QStringLiteral("keyboardConventions");
    if (app.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *conventions = new Conventions(&app);
    conventions->setObjectName(name);
    app.installEventFilter(conventions);
    // Installed after the conventions, so it sees first the presses and keys they hold back.
    app.installEventFilter(new ActingWindow(conventions));
    // What a change on its way needs of the screens around it.
    save::Surroundings around;
    around.entryOf = [](QWidget *screen) { return entryOf(screen); };
    around.windowFree = [](QWidget *window) { common::withdrawToast(window, leave::waitText()); };
    save::setSurroundings(std::move(around));
}

QWidget *entryOf(QWidget *screen)
{
    if (!screen)
        return nullptr;
    if (QWidget *proxy = screen->focusProxy()) {
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        return proxy;
    }
    QWidget *control = nullptr;
    for (QWidget *w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (!takesTab(w, screen))
            continue;
        if (isInput(w))
            return w;
        if (!control && !inAppBar(w, screen))
            control = w;
    }
    return control;
}

QWidget *screenOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<nav::Navigator *>(w->parentWidget()))
            return w;
        if (w->isWindow())
            return w;
    }
    return widget;
}

void focusEntry(QWidget *screen)
{
    if (!screen)
        return;
    const QWidget *now = QApplication::focusWidget();
    if (now && screen->isAncestorOf(now) && isInput(now))
        return;
    // A screen may place the keyboard itself when it receives it (in its focusInEvent: the
    // chosen period, the first report); otherwise its entry takes it.
    if (!screen->focusProxy() && screen->window()->isActiveWindow()) {
        screen->setFocus(Qt::OtherFocusReason);
        const QWidget *placed = QApplication::focusWidget();
        if (placed && placed != screen && screen->isAncestorOf(placed))
            return;
    }
    if (QWidget *entry = entryOf(screen))
        entry->setFocus(Qt::OtherFocusReason);
    else
        screen->setFocus(Qt::OtherFocusReason);
}

QList<QShortcut *> scrollByKeys(QWidget *screen, std::function<QAbstractScrollArea *()> scroll)
{
    const std::pair<Qt::Key, QAbstractSlider::SliderAction> keys[] = {
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    QList<QShortcut *> made;
    for (const auto &[key, action] : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key), screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, screen, [scroll, action = action] {
            if (QAbstractScrollArea *area = scroll ? scroll() : nullptr)
                area->verticalScrollBar()->triggerAction(action);
        });
        made << shortcut;
    }
    return made;
}

} // namespace keyboard
