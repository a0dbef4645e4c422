/*
 * Turns stored mobile numbers into call and chat links and opens links outside the program.
 * openUrl trims and parses a link, lets only the schemes isOpenable accepts through, and hands it
 * to the current launcher, which is the system's unless setLauncher has put another function in
 * its place; failures show a notice on the calling screen.
 */
#include "screens/sales/links.h"

#include "base/input_rules.h"
#include "ui/notices.h"

#include <QDesktopServices>
#include <QPointer>
#include <QWidget>

namespace sales {

namespace {

// One launcher for the program, empty until setLauncher is called; an empty one means the system
// handler is used.
Launcher &launcher()
{
    static Launcher current;
    return current;
}

bool systemOpen(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace

QString mobileDigits(const QString &mobile)
{
    QString digits;
    for (const QChar c : mobile) {
        // Only ASCII digits: other scripts' digits would not dial.
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    // For example, "+91 98765-43210" keeps "919876543210" before the prefix step.
    return inputs::withoutPrefix(digits);
}

QString telLink(const QString &mobile)
{
    const QString digits = mobileDigits(mobile);
    return digits.isEmpty() ? QString() : QStringLiteral("tel:") + digits;
}

QString chatLink(const QString &mobile)
{
    const QString digits = mobileDigits(mobile);
    if (digits.isEmpty())
        return {};
    // The country code 91 is always added, as the stored digits are the national number.
    return QStringLiteral("https://%1/91%2").arg(QLatin1String(chatHost), digits);
}

bool isOpenable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A web link needs a host and a tel or mailto link needs a path; every other scheme is
    // refused.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

void openUrl(QWidget *context, const QString &link)
{
    // Guards the notice in case the screen is destroyed while the launcher runs.
    QPointer<QWidget> screen = context;
    const QString text = link.trimmed();
    if (text.isEmpty()) {
        common::toast(screen, QStringLiteral("Link not available"));
        return;
    }
    // Strict parsing marks a malformed link invalid, so isOpenable refuses it.
    const QUrl url(text, QUrl::StrictMode);
    bool opened = false;
    if (isOpenable(url))
        opened = launcher() ? launcher()(url) : systemOpen(url);
    if (!opened && screen)
        common::toast(screen, QStringLiteral("Could not open link"));
}

void setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

} // namespace sales
