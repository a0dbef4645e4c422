/*
 * Builds report PDFs on a low-priority worker thread and hands them to the share action or the
 * print service. Each buildPdf call starts its own thread, counts it in running until the thread's
 * finished signal is handled on the application's thread, and then resumes the caller with the
 * bytes or rethrows the worker's exception. sharePdf and printPdf take a Build callback rather
 * than bytes, so a document is made only when that callback is run.
 */
#include "screens/reports/report_document.h"

#include "base/async.h"
#include "doc/services.h"
#include "kit/print_service.h"
#include "report/report_pdf.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>

namespace reports {

namespace {

// Raised before each worker starts and lowered only in its finished handler, so it stays above 0
// while any build is in flight.
std::atomic<int> running{0};

// Held through a shared_ptr by both the worker and the awaiting coroutine, so it lives as long as
// either side needs it; the worker fills either bytes or error.
struct Outcome {
    QByteArray bytes;
    std::exception_ptr error;
};

} // namespace

int buildsRunning()
{
    return running.load();
}

QCoro::Task<QByteArray> buildPdf(std::shared_ptr<const json::value> data, DateRange range,
                                 json::object shop, QString title)
{
    auto outcome = std::make_shared<Outcome>();
    async::Completion<bool> done;
    ++running;
    // Everything the worker reads is its own copy, but for the reply, which nobody changes.
    QThread *worker = QThread::create(
        [outcome, data = std::move(data), range, shop = std::move(shop), title = std::move(title)] {
            try {
                static const json::object none;
                // A null reply, or one that is no object, falls back to an empty object, so an
                // empty document is still rendered.
                const json::object &reply = data && data->is_object() ? data->get_object() : none;
                outcome->bytes = ReportPdf::render(reply, range.start, range.end, shop, title);
            } catch (...) {
                // An exception cannot leave the thread's function, so it is kept here and rethrown
                // by the caller after the await.
                outcome->error = std::current_exception();
            }
        });
    worker->setObjectName(QStringLiteral("reportDocument"));
    // The end is reported on the application's thread, whoever asked and whatever became of it.
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(), [worker, done] {
        --running;
        worker->deleteLater();
        done.complete(true);
    });
    worker->start(QThread::LowPriority);
    // Resumes only after the thread has finished, so outcome is fully written by then.
    co_await done;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return outcome->bytes;
}

QCoro::Task<void> sharePdf(QWidget *context, Build build, QString fileName)
{
    QPointer<QWidget> screen = context;
    const QByteArray bytes = co_await build();
    doc::Sharer *sharer = doc::sharer();
    if (!sharer)
        throw std::runtime_error("Sharing is not available.");
    // If the screen was closed while building, the bytes are dropped without sharing; a missing
    // sharer still throws first.
    if (screen)
        co_await sharer->share(bytes, fileName, screen.data());
}

QCoro::Task<void> printPdf(QWidget *context, QString title, Build build)
{
    const PageFormat sheet{PageFormat::mm(210), PageFormat::mm(297), 0};
    PrintService &service = PrintService::current();
    co_await service.print(context, title, sheet, build);
}

} // namespace reports
