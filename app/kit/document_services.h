#pragma once
// The program's side of the documents: server records through the REST client, web images
// through a client of their own, and the desktop's share action, a save dialog that suggests
// the document's file name.

#include "doc/services.h"

#include <QString>
#include <optional>

class QWidget;

namespace kit {

class ApiDocSource final : public doc::Source {
public:
    QCoro::Task<json::value> settings() override;
    QCoro::Task<json::value> customer(json::value id) override;
    QCoro::Task<doc::WebReply> fetch(QUrl url, std::chrono::milliseconds limit) override;
};

class DialogSharer final : public doc::Sharer {
public:
    QCoro::Task<void> share(QByteArray bytes, QString fileName, QObject *context) override;
};

// Installs both for the whole run (idempotent).
void installDocumentServices();

// Offers the bytes under a file name: a save dialog (opened with open(), so no nested event
// loop) that starts in the given folder, else Downloads, else documents, with the name filled
// in. Completes with the path written, or nullopt when the user cancels. Throws
// std::runtime_error when writing fails.
QCoro::Task<std::optional<QString>> saveAs(QWidget *parent, QByteArray bytes, QString fileName,
                                           QString folder = QString());

} // namespace kit
