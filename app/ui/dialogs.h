#pragma once
// Awaiting a dialog without a nested event loop: the dialog is shown with open() and the
// awaiting coroutine resumes when it finishes. Every awaitable dialog of the program goes
// through here, so none can strand its waiter: a dialog destroyed before it finishes counts as
// rejected.
//
//   auto *d = new QDialog(window());          // build it
//   auto answer = dialogs::open(d);           // its own statement, then await it
//   const int result = co_await answer;       // awaited outside the if (see the build's
//   if (result != QDialog::Accepted)          // co_await check)
//       co_return;
//
// Inputs of the dialog are read by a reader that runs as the dialog finishes accepted, while
// its children still exist; the dialog is deleted after it closes.

#include "base/async.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QAbstractButton;
class QCalendarWidget;
class QColor;
class QHBoxLayout;
class QPushButton;

namespace dialogs {

// Gives the keyboard back to the window the dialog was opened over as it closes: a desktop
// without a window manager (a bare X server) would leave it with the closed dialog. Both opens
// below do it.
void returnKeyboardOnClose(QDialog *dialog);

// Keeps the dialog centred over the window it was opened over, and inside it, as the window
// changes size. Both opens below do it.
void followWindow(QDialog *dialog);

// Opens the dialog (modal to its window) and completes with the code it finished with.
async::Completion<int> open(QDialog *dialog);

// Opens the dialog and completes with what `read` returns when it finishes accepted, else with
// nothing.
template <typename T>
async::Completion<std::optional<T>> open(QDialog *dialog, std::function<T()> read)
{
    returnKeyboardOnClose(dialog);
    followWindow(dialog);
    async::Completion<std::optional<T>> done;
    QObject::connect(dialog, &QDialog::finished, dialog, [done, read](int code) {
        if (code == QDialog::Accepted && read)
            done.complete(read());
        else
            done.complete(std::nullopt);
    });
    QObject::connect(dialog, &QObject::destroyed, [done] { done.complete(std::nullopt); });
    if (!dialog->testAttribute(Qt::WA_DeleteOnClose))
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return done;
}

// Completes once no dialog stands open over `window` (at once where none does): a dialog the
// program brings back by itself (an entry the server refused, with why) waits behind a question
// the user is answering meanwhile (closing the window, logging out) and never opens over it.
// True then; false once the window has closed or gone.
async::Completion<bool> whenFree(QWidget *window);

// Makes the button accept the dialog, but only when `check` passes: a dialog that shows its
// own input errors stays open until they are mended. The button is the dialog's default, so
// Enter in a field presses it.
void acceptWith(QDialog *dialog, QAbstractButton *button, std::function<bool()> check = {});

// Asks for a day between `first` and `last` in a dialog named "datePicker" (modal to `parent`)
// with a calendar named "calendar" standing at `selected`; a double click or Enter on a day
// picks it. `setUp` adjusts the calendar before the dialog shows. Completes with the day
// picked, else with nothing.
async::Completion<std::optional<QDate>>
pickDate(QWidget *parent, const QString &title, QDate first, QDate last, QDate selected,
         const std::function<void(QCalendarWidget *)> &setUp = {});

// Closes every dialog, sheet and pop-up menu that is open (a dialog is rejected, so whoever
// awaits it gets no answer), except those marked with keepOnSignOut: when the sign-in ends,
// nothing of it may stay on screen or send anything more.
void closeAll();
// Marks a dialog that belongs to the sign-out itself ("Shop blocked", "Account deleted").
void keepOnSignOut(QWidget *dialog);

// A sheet rising from the bottom of its parent's window: sized to its contents, as wide as the
// window up to `maxWidth`, centred, its bottom on the window's bottom edge.
void placeAtBottom(QDialog *sheet, int maxWidth);

// Shows a sheet where it belongs each time it opens, with its window dimmed behind it (a child
// named "sheetScrim") until it closes. On the desktop (a wide layout frame at `context`) it is a
// dialog centred over the screen of `context`, inside the window, never over the bars around
// that screen; at phone width it rises from the bottom of the window (placeAtBottom). Its child
// named "sheetHandle" shows only on the sheet that rises, its child named "sheetCancel" only on
// the dialog. While it is open it keeps the keyboard (a click on the dimmed window gives it
// back to the sheet), and it closes, as dismissed, with the screen of `context`. Where windows
// cannot be translucent (an X11 desktop without a compositor) its face is cut to its rounded
// shape instead, so no dark corners show. Call it once, before opening the sheet.
void presentSheet(QDialog *sheet, QWidget *context, int maxWidth);
// Whether presentSheet shows the sheet as a dialog over its screen.
bool presentedAsDialog(const QWidget *sheet);
// The row of a sheet's main button: "Cancel" (named "sheetCancel", so shown on the desktop
// dialog only; Esc does the same) beside it, the main button taking the rest of the width.
QHBoxLayout *sheetActions(QDialog *sheet, QPushButton *main);

// Whether windows of this desktop can be translucent: true but on an X11 desktop without a
// compositor. Tests may decide it (nothing: ask the desktop again).
bool windowsCanBeTranslucent();
void setTranslucencyForTests(std::optional<bool> translucent);

// Paints a sheet's face: filled, with rounded top corners of `radius` and a one-pixel border
// (every corner rounded where the sheet is presented as a dialog).
void paintSheet(QWidget *sheet, double radius, const QColor &fill);

} // namespace dialogs
