#pragma once
// The one way a form saves. A Runner belongs to a screen and runs its saves:
// - busy on while a save runs, off afterwards in every case; a second press while one runs is
//   ignored;
// - a 422 puts each field's first message under that field, by key, with the server's message
//   as the notice (or the field messages themselves when none has a field); positional keys
//   ("payments.0.amount", "items.2.discount") name rows as they were sent and are turned into
//   the rows on screen (setSentRows);
// - no answer, a dropped connection or an unreadable answer (ApiException::unknownOutcome)
//   says that the outcome is unknown (the form's own words, or a general text); a redirect
//   (unknownOutcome with a 3xx status) says the server's answer was unexpected ("Unexpected
//   reply from the server"). A form with words for an unexpected reply (setUnexpectedReply)
//   shows them for a redirect and for a 2xx answer that is no JSON (a captive portal's page)
//   alike. A gateway's answer in the server's place (502, 503, 504) is no answer of the server
//   either: it may have passed the change on (setGatewayOutcome). Either way the save may have
//   gone through, so it is never reported as failed: the words say what to check before sending
//   it again. The runner still takes the next press: a form keeps its button, and a second press
//   sends again after those words. A screen whose entry went with a dialog that closed to send
//   it (a payment) does not open that dialog again with it (outcomeUnknown tells it so);
// - any other failure is the server's message (common::showError, silent for 401 and 403);
// - nothing is shown or done once the screen has closed, and the caller gets no value then;
// - the save holds its screen while it is on its way (save::Hold, ui/hold.h), and the dialog or
//   sheet it was started from: keys that would press, open or close something are held back, the
//   inputs take no typing, nothing leaves the screen and the keyboard stays on it (a refusal puts
//   it on the first field it names).
//
// Forms normally reach it through their Form (components/form.h).

#include "base/json.h"
#include "ui/hold.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class ApiException;

namespace save {

// Field messages by key: the first message of each field.
using Errors = QMap<QString, QString>;
using Action = std::function<QCoro::Task<json::value>()>;

// The field messages of a 422 as the server keyed them. Keys without a message are left out.
Errors fieldErrors(const ApiException &e);

// What a save without an answer says when its form has no words of its own.
QString unknownOutcome();
// What a save answered by a gateway in the server's place (502, 503, 504) says when its form has
// no words of its own for it.
QString gatewayOutcome();

// What one attempt does besides the action.
struct Hooks {
    std::function<void(bool)> setBusy;
    // Places the messages of a 422 and returns the notice to show (none given: the failure is
    // shown like any other).
    std::function<QString(const ApiException &)> onValidation;
    // Shown when no answer came (empty: unknownOutcome()).
    QString unknownOutcome;
    // Shown when a gateway answered in the server's place (502, 503, 504): it may have passed
    // the change on before it failed (empty: gatewayOutcome()).
    QString gatewayOutcome;
    // Shown when an answer came that is none to the save, a redirect or a 2xx that is no JSON
    // (empty: a redirect shows the failure's message, the other counts as no answer).
    QString unexpectedReply;
    // Told when the attempt ended without knowing whether it was carried out, also when the
    // screen has closed meanwhile; with the status of the answer that left it unknown (a
    // gateway's 502, 503 or 504, a redirect, a 2xx that is no JSON; 0 when none came).
    std::function<void(int status)> onUnknownOutcome;
    // Told of the server's answer when it refused the change (any error status but the sign-in's
    // 401 and 403), also when the screen has closed meanwhile.
    std::function<void(const ApiException &)> onRefusal;
};

// One attempt: setBusy(true), the action, setBusy(false) in every case, the failure reported
// as above while the screen is shown. The action's value, or nothing after a failure.
QCoro::Task<std::optional<json::value>> attempt(QWidget *screen, Action action, Hooks hooks);

class Runner : public QObject {
    Q_OBJECT
public:
    explicit Runner(QWidget *screen);

