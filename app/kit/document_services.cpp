/*
 * Connects the document layer to the program's services. ApiDocSource answers settings and
 * customer lookups through Api::get, and fetches web images with a network client that lives only
 * for that request and is cut off by a timer. DialogSharer passes bytes to saveAs, which picks a
 * parent window and a folder, makes the name safe, waits for the save dialog and writes the file
 * only when a non-empty path comes back. installDocumentServices registers one static instance of
 * each with doc, so both live until the program exits.
 */
#include "kit/document_services.h"

#include "doc/files.h"
#include "net/api.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <qcoro/qcoronetworkreply.h>
#include <stdexcept>

namespace kit {

QCoro::Task<json::value> ApiDocSource::settings()
{
    co_return co_await Api::get(QStringLiteral("/settings"));
}

QCoro::Task<json::value> ApiDocSource::customer(json::value id)
{
    co_return co_await Api::get(QStringLiteral("/customers/") + Api::seg(id));
}

QCoro::Task<doc::WebReply> ApiDocSource::fetch(QUrl url, std::chrono::milliseconds limit)
{
    // A client of its own for this one request: none of the program's headers, no token.
    auto client = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = client->get(request);
    // The reply is released with deleteLater on every way out of this coroutine, including the
    // throw below.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    QTimer timer;
    timer.setSingleShot(true);
    // On timeout the reply is aborted, which finishes it with no HTTP status, so the wait ends and
    // the status check below throws.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer.start(limit);
    // A reply that already finished is read without waiting.
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    timer.stop();
    doc::WebReply out;
    // Any HTTP status other than 0, such as a 404, is returned with its body for the caller to
    // judge.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (out.status == 0) // no answer: refused, dropped, or out of time
        throw std::runtime_error("The image could not be fetched.");
    out.contentType = reply->rawHeader("Content-Type");
    out.body = reply->readAll();
    co_return out;
}

QCoro::Task<void> DialogSharer::share(QByteArray bytes, QString fileName, QObject *context)
{
    // A context that is not a widget casts to null, and saveAs then falls back to the active
    // window.
    co_await saveAs(qobject_cast<QWidget *>(context), std::move(bytes), std::move(fileName));
}

void installDocumentServices()
{
    // Static locals are built once, so repeated calls register the same two objects again.
    static ApiDocSource source;
    static DialogSharer sharer;
    doc::setSource(&source);
    doc::setSharer(&sharer);
}

QCoro::Task<std::optional<QString>> saveAs(QWidget *parent, QByteArray bytes, QString fileName,
                                           QString folder)
{
    // The dialog is parented on the top-level window of the given widget, not on the widget
    // itself.
    if (!parent)
        parent = QApplication::activeWindow();
    else
        parent = parent->window();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // When neither Downloads nor Documents is known, the folder stays empty and QDir resolves the
    // name against the current directory.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Whoever asks, with a name from wherever (a bill number, a file name the server gave): the
    // suggested file stays in the folder suggested.
    fileName = doc::files::safeName(fileName);
    // Held through a QPointer because WA_DeleteOnClose may destroy the dialog before read runs.
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent, QStringLiteral("Share"), QDir(folder).filePath(fileName),
                        QStringLiteral("PDF documents (*.pdf)"));
    dialog->setObjectName(QStringLiteral("shareDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->selectFile(fileName);

    // Gives an empty string when the dialog is gone or nothing is selected.
    std::function<QString()> read = [dialog] {
        return dialog && !dialog->selectedFiles().isEmpty() ? dialog->selectedFiles().first()
                                                            : QString();
    };
    auto chosen = dialogs::open<QString>(dialog, read);
    std::optional<QString> path = co_await chosen;
    // An empty selection is treated the same as a cancel.
    if (path && path->isEmpty())
        path.reset();
    // Bytes are written only after the dialog has closed with a path.
    if (path)
        doc::files::write(*path, bytes);
    co_return path;
}

} // namespace kit
