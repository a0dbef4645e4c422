/*
 * Turns address text into a checked server base: https is taken for any host, http only for
 * "localhost" or a loopback address, and either way path, query and fragment are dropped, keeping
 * scheme, host and port. server() prefers a non-empty VELMORA_API_URL, else the build default.
 */
#include "net/config.h"

#include <QHostAddress>

#ifndef VELMORA_DEFAULT_API_URL
#define VELMORA_DEFAULT_API_URL "https://api.velmora.in"
#endif

namespace config {

static bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress addr;
    return addr.setAddress(host) && addr.isLoopback();
}

ServerChoice serverFrom(const QString &text)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {{}, QStringLiteral("The server address \"%1\" is not a valid address.").arg(text)};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment), {}};
    if (scheme == QLatin1String("http") && isLoopback(url.host()))
        return {url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment), {}};
    return {{},
            QStringLiteral("The server address must use https (plain http is accepted only "
                           "on this computer's loopback address).")};
}

ServerChoice server()
{
    const QString env = qEnvironmentVariable("VELMORA_API_URL");
    if (!env.isEmpty())
        return serverFrom(env);
    return serverFrom(QStringLiteral(VELMORA_DEFAULT_API_URL));
}

} // namespace config
