#pragma once
// What the support screens share: the look of a ticket status, the relative time, the file
// chooser for attachments, the download of a message's file, the white panel of the form's
// steps, and the one way other areas open a ticket's conversation.

#include "base/json.h"

#include <QColor>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;
class Surface;

namespace support {

struct StatusLook {
    QColor colour;
    QString icon;
    QString label;
};
// "open" orange clock, "answered" blue unread chat, "closed" green check, else grey question.
StatusLook ticketStatusLook(const QString &status);

// The relative time of a value against the clock now ("" when it is no time).
QString _when(const json::value *value);

// Asks for one JPG, PNG or PDF file; the path, or nothing when cancelled or refused for its size
// (with the notice "File is larger than 4 MB").
QCoro::Task<std::optional<QString>> pickAttachment(QWidget *context);
// The size check of a chosen file: the path when it is at most 4 MB, else the notice and none.
std::optional<QString> _checkAttachment(QWidget *context, const QString &path);

// Downloads the file of a message (GET /ticket-files/<id>) and shares it when it is a PDF, else
// shows it in the image viewer. Failures are shown as notices while the screen is shown.
QCoro::Task<void> _openAttachment(QWidget *context, json::value messageId, QString name);

// Pushes the conversation of a ticket on the nearest screen stack and completes when it closes.
QCoro::Task<void> openTicket(QWidget *context, json::value id);

// The white panel of the form's steps: white fill, light grey border, radius 10.
Surface *_panelDeco(Surface *panel);

} // namespace support
