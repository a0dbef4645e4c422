#pragma once
// Helpers shared by the tests: a prepared application environment, awaiting tasks, finding
// widgets by name and reading the notices shown.

#include "fake_server.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class MemorySecretStore;

namespace testing {

// Prepares a test process: test-mode paths and preferences, an in-memory secret store, the
// theme, and a fake server that Api talks to. Call once from initTestCase().
struct Env {
    Env();
    ~Env();
    fake::FakeServer server;
    std::unique_ptr<MemorySecretStore> secrets;
    // Clears the server's routes and log, the token, Shop and Meta, and closes stray windows.
    void reset();
};

// Runs the event loop until the task finishes and returns its value (rethrows its failure).
// QCoro::waitFor alone never returns from a task that fails, so the failure is caught inside.
template <typename T> T await(QCoro::Task<T> &&task)
{
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<T> t, std::exception_ptr &e) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(t);
        } catch (...) {
            e = std::current_exception();
        }
        co_return std::nullopt;
    };
    std::optional<T> out = QCoro::waitFor(guarded(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*out);
}
inline void await(QCoro::Task<void> &&task)
{
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<void> t, std::exception_ptr &e) -> QCoro::Task<bool> {
        try {
            co_await std::move(t);
        } catch (...) {
            e = std::current_exception();
        }
        co_return true;
    };
    QCoro::waitFor(guarded(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

// Processes events until the predicate holds or the time runs out; returns the predicate.
bool waitUntil(const std::function<bool()> &predicate, int timeoutMs = 5000);

template <typename T = QWidget> T *find(const QObject *root, const QString &objectName)
{
    return root ? root->findChild<T *>(objectName) : nullptr;
}

// The text of the notice showing in the window of the widget ("" when none).
QString toastText(const QWidget *anyWidgetInWindow);
// Waits for a notice and returns its text.
QString waitForToast(const QWidget *anyWidgetInWindow, int timeoutMs = 3000);

// A top-level window at a given size holding the widget, shown offscreen.
QWidget *showInWindow(QWidget *content, int width = 1366, int height = 820);

// Types text into the focused or given widget as key presses.
void type(QWidget *target, const QString &text);

} // namespace testing
