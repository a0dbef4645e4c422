#include "ui/save_runner.h"

#include "base/json.h"
#include "net/api.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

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

} // namespace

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
                    // What the server refused stands in the screen's own fields: its notice
                    // goes with the screen, and tells nothing over the next one.
                    const QString notice = hooks.onValidation(e);
                    common::toast(screen, notice.isEmpty() ? e.message : notice, screen);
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

namespace common {

QCoro::Task<std::optional<json::value>> busy(QWidget *context,
                                             std::function<QCoro::Task<json::value>()> action,
                                             std::function<void(bool)> setBusy,
                                             std::function<void(const ApiException &)> onValidation,
                                             QString unknownOutcome)
{
    save::Hooks hooks;
    hooks.setBusy = std::move(setBusy);
    if (onValidation) {
        hooks.onValidation = [onValidation](const ApiException &e) {
            onValidation(e);
            return e.message;
        };
    }
    hooks.unknownOutcome = std::move(unknownOutcome);
    auto task = save::attempt(context, std::move(action), std::move(hooks));
    co_return co_await task;
}

} // namespace common
