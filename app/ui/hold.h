#pragma once
// A change on its way for a screen, from the moment it is sent until its answer is in: what it
// holds, how a held widget looks, and where a change is on its way. The ways out of a screen
// (ui/keyboard, ui/nav, ui/leave, the questions of ui/notices) and the save runner
// (ui/save_runner) ask it; it asks none of them. What it needs of them comes to it: the window
// the user acts in is told by ui/keyboard as it handles each press or key (noteActingWindow),
// and where a screen takes the keyboard and how a wait notice goes are given once at start-up
// (setSurroundings).

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace save {

// A change on its way for a screen (every save::attempt() holds one; a change that is no form's
// save, a sign-in step, a delete, a mark-read, holds one itself). While it lives:
// - the screen is underway(): ui/keyboard holds back every key and every press of the pointer on
//   the screen that would press, pick, open or close something, and nothing leaves the screen
//   (ui/leave); a light wash over the screen shows it held;
// - the screen's inputs take no typing, paste or drop (they are read-only and show that they
//   are held), so that nothing typed meanwhile is lost to a save that went out without it;
// - the keyboard stays on the screen: where the control that held it is disabled for the wait
//   (a busy button), it waits on the nearest part of the screen that can hold it (keepKeyboard)
//   and goes back once the answer is in, unless the answer placed it; a press refused meanwhile
//   moves it nowhere;
// - the dialog or sheet the change was started from (the window of the user's press or key being
//   handled as the hold is made, noteActingWindow, when it was opened over the screen's window)
//   is held as the screen is, so that a dialog saving through its screen's runner shows what was
//   sent when the answer comes; a dialog open when the program starts a step by itself (on an
//   answer, a timer) is not;
// - "Saving… wait for the answer", said while it lives, goes with the last change on its way in
//   that window.
// Once the answer is in, each widget is given back what the hold took from it and nothing more:
// a read-only state or a focus policy that the screen's own code set meanwhile stays.
class Hold {
public:
    // A save is named when the window closes while it is on its way (by its screen's title); a
    // step is not (a code asked for, a notice marked read): nothing of the user's is lost with it.
    enum class Kind { Save, Step };
    explicit Hold(QWidget *screen, Kind kind = Kind::Save);
    ~Hold();
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

    // Once the screen shows itself busy: see above.
    void keepKeyboard();
    // The answer is in (also done by the destructor).
    void release();

    struct Private;

private:
    std::unique_ptr<Private> d;
};

// Tells of every change that starts or ends its way, so that what names the saves on their way
// (the questions before closing the window or logging out) follows them.
class Holds final : public QObject {
    Q_OBJECT
public:
    static Holds *instance();

Q_SIGNALS:
    void changed();

private:
    Holds() = default;
};

// Whether `w` takes text (a line, a page of text): what a hold makes read-only, and where a key
// that only moves, selects or copies still goes on.
bool isText(const QWidget *w);
// Whether `w` is `scope` or lies inside it.
bool within(const QWidget *scope, const QWidget *w);
// Whether a change is on its way (a Hold lives) for the screen that holds `object` (the screen
// itself or any widget inside it, in its own window), or in the dialog it was started from.
bool underway(const QObject *object);
// The screen a notice about the change on its way for `widget` belongs to: the screen the change
// is held for, also where `widget` lies in a dialog it was started from (a small dialog has no
// room for it beside its buttons); `widget` itself where no change holds it.
QWidget *noticeHost(QWidget *widget);
// Whether a change is on its way for any screen inside `scope` (a stack, the desktop shell's
// content area, a window), or for a screen that holds it.
bool underwayWithin(const QWidget *scope);
// The saves on their way inside the window of `widget`, each named by its screen's title ("" for
// a screen without one); steps are left out.
QStringList savesUnderway(const QWidget *widget);

// What the user is told before leaving (closing the window, signing out) while a save is on its
// way; `what` names the screens whose saves are on their way (none: a save of no name).
QString stillOnItsWay(const QStringList &what = {});

// The window the user's press or key now being handled went to (the main window, a dialog, a
// sheet, a pop-up), told by whoever handles the user's input (ui/keyboard) as the press comes in,
// and none once the event loop has moved on to anything else (an answer of the server, a timer):
// a hold made meanwhile was started there.
void noteActingWindow(QWidget *window);

// What a hold needs of the parts of ui above it, given once at start-up (ui/keyboard's install).
struct Surroundings {
    // Where the user types first on a screen: the keyboard left in a dialog that closed to send
    // the change comes back there (none given: the screen itself).
    std::function<QWidget *(QWidget *screen)> entryOf;
    // No change is on its way in the window any more: what was said to wait for one goes.
    std::function<void(QWidget *window)> windowFree;
};
void setSurroundings(Surroundings surroundings);

} // namespace save
