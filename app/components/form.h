#pragma once
// A form: its inputs by the keys the server names them with, its save bar, and the save runner
// (ui/save_runner.h), so that a form is short to write:
//
//   m_form = new Form(this);
//   Field *name = m_form->field("name", "Customer name");       // key, label
//   DecimalField *opening = m_form->decimal("opening_balance", "Opening balance");
//   m_form->add("state_code", stateDrop);                       // any widget with setError()
//   m_form->setSaveBar(bar);                                    // busy while saving
//   ...
//   if (!m_form->check()) co_return;              // "1,500" answers "Enter a number"
//   auto save = m_form->post("/customers", body);  // its own statement, then await it
//   const auto reply = co_await save;
//   if (!reply) co_return;                         // failed, ignored or the screen closed
//
// Leaving the screen while an input the form holds was changed asks first what will be lost
// (ui/leave); after a save that went through, what the inputs hold is how the form stands.
//
// A 422's messages stand under the inputs of their keys. A key that names no input finds the
// input of its nearest parent key ("items.0.discount" -> "items.0" -> "items") or else the
// first input under it ("payments.0" -> "payments.0.amount"); messages with no input at all
// become the notice.

#include "base/json.h"
#include "components/field.h"
#include "ui/save_runner.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace leave {
class Edits;
}
class DecimalField;
class SaveBar;
class QAbstractButton;
class QLabel;

class Form : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(const QString &)>;

    explicit Form(QWidget *screen);

    // A new text field under the key (its object name is the key).
    Field *field(const QString &key, const QString &label, int maxLines = 1);
    // A new decimal field under the key (its object name is the key).
    DecimalField *decimal(const QString &key, const QString &label);

    // Puts the messages of the keys under a widget of the kit (Field, DecimalField, Drop,
    // LogoPicker...: anything with setError(QString)).
    template <typename W> W *add(const QStringList &keys, W *widget)
    {
        QPointer<W> w = widget;
        addPlace(
            keys,
            [w](const QString &message) {
                if (w)
                    w->setError(message);
            },
            widget);
        if constexpr (std::is_base_of_v<DecimalField, W>)
            m_decimals << QPointer<DecimalField>(widget);
        return widget;
    }
    template <typename W> W *add(const QString &key, W *widget)
    {
        return add(QStringList{key}, widget);
    }
    // Any other place for the messages of the keys (a label, a frame turning red). `input`, when
    // given, is where the keyboard goes when the server refuses a save over these keys, and part
    // of the entry that leaving the screen would lose (ui/leave).
    void addPlace(const QStringList &keys, Show show, QWidget *input = nullptr);
    // An input that takes no messages of its own (a switch, a choice of pills): part of the entry
    // that leaving the screen would lose, under its label.
    void addInput(QWidget *input, const QString &label);
    // A part of the entry that is no input the form holds (a picked picture, rows chosen):
    // `changed` says whether the user changed it, for the question before leaving the screen.
    void addEntry(const QString &label, std::function<bool()> changed);
    // A label that shows the keys' message and hides while there is none.
    void addLabel(const QStringList &keys, QLabel *label);
    // Forgets every place whose key starts with the prefix (rows that are rebuilt).
    void removePlaces(const QString &prefix);

    // A bar or button that shows the busy state of saves (the bar's spinner; a button is
    // disabled).
    void setSaveBar(SaveBar *bar);
    void setButton(QAbstractButton *button);
    void onBusy(std::function<void(bool)> callback);
    // Where an upload of this form reports how far it has gone (Api::multipart's progress): the
    // save bar shows it while the save runs.
    std::function<void(qint64 sent, qint64 total)> uploadProgress();

    // Messages of the form's own checks, placed like the server's.
    void setErrors(const save::Errors &errors);
    void setError(const QString &key, const QString &message);
    const save::Errors &errors() const { return m_errors; }
    QString error(const QString &key) const { return m_errors.value(key); }
    void clearErrors();

    // Asks every decimal field added to check its text; false when any answers, with the focus
    // on the first that did. Lengths are not judged: a field's most characters bound typing
    // only, and a longer stored value goes back as it is, for the server to judge.
    bool check();

    save::Runner *runner() const { return m_runner; }
    bool isBusy() const { return m_runner->isRunning(); }

    // Saves through the runner (see there).
    QCoro::Task<std::optional<json::value>> run(save::Action action);
    QCoro::Task<std::optional<json::value>> post(const QString &path, const json::object &body);
    QCoro::Task<std::optional<json::value>> put(const QString &path, const json::object &body);
    QCoro::Task<std::optional<json::value>> patch(const QString &path, const json::object &body);
    QCoro::Task<std::optional<json::value>> del(const QString &path);

Q_SIGNALS:
    void busyChanged(bool busy);
    // The messages shown changed (placed, set by the form's checks, or cleared): for a panel
    // that lists them all.
    void errorsChanged(const save::Errors &errors);

private:
    struct Place {
        QStringList keys;
        Show show;
        QPointer<QWidget> input;
    };
    // Shows the messages; returns those that found no place.
    QStringList place(const save::Errors &errors);
    // Puts the keyboard on the first input, in Tab order, that shows a message of the server.
    void focusFirstRefused(const QList<int> &shown);
    int placeFor(const QString &key) const;
    // What the question before leaving calls an input: its label, else its key.
    static QString labelOf(const QWidget *input, const QStringList &keys);

    QWidget *m_screen;
    save::Runner *m_runner;
    leave::Edits *m_edits;
    QList<Place> m_places;
    QList<QPointer<DecimalField>> m_decimals;
    QList<QPointer<SaveBar>> m_bars;
    save::Errors m_errors;
    QList<int> m_shown; // the places the last messages went to
};
