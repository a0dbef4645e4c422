/*
 * Implements the helpers that the support screens share. It maps a ticket status to a colour, icon
 * and label, and gives the relative time of a value. It also lets the user choose an attachment in
 * a file dialog and checks its size, downloads a message's file and hands it to the sharer or to
 * an image viewer, and pushes a ticket's conversation. Each coroutine keeps the calling widget in
 * a QPointer across its awaits and stops quietly once that widget is gone or no longer open.
 */
#include "screens/support/support.h"

#include "components/surface.h"
#include "doc/services.h"
#include "net/api.h"

#include "screens/support/data/ticket_data.h"
#include "screens/support/image_viewer_screen.h"
#include "screens/support/ticket_screen.h"
#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace support {

StatusLook ticketStatusLook(const QString &status)
{
    // Each known status gets its own colour and icon. The label always comes from statusLabel, so
    // an unknown status such as "pending" still gets a label, with the grey help icon.
    if (status == QLatin1String("open"))
        return {QColor(theme::collect), QStringLiteral("clock"), statusLabel(status)};
    if (status == QLatin1String("answered"))
        return {QColor(theme::brand), QStringLiteral("chat_unread"), statusLabel(status)};
    if (status == QLatin1String("closed"))
        return {QColor(theme::green), QStringLiteral("check_circle"), statusLabel(status)};
    return {QColor(theme::muted), QStringLiteral("help"), statusLabel(status)};
}

QString _when(const json::value *value)
{
    // The clock is read at each call, so a card's label is relative to the moment the card was
    // built.
    return when(value, QDateTime::currentDateTime());
}

std::optional<QString> _checkAttachment(QWidget *context, const QString &path)
{
    // An empty path means nothing was chosen, so it yields none without a notice.
    if (path.isEmpty())
        return std::nullopt;
    // Only a size strictly above maxAttachmentBytes is refused, so a file of exactly that size
    // passes.
    if (QFileInfo(path).size() > maxAttachmentBytes) {
        common::toast(context, QStringLiteral("File is larger than 4 MB"));
        return std::nullopt;
    }
    return path;
}

QCoro::Task<std::optional<QString>> pickAttachment(QWidget *context)
{
    // The dialog is awaited and the widget may be destroyed meanwhile; this guard turns that case
    // into none.
    QPointer<QWidget> self = context;
    // The dialog is parented to the context's top window when there is a context, and has no
    // parent otherwise.
    auto *dialog =
        new QFileDialog(context ? context->window() : nullptr, QStringLiteral("Choose a file"));
    dialog->setObjectName(QStringLiteral("attachmentFileDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Both cases: the desktop's file names keep the case the camera or scanner gave them.
    dialog->setNameFilter(QStringLiteral("Images and PDF (*.jpg *.jpeg *.png *.pdf *.JPG *.JPEG "
                                         "*.PNG *.PDF)"));
    // Reads the selection only after the dialog finishes. An empty list gives an empty string,
    // which the check below treats as a cancel.
    std::function<QString()> read = [dialog] {
        const QStringList files = dialog->selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    };
    auto chosen = dialogs::open(dialog, read);
    const std::optional<QString> file = co_await chosen;
    // No file, an empty path or a destroyed widget all end as none, without the size notice.
    if (!file || file->isEmpty() || !self)
        co_return std::nullopt;
    co_return _checkAttachment(self, *file);
}

QCoro::Task<void> _openAttachment(QWidget *context, json::value messageId, QString name)
{
    QPointer<QWidget> self = context;
    common::toast(context, QStringLiteral("Opening attachment…"));
    try {
        auto fetch = Api::download(QStringLiteral("/ticket-files/") + Api::seg(messageId));
        const Download file = co_await fetch;
        // Drops the downloaded file when the widget is gone or no longer open in navigation.
        if (!self || !nav::isOpen(self))
            co_return;
        // Either the content-type header or a name that isPdfName accepts marks a PDF. For
        // example, a body sent as "application/octet-stream" but named "scan.pdf" is shared, not
        // viewed.
        const bool pdf =
            file.headers.value("content-type").toLower().contains("pdf") || isPdfName(name);
        if (pdf) {
            doc::Sharer *sharer = doc::sharer();
            // A missing sharer becomes an exception, so it is reported through the same catch as a
            // failed download.
            if (!sharer)
                throw std::runtime_error("Sharing is not available.");
            auto share = sharer->share(
                file.body, name.isEmpty() ? QStringLiteral("attachment.pdf") : name, self.data());
            co_await share;
            co_return;
        }
        const QString title = name.isEmpty() ? QStringLiteral("Attachment") : name;
        nav::push(self, new ImageViewerScreen(title, file.body));
    } catch (const std::exception &e) {
        if (self && nav::isOpen(self))
            common::showError(self, e);
    }
}

QCoro::Task<void> openTicket(QWidget *context, json::value id)
{
    if (!context)
        co_return;
    // Completes only once the pushed conversation closes, so callers can reload the list
    // afterwards.
    co_await nav::push(context, new TicketScreen(std::move(id)));
}

Surface *_panelDeco(Surface *panel)
{
    panel->setLook(theme::Surface::Panel);
    return panel;
}

} // namespace support
