#pragma once
// Helpers shared by the tests: a prepared application environment, awaiting tasks, finding
// widgets by name and reading the notices shown.

#include "fake_server.h"
#include "net/api.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class MemorySecretStore;

namespace testing {

// How long a test waits for something that is bound to happen: a wait ends as soon as it
// does, so this only decides how late a failure is reported. A sanitized build on a machine
// running twice as many tests as it has cores, with other work beside them, can take many
// seconds for what takes milliseconds alone; the program's own request time limit is 40 s.
inline constexpr int kPatience = 60000;

// The shared fixture: one member of the test object,
//
//     testing::Env env; // the fake server and a clean program state for each test
//
// prepares the process when the test object is made (test-mode paths and preferences, an
// in-memory secret store, the theme, and a fake server that Api talks to) and stops the server
// when it goes. Each test's init() calls env->reset() and then sets up what that test needs.
// The sign-in every test starts with (in memory only: the credential store is empty).
inline constexpr const char *testToken = "test-token";

struct Env {
    Env();
    ~Env();
    Env(const Env &) = delete;
    Env &operator=(const Env &) = delete;

    QTemporaryDir preferences; // this program's own preferences (QSettings) file
    fake::FakeServer server;
    std::unique_ptr<MemorySecretStore> secrets;
    // Answers replies still held from the last test (503), clears the server's routes and
    // log, Shop and Meta, signs in with testToken and closes stray windows.
    void reset();

    // env->server reads the same as env.server (the fixture used to be held by pointer).
    Env *operator->() { return this; }
    const Env *operator->() const { return this; }
};

// Waits until every request Api has started has been answered or has failed, after
// letting already posted work run. Use it before asserting that something was NOT sent: by
// then whatever the last action sent is in the server's log. Never true while a gate holds a
// request; false after a generous bound.
bool settle(int timeoutMs = kPatience);

// Runs the event loop until the task finishes and returns its value, or rethrows its failure.
// A task that does not finish within a minute ends the test program.
namespace detail {
void runUntil(const bool &done, const char *what);
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
template <typename T> QCoro::Task<void> capture(QCoro::Task<T> task, Outcome<T> *out)
{
    try {
        out->value.emplace(co_await std::move(task));
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}
inline QCoro::Task<void> capture(QCoro::Task<void> task, Outcome<bool> *out)
{
    try {
        co_await std::move(task);
        out->value = true;
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}
} // namespace detail

template <typename T> T await(QCoro::Task<T> &&task)
{
    detail::Outcome<T> out;
    auto runner = detail::capture(std::move(task), &out);
    detail::runUntil(out.done, "task");
    if (out.error)
        std::rethrow_exception(out.error);
    return std::move(*out.value);
}
inline void await(QCoro::Task<void> &&task)
{
    detail::Outcome<bool> out;
    auto runner = detail::capture(std::move(task), &out);
    detail::runUntil(out.done, "task");
    if (out.error)
        std::rethrow_exception(out.error);
}

// The ApiException a task fails with; status -1 when it did not fail that way.
template <typename T> ApiException failure(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const ApiException &e) {
        return e;
    } catch (const std::exception &e) {
        return ApiException(-1, QStringLiteral("other failure: ") + QString::fromUtf8(e.what()));
    }
    return ApiException(-1, QStringLiteral("no failure"));
}

// A loopback address where nothing listens: connections to it are refused.
QUrl refusedServer();

// Processes events until the predicate holds or the time runs out; returns the predicate.
// The default is generous: sanitizer builds under a loaded machine are slow, and a wait
// returns as soon as the predicate holds.
bool waitUntil(const std::function<bool()> &predicate, int timeoutMs = kPatience);

// Delivers every posted event, and what those post in turn (a layout request climbs the widget
// tree one level per round), without waiting for any timer: layouts are settled afterwards.
void flushPostedEvents();

// Fires a running timer now, as if its time had come: a test ends a debounce this way instead
// of sleeping through it. False when the timer was not running.
bool fire(QTimer *timer);

template <typename T = QWidget> T *find(const QObject *root, const QString &objectName)
{
    return root ? root->findChild<T *>(objectName) : nullptr;
}

// The text of the notice showing in the window of the widget ("" when none).
QString toastText(const QWidget *anyWidgetInWindow);
// Waits for a notice shown in the window of the widget and not read by an earlier call, and
// returns its text (the latest, when several came); it may have left the screen already.
QString waitForToast(const QWidget *anyWidgetInWindow, int timeoutMs = kPatience);

// A top-level window at a given size holding the widget, shown offscreen.
QWidget *showInWindow(QWidget *content, int width = 1366, int height = 820);
// A layout frame holding the widget, as the desktop shell's content area is: screens inside it
// pick their layout from the frame's width, not the window's.
QWidget *inLayoutFrame(QWidget *content);

// Types text into the focused or given widget as key presses.
void type(QWidget *target, const QString &text);

} // namespace testing
