#pragma once
// Leaving a screen never drops what the user entered without a word. Every way out of a screen
// that the user takes (the back arrow and Esc through nav::Navigator::back, the desktop shell's
// menus, entry bar, bell, keys and F5, logging out, closing the window) goes through here:
// - while a change is on its way for a screen that would go (save::underway), nothing leaves:
//   the notice says to wait for the answer;
// - while a dialog is open over the window, nothing leaves behind it: the dialog comes to the
//   front;
// - a screen holding an entry changed from how it opened (watch) asks first what will be lost,
//   "Stay" by default (Enter and Esc both stay); "Leave" goes on.
// Closing a screen in the program's own course (a form that saved, a bill replaced by its
// invoice, the sign-in lost) is no leaving and asks nothing.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QEvent;
class QWidget;

namespace leave {

// What leaving a screen would lose: `what` names the entry as the question does ("this bill"),
// `lost` says what goes with it ("The 3 lines and the customer you typed will be lost.").
struct Loss {
    QString what;
    QString lost;
};
// What leaving the screen now would lose; nothing while it holds nothing the user entered.
using Describe = std::function<std::optional<Loss>()>;

// Says what leaving the screen would lose; a later call for the same screen replaces it. It goes
// with the screen.
void watch(QWidget *screen, Describe describe);

// What leaving everything inside `scope` (a screen, a stack, the desktop shell's content area, a
// window) would lose: the entry of the screen in view first, else of one under it.
std::optional<Loss> lossWithin(const QWidget *scope);

// Tells when what leaving would lose may have changed by the program's own course rather than by
// the user: a screen that says what it would lose closed or went (a form that saved, a bill
// replaced by its invoice, the sign-in lost), or a form's entry was saved (Edits::settle). A
// question open over it (closing the window, logging out) reads what it names again then.
class Entries final : public QObject {
    Q_OBJECT
public:
    static Entries *instance();
    // Says so: for the screen stacks, as they close a screen.
    static void tell();

Q_SIGNALS:
    void changed();

private:
    Entries() = default;
};

// "Saving… wait for the answer": said where leaving waits for a change on its way.
QString waitText();

// Leaves `scope` by running `go`, once the user may: at once where nothing the user entered is
// lost; never while a change is on its way there or a dialog is open over the window (the
// notice says why, or the dialog comes to the front); after the question where an entry would
// be lost, and only when the user chooses "Leave" and `context` is still there. Returns true when
// `go` ran at once.
bool request(QWidget *context, const QWidget *scope, std::function<void()> go);
// The same, where the user has said that the entry goes (a form's "Cancel"): no question about
// it, but still nothing while a change is on its way or a dialog is open over the window.
bool requestDropping(QWidget *context, const QWidget *scope, std::function<void()> go);

// One thing at a time over an entry the server refused, which its dialog is to bring back with
// why: while a question stands open over the window (closing it, logging out), the entry waits
// behind it, named meanwhile as what leaving the screen would lose (`loss`), and comes back only
// once the question is answered with "Stay". True when the dialog may come back now (at once
// where no question is open); false when the window closed or the screen went meanwhile.
QCoro::Task<bool> afterQuestions(QWidget *screen, Loss loss);

// The question before an entry is lost, "Stay" by default: true when the user chooses to go
// (`leaveText`, "Leave" when empty).
// `live`, where given, reads the question again as changes start and end their way.
QCoro::Task<bool> ask(QWidget *context, QString title, QString question, QString leaveText = {},
                      std::function<QString()> live = {});

// What a form's user changed. Each input is read as it was when the user first touched it (a
// key, a click, a paste, a drop) and counts as changed while it reads otherwise; what the
// program fills in before that (a record loaded into the form) is how the form opened.
class Edits final : public QObject {
public:
    explicit Edits(QObject *parent = nullptr);

    // An input (a field, a drop-down, a switch, or a part holding several) and its label.
    void add(QWidget *input, const QString &label);
    // A part of the entry that is no input (a picked picture, rows chosen): `changed` says
    // whether the user changed it.
    void add(const QString &label, std::function<bool()> changed);
    // After a save: the inputs count as untouched again, so that what the screen fills in then
    // (the saved record) is how the form stands.
    void settle();
    // The labels of what changed, in the order added.
    QStringList changed() const;
    // "What you entered in Customer name and Mobile will be lost."; "" when nothing changed.
    static QString lostText(const QStringList &labels);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Input {
        QPointer<QWidget> widget;
        QString label;
        std::optional<QString> before;
        std::function<bool()> custom;
    };
    void watchTree(QWidget *widget, int index);
    QList<Input> m_inputs;
};

// What an input holds, read from the editors, drop-downs and switches inside it (and the
// property "entryValue" a part may set for a value of its own).
QString valueOf(const QWidget *input);

} // namespace leave
