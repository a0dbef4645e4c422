#pragma once
// Reading documents back in tests: text, page sizes and counts through Qt PDF, pages rendered
// to images, QR codes decoded from them with zxing-cpp, and the file's information dictionary
// as poppler's pdfinfo reports it.

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace pdfcheck {

class Pdf {
public:
    explicit Pdf(const QByteArray &bytes) : m_bytes(bytes)
    {
        m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/velmora-test-XXXXXX.pdf"));
        if (m_file.open()) {
            m_file.write(bytes);
            m_file.flush();
            m_doc.load(m_file.fileName());
        }
    }
    bool ok() const { return m_doc.status() == QPdfDocument::Status::Ready; }
    int pages() const { return m_doc.pageCount(); }
    QSizeF size(int page = 0) const { return m_doc.pagePointSize(page); }
    QString text(int page) { return m_doc.getAllText(page).text(); }
    QString all()
    {
        QString out;
        for (int i = 0; i < pages(); ++i)
            out += text(i) + u'\n';
        return out;
    }
    // Where a text first stands on a page, in points; empty when it is not there.
    QRectF where(int page, const QString &needle)
    {
        const qsizetype at = text(page).indexOf(needle);
        if (at < 0)
            return {};
        return m_doc.getSelectionAtIndex(page, int(at), int(needle.size())).boundingRectangle();
    }
    // Where the text at an index of the page's text stands.
    QRectF where(int page, qsizetype at, qsizetype length)
    {
        return m_doc.getSelectionAtIndex(page, int(at), int(length)).boundingRectangle();
    }
    // Where each of the texts stands on a page, each looked for after the one before it (the
    // cells of a row, in the order they are drawn); an empty box for a text not found there.
    QList<QRectF> whereInOrder(int page, const QStringList &needles)
    {
        const QString t = text(page);
        QList<QRectF> out;
        qsizetype from = 0;
        for (const QString &needle : needles) {
            const qsizetype at = t.indexOf(needle, from);
            if (at < 0) {
                out << QRectF();
                continue;
            }
            out << m_doc.getSelectionAtIndex(page, int(at), int(needle.size())).boundingRectangle();
            from = at + needle.size();
        }
        return out;
    }
    // Where each occurrence of a text stands on a page, in the order of the page's text.
    QList<QRectF> everywhere(int page, const QString &needle)
    {
        const QString t = text(page);
        QList<QRectF> out;
        for (qsizetype at = t.indexOf(needle); at >= 0; at = t.indexOf(needle, at + 1))
            out << m_doc.getSelectionAtIndex(page, int(at), int(needle.size())).boundingRectangle();
        return out;
    }
    // The page at the given resolution, on white.
    QImage render(int page, double dpi = 200)
    {
        const QSizeF pt = size(page);
        const QSize px(int(pt.width() * dpi / 72), int(pt.height() * dpi / 72));
        QPdfDocumentRenderOptions options;
        QImage image = m_doc.render(page, px, options);
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(0, 0, image);
        return out;
    }
    // The fonts the file writes with, by their PostScript names, each once.
    QStringList fonts() const
    {
        static const QRegularExpression base(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]]+)"));
        QStringList out;
        for (auto it = base.globalMatch(QString::fromLatin1(m_bytes)); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!out.contains(name))
                out << name;
        }
        return out;
    }
    const QByteArray &bytes() const { return m_bytes; }
    QString fileName() const { return m_file.fileName(); }

private:
    QByteArray m_bytes;
    QTemporaryFile m_file;
    QPdfDocument m_doc;
};

// Every word of a document with its box, page by page in the order the words are drawn, read
// in one pass by poppler's pdftotext (-raw -bbox): a long document is read at once rather than
// its page taken up again for every word looked for.
class Words {
public:
    explicit Words(const QString &file)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-raw"), QStringLiteral("-bbox"), file, QStringLiteral("-")});
        p.waitForFinished(-1);
        QXmlStreamReader xml(p.readAllStandardOutput());
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("page")) {
                m_pages.emplace_back();
            } else if (xml.name() == QLatin1String("word") && !m_pages.empty()) {
                const QXmlStreamAttributes a = xml.attributes();
                const QRectF box(QPointF(a.value(QLatin1String("xMin")).toDouble(),
                                         a.value(QLatin1String("yMin")).toDouble()),
                                 QPointF(a.value(QLatin1String("xMax")).toDouble(),
                                         a.value(QLatin1String("yMax")).toDouble()));
                Page &page = m_pages.back();
                if (!page.text.isEmpty())
                    page.text += u' ';
                page.starts << page.text.size();
                page.text += xml.readElementText();
                page.boxes << box;
            }
        }
    }
    int pages() const { return int(m_pages.size()); }
    // The page's words, one blank between each two.
    const QString &text(int page) const { return m_pages[size_t(page)].text; }
    // Where each of the texts stands on a page, each looked for after the one before it; an
    // empty box for a text not found there.
    QList<QRectF> whereInOrder(int page, const QStringList &needles) const
    {
        const QString &t = text(page);
        QList<QRectF> out;
        qsizetype from = 0;
        for (const QString &needle : needles) {
            const qsizetype at = t.indexOf(needle, from);
            out << (at < 0 ? QRectF() : where(page, at, needle.size()));
            if (at >= 0)
                from = at + needle.size();
        }
        return out;
    }
    // The box of the words the text at an index of the page's text belongs to.
    QRectF where(int page, qsizetype at, qsizetype length) const
    {
        const Page &p = m_pages[size_t(page)];
        qsizetype i = std::upper_bound(p.starts.cbegin(), p.starts.cend(), at) - p.starts.cbegin();
        QRectF out;
        for (i = std::max<qsizetype>(i - 1, 0); i < p.starts.size() && p.starts[i] < at + length;
             ++i)
            out = out.isNull() ? p.boxes[i] : out.united(p.boxes[i]);
        return out;
    }

private:
    struct Page {
        QString text;
        QList<qsizetype> starts;
        QList<QRectF> boxes;
    };
    std::vector<Page> m_pages;
};

struct Code {
    std::string bytes;
    std::string ecLevel;
};

// The QR code found in the image, or nullopt.
inline std::optional<Code> readQr(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                          int(image.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    if (!r.isValid())
        return std::nullopt;
    const auto &b = r.bytes();
    return Code{std::string(b.begin(), b.end()), r.ecLevel()};
}

// The text without any whitespace: letter-spaced titles come back with blanks between
// their letters.
inline QString squeeze(QString s)
{
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    return s.remove(ws);
}

// pdfinfo's "Key: value" lines as a map.
inline QMap<QString, QString> pdfinfo(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(20000);
    QMap<QString, QString> out;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            out.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return out;
}

} // namespace pdfcheck
