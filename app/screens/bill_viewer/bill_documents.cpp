/*
 * Makes a bill's PDF in memory and writes it to disk. build paints into a QBuffer through
 * QPdfWriter on an 80×200 mm or A4 page, taking the shop name from Shop::data and the invoice
 * number from the sale. fileName gives both the PDF title and the saved file's name.
 * saveToDownloads builds the PDF, picks the Downloads folder or else Documents, makes the name
 * usable as a file name, and writes it. If writing fails it throws. inDownloads compares folders
 * by their canonical paths.
 */
#include "bill_documents.h"

#include "common.h"
#include "shop.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>

namespace billdocs {

QCoro::Task<QByteArray> build(json::object sale, bool thermal)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(thermal ? QPageSize(QSizeF(80, 200), QPageSize::Millimeter)
                               : QPageSize(QPageSize::A4));
    writer.setTitle(fileName(sale, thermal));
    QPainter p(&writer);
    p.drawText(QRectF(0, 0, writer.width(), writer.height() / 4.0), Qt::AlignCenter,
               common::str(Shop::data, "shop_name") + u'\n' + common::str(sale, "invoice_no"));
    // Ends the painter so the writer flushes the page into bytes before they are returned.
    p.end();
    co_return bytes;
}

QString fileName(const json::object &sale, bool thermal)
{
    QString base = common::str(sale, "invoice_no");
    if (base.isEmpty())
        base = QStringLiteral("invoice");
    // For example, invoice_no "INV-7" with thermal gives "INV-7_thermal.pdf", and an empty number
    // gives "invoice.pdf".
    return base + (thermal ? QStringLiteral("_thermal") : QString()) + QStringLiteral(".pdf");
}

QCoro::Task<void> share(json::object sale, bool thermal)
{
    co_await build(sale, thermal);
}

QCoro::Task<QString> saveToDownloads(json::object sale, bool thermal)
{
    const QByteArray bytes = co_await build(sale, thermal);
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Creates the folder if it is missing; an existing one is left as it is.
    QDir().mkpath(dir);
    QString name = fileName(sale, thermal);
    // Swaps characters that file names cannot hold, and control characters, for "_". For example,
    // "INV/24/001.pdf" becomes "INV_24_001.pdf".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]")),
                 QStringLiteral("_"));
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    // Fails on an open error or a short write, throwing the file's error text; callers catch it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(f.errorString().toStdString());
    f.close();
    co_return path;
}

bool inDownloads(const QString &path)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Compares canonical forms of both folders, so "." parts or links in either path do not break
    // the match.
    return !downloads.isEmpty() && QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() ==
                                       QFileInfo(downloads).canonicalFilePath();
}

} // namespace billdocs
