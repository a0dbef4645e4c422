#include "doc/faces.h"

#include <QFontDatabase>
#include <QHash>
#include <mutex>

namespace doc {

QStringList helveticaFiles = {QStringLiteral(":/assets/fonts/LiberationSans-Regular.ttf"),
                              QStringLiteral(":/assets/fonts/LiberationSans-Bold.ttf")};

namespace {

// The families found for the files loaded so far, by file name ("" for one that did not load).
// One lock for the table and the loading itself: two documents started at once on two threads
// must neither both add a file to the font database nor read the table while it grows.
struct LoadedFaces {
    std::mutex lock;
    QHash<QString, QString> families;
};

LoadedFaces &loadedFaces()
{
    static LoadedFaces loaded; // made once, by the first caller, whatever its thread
    return loaded;
}

} // namespace

QString fontFamily(const QString &file)
{
    LoadedFaces &loaded = loadedFaces();
    const std::lock_guard<std::mutex> hold(loaded.lock);
    if (const auto it = loaded.families.constFind(file); it != loaded.families.constEnd())
        return *it;
    const int id = QFontDatabase::addApplicationFont(file);
    const QString family = id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    if (family.isEmpty())
        qWarning("Documents: the font %s could not be loaded.", qPrintable(file));
    loaded.families.insert(file, family);
    return family;
}

std::optional<Faces> facePair(const QStringList &files)
{
    if (files.size() < 2)
        return std::nullopt;
    const QString regular = fontFamily(files.at(0));
    const QString bold = fontFamily(files.at(1));
    if (regular.isEmpty() || bold.isEmpty())
        return std::nullopt;
    return Faces{regular, bold};
}

Faces helvetica()
{
    if (const std::optional<Faces> pair = facePair(helveticaFiles))
        return *pair;
    return {QStringLiteral("Helvetica"), QStringLiteral("Helvetica")};
}

} // namespace doc
