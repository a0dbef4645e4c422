#include "doc/files.h"

#include "base/format.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace doc::files {

namespace {

constexpr qsizetype kMostCharacters = 120;

bool reservedOnWindows(const QString &name)
{
    // Windows opens a device for these whatever the extension, and drops blanks before it.
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList plain = {QStringLiteral("CON"),    QStringLiteral("PRN"),
                                      QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                      QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (plain.contains(stem))
        return true;
    // COM0 to COM9 and LPT0 to LPT9, also with a superscript digit ("COM¹").
    if (stem.size() != 4 ||
        !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
        return false;
    const char16_t digit = stem.at(3).unicode();
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
}

// Marks that turn the text that follows around or about without showing: a name could then read
// "bill.pdf" while it ends in ".exe".
bool bidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString safeName(const QString &name, const QString &fallback)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const QChar kept =
            forbidden.contains(c) || common::hasControlChars(QString(c)) || bidiControl(c) ? u'_'
                                                                                           : c;
        // ".." names the folder above: a run of dots is one dot.
        if (kept == u'.' && out.endsWith(u'.'))
            continue;
        out += kept;
    }
    // A leading dot hides the file, a trailing dot or blank is dropped by some desktops.
    qsizetype from = 0;
    qsizetype to = out.size();
    while (from < to && (out.at(from) == u'.' || out.at(from).isSpace()))
        ++from;
    while (to > from && (out.at(to - 1) == u'.' || out.at(to - 1).isSpace()))
        --to;
    out = out.mid(from, to - from);
    if (out.size() > kMostCharacters) {
        const qsizetype dot = out.lastIndexOf(u'.');
        const QString extension = dot > 0 && out.size() - dot <= 10 ? out.mid(dot) : QString();
        out = common::leftWhole(out, kMostCharacters - extension.size()).trimmed() + extension;
    }
    if (out.isEmpty())
        return fallback;
    if (reservedOnWindows(out))
        out.prepend(u'_');
    return out;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(file.errorString().toStdString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(file.errorString().toStdString());
#ifdef Q_OS_WIN
    const int synced = _commit(file.handle());
#else
    const int synced = ::fsync(file.handle());
#endif
    if (synced != 0)
        throw std::runtime_error("The file could not be written to the disk.");
    file.close();
}

} // namespace doc::files
