#pragma once
// The server address: VELMORA_API_URL (scheme, host, port) or the build's default. Plain http
// is accepted only for loopback addresses; anything else must be https.

#include <QString>
#include <QUrl>
#include <optional>

namespace config {

// The checked server address, or an explanation of why the given one is refused.
struct ServerChoice {
    QUrl url;
    QString error;
};
ServerChoice serverFrom(const QString &text);
ServerChoice server(); // from the environment, else the build-time default

} // namespace config
