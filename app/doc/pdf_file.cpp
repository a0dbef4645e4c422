#include "doc/pdf_file.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace doc::pdf {

namespace {

QByteArray number(double v)
{
    return QByteArray::number(v, 'f', 6);
}

} // namespace

QByteArray exactMediaBox(QByteArray pdf, const QSizeF &size)
{
    const QByteArray w = number(size.width());
    const QByteArray h = number(size.height());
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox \[0 0 (\d+\.\d+) (\d+\.\d+)\])"));
    const QString latin = QString::fromLatin1(pdf);
    auto it = box.globalMatch(latin);
    while (it.hasNext()) {
        const auto m = it.next();
        const double gotW = m.captured(1).toDouble();
        const double gotH = m.captured(2).toDouble();
        // Only boxes the writer made from this size: whole points near the exact values.
        if (std::abs(gotW - size.width()) > 1 || std::abs(gotH - size.height()) > 1)
            continue;
        if (m.capturedLength(1) == w.size())
            pdf.replace(m.capturedStart(1), w.size(), w);
        if (m.capturedLength(2) == h.size())
            pdf.replace(m.capturedStart(2), h.size(), h);
    }
    return pdf;
}

QByteArray textString(const QString &text)
{
    QByteArray out = "<FEFF";
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    out += '>';
    return out;
}

QByteArray withInfo(const QByteArray &pdf, const Info &info)
{
    const qsizetype sx = pdf.lastIndexOf("startxref");
    const qsizetype tr = sx < 0 ? -1 : pdf.lastIndexOf("trailer", sx);
    if (tr < 0)
        return pdf;
    const QString trailer = QString::fromLatin1(pdf.mid(tr, sx - tr));
    static const QRegularExpression sizeRe(QStringLiteral(R"(/Size\s+(\d+))"));
    static const QRegularExpression rootRe(QStringLiteral(R"(/Root\s+(\d+)\s+(\d+)\s+R)"));
    static const QRegularExpression infoRe(QStringLiteral(R"(/Info\s+(\d+)\s+(\d+)\s+R)"));
    static const QRegularExpression prevRe(QStringLiteral(R"(startxref\s+(\d+))"));
    const auto size = sizeRe.match(trailer);
    const auto root = rootRe.match(trailer);
    const auto prev = prevRe.match(QString::fromLatin1(pdf.mid(sx, 40)));
    if (!size.hasMatch() || !root.hasMatch() || !prev.hasMatch())
        return pdf;

    // Keep the creation date the writer put into the old dictionary.
    QByteArray created;
    if (const auto oldInfo = infoRe.match(trailer); oldInfo.hasMatch()) {
        const QByteArray head =
            oldInfo.captured(1).toLatin1() + ' ' + oldInfo.captured(2).toLatin1() + " obj";
        qsizetype at = pdf.indexOf("\n" + head);
        if (at < 0 && pdf.startsWith(head))
            at = 0;
        if (at >= 0) {
            const qsizetype end = pdf.indexOf("endobj", at);
            const QString obj = QString::fromLatin1(pdf.mid(at, end - at));
            static const QRegularExpression dateRe(
                QStringLiteral(R"(/CreationDate\s*\((D:[^)]*)\))"));
            if (const auto d = dateRe.match(obj); d.hasMatch())
                created = d.captured(1).toLatin1();
        }
    }

    const int objNo = size.captured(1).toInt();
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    const qsizetype objAt = out.size();
    out += QByteArray::number(objNo) + " 0 obj\n<<\n";
    if (!info.title.isNull())
        out += "/Title " + textString(info.title) + '\n';
    if (!info.author.isNull())
        out += "/Author " + textString(info.author) + '\n';
    if (!info.creator.isNull())
        out += "/Creator " + textString(info.creator) + '\n';
    out +=
        "/Producer " + textString(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())) + '\n';
    if (!created.isEmpty())
        out += "/CreationDate (" + created + ")\n";
    out += ">>\nendobj\n";
    const qsizetype xrefAt = out.size();
    out += "xref\n" + QByteArray::number(objNo) + " 1\n";
    out += QByteArray::number(objAt).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(objNo + 1) + "\n/Root " +
           root.captured(1).toLatin1() + ' ' + root.captured(2).toLatin1() + " R\n/Info " +
           QByteArray::number(objNo) + " 0 R\n/Prev " + prev.captured(1).toLatin1() + "\n>>\n";
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace doc::pdf
