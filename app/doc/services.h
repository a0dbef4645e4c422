#pragma once
// What the documents ask of the program around them. The documents layer reaches neither the
// network nor the window toolkit: the program installs a source of server records and web
// images, and the platform's share action. Without them, nothing is completed from the server
// and sharing fails with a clear error.

#include "base/json.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace doc {

// A plain web answer: status, the Content-Type header as sent, and the body.
struct WebReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

class Source {
public:
    virtual ~Source() = default;
    // GET /settings, answered as the REST client answers (throws on any failure).
    virtual QCoro::Task<json::value> settings() = 0;
    // GET /customers/{id}, answered likewise.
    virtual QCoro::Task<json::value> customer(json::value id) = 0;
    // A plain GET of a web address without the program's headers or sign-in, aborted after
    // the limit (throws on a network failure or the time limit).
    virtual QCoro::Task<WebReply> fetch(QUrl url, std::chrono::milliseconds limit) = 0;
};

class Sharer {
public:
    virtual ~Sharer() = default;
    // Offers finished bytes under a file name; context is the object of the screen that asks.
    // Completes when the share action returns; throws when it fails.
    virtual QCoro::Task<void> share(QByteArray bytes, QString fileName, QObject *context) = 0;
};

// Not owned; nullptr removes the installed one.
void setSource(Source *source);
Source *source();
void setSharer(Sharer *sharer);
Sharer *sharer();

} // namespace doc