    // The words for a save without an answer, e.g. "No answer from the server. The bill may
    // have been saved: check Sales before saving again."
    void setUnknownOutcome(const QString &text) { m_unknown = text; }
    // The words for a gateway's answer (502, 503, 504), which may have passed the change on
    // (none set: gatewayOutcome()).
    void setGatewayOutcome(const QString &text) { m_gateway = text; }
    // The words for an answer that is none to the save (a redirect, a portal's page), e.g.
    // "Unexpected reply from the server. Check Sales before billing again."
    void setUnexpectedReply(const QString &text) { m_unexpected = text; }
    // A 422's notice is the whole error text (ApiException::full: every field message on its
    // own line) rather than the server's summary, for a sheet whose few inputs cannot hold
    // every key the server may name: no message is lost. Messages still stand under their
    // inputs too.
    void setFullNotice(bool on) { m_fullNotice = on; }
    // The list `list` went out without some of its rows: rows[i] is the row on screen of the
    // i-th row sent. Lists not named here are numbered as on screen.
    void setSentRows(const QString &list, QList<int> rows);
    // Where field messages go. `place` shows them and returns those it had no place for;
    // `clear` hides them before each attempt.
    void setErrorPlaces(std::function<QStringList(const Errors &)> place,
                        std::function<void()> clear);

    // A server key in the numbering of the screen.
    QString screenKey(const QString &serverKey) const;
    // The messages of the last 422, keyed as on screen.
    const Errors &errors() const { return m_errors; }
    bool isRunning() const { return m_running; }
    // The last save ended without an answer that says whether it went through (no answer, a
    // dropped line, an unreadable or redirected reply): what the server holds must be read
    // before the same change is offered again.
    bool outcomeUnknown() const { return m_unknownOutcome; }
    // Of such a save, the status of the answer that came (0: none came), so that a screen can
    // tell a gateway's answer (which the server behind it may have carried out and can be read
    // again) from a line gone quiet.
    int unknownStatus() const { return m_unknownStatus; }
    // Whether any change of this runner ended without an answer, so that it may have been
    // carried out: what the screen came from should be read again.
    bool mayHaveChanged() const { return m_mayHaveChanged; }
    // How the server refused the last save (its status and message; the field messages are
    // errors()), when it did: a screen whose inputs have gone by then (a dialog that closed to
    // send) brings them back with it.
    struct Refusal {
        int status = 0;
        QString message;
    };
    const std::optional<Refusal> &refusal() const { return m_refusal; }

    // Runs one save; nothing (at once) while another runs, after a failure, or when the screen
    // closed meanwhile. The caller acts only on a value.
    QCoro::Task<std::optional<json::value>> run(Action action);
    QCoro::Task<std::optional<json::value>> post(QString path, json::object body);
    QCoro::Task<std::optional<json::value>> put(QString path, json::object body);
    QCoro::Task<std::optional<json::value>> patch(QString path, json::object body);
    QCoro::Task<std::optional<json::value>> del(QString path);

Q_SIGNALS:
    void busyChanged(bool busy);
    // A save went through (the server answered it).
    void saved();

private:
    QString validation(const ApiException &e);
    void setRunning(bool on);

    QPointer<QWidget> m_screen;
    QString m_unknown;
    QString m_gateway;
    QString m_unexpected;
    QMap<QString, QList<int>> m_sentRows;
    std::function<QStringList(const Errors &)> m_place;
    std::function<void()> m_clear;
    Errors m_errors;
    bool m_running = false;
    bool m_unknownOutcome = false;
    int m_unknownStatus = 0;
    bool m_fullNotice = false;
    bool m_mayHaveChanged = false;
    std::optional<Refusal> m_refusal;
};

} // namespace save

namespace common {

// Runs a save: setBusy(true), the action, then setBusy(false) in every case. A 422 with
// onValidation goes to it (plus a notice with the message); no answer says that the outcome is
// unknown (unknownOutcome, or a general text); any other failure is shown. Returns the action's
// value, or nullopt after a failure. One attempt() with these hooks; forms use save::Runner,
// which adds the rest of a form's save.
QCoro::Task<std::optional<json::value>>
busy(QWidget *context, std::function<QCoro::Task<json::value>()> action,
     std::function<void(bool)> setBusy, std::function<void(const ApiException &)> onValidation = {},
     QString unknownOutcome = {});

} // namespace common
