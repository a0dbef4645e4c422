#pragma once
// Work that would hold the window up (reading a hundred thousand rows) done on a pool thread:
// the awaiting coroutine resumes on the owner's thread with the result, or with none when the
// owner went away first. The work must read only what it was given and what nobody changes
// meanwhile.
//
//     auto work = [rows] { return searchTexts(rows); };
//     auto task = async::aside(this, std::move(work));
//     auto texts = co_await task;
//     if (!texts || !self)
//         co_return;

#include "base/async.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace async {

template <typename F>
QCoro::Task<std::optional<std::invoke_result_t<F>>> aside(QObject *owner, F work)
{
    using Result = std::invoke_result_t<F>;
    // The worker reports through a future: its watcher may go away with the owner at any time,
    // which a plain queued call to the owner from the worker could not survive.
    auto result = std::make_shared<std::optional<Result>>();
    auto promise = std::make_shared<QPromise<void>>();
    Completion<bool> done;
    auto *watcher = new QFutureWatcher<void>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [done] { done.complete(true); });
    QObject::connect(watcher, &QObject::destroyed, [done] { done.complete(false); });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([result, promise, work = std::move(work)]() mutable {
        result->emplace(work());
        promise->finish();
    });
    const bool finished = co_await done;
    if (!finished)
        co_return std::nullopt;
    watcher->deleteLater();
    co_return std::move(*result);
}

} // namespace async
