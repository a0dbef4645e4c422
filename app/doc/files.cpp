#include "files.h"

#include "async.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace doc::files {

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

QCoro::Task<std::optional<QString>> share(QWidget *parent, QByteArray bytes, QString fileName,
                                          QString folder)
{
    if (!parent)
        parent = QApplication::activeWindow();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent, QStringLiteral("Share"), QDir(folder).filePath(fileName),
                        QStringLiteral("PDF documents (*.pdf)"));
    dialog->setObjectName(QStringLiteral("shareDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->selectFile(fileName);

    async::Completion<std::optional<QString>> chosen;
    QObject::connect(dialog, &QFileDialog::finished, dialog, [chosen, dialog](int result) {
        if (result == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
            chosen.complete(dialog->selectedFiles().first());
        else
            chosen.complete(std::nullopt);
    });
    QObject::connect(dialog, &QObject::destroyed, [chosen] { chosen.complete(std::nullopt); });
    dialog->open();
    const std::optional<QString> path = co_await chosen;
    if (path)
        write(*path, bytes);
    co_return path;
}

} // namespace doc::files
