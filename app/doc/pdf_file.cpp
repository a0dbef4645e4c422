/*
 * Adjusts a finished PDF's bytes: exactMediaBox overwrites matching page-box numbers in place, and
 * only where the new text has the same length, so the byte offsets in the cross-reference table
 * stay valid. withInfo keeps the bytes and appends an incremental update: a new information
 * object, a one-entry cross-reference section, and a trailer that points back through /Prev.
 */
#include "doc/pdf_file.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QtGlobal>
#include <cmath>
#include <utility>

namespace doc::pdf {

namespace {

// Six decimals in fixed notation, so the text's length depends only on the integer part.
QByteArray number(double v)
{
    return QByteArray::number(v, 'f', 6);
}

} // namespace

QByteArray exactMediaBox(QByteArray pdf, const QSizeF &size)
{
    const QByteArray w = number(size.width());
    const QByteArray h = number(size.height());
    // Read in place, as bytes: a long report's file is tens of megabytes.
    static const QByteArray key = "/MediaBox [0 0 ";
    // A number "digits.digits" at `at`; its end, or -1.
    auto decimalAt = [&pdf](qsizetype at) -> qsizetype {
        auto digits = [&pdf](qsizetype i) {
            while (i < pdf.size() && pdf.at(i) >= '0' && pdf.at(i) <= '9')
                ++i;
            return i;
        };
        const qsizetype point = digits(at);
        // A digit is needed on both sides of the point: "595" or ".5" gives -1.
        if (point == at || point >= pdf.size() || pdf.at(point) != '.')
            return -1;
        const qsizetype end = digits(point + 1);
        return end == point + 1 ? -1 : end;
    };
    // Each search resumes past the key; replacements keep the length, so later positions stay
    // where they were found.
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + key.size())) {
        const qsizetype wAt = at + key.size();
        const qsizetype wEnd = decimalAt(wAt);
        if (wEnd < 0 || wEnd >= pdf.size() || pdf.at(wEnd) != ' ')
            continue;
        const qsizetype hAt = wEnd + 1;
        const qsizetype hEnd = decimalAt(hAt);
        if (hEnd < 0 || hEnd >= pdf.size() || pdf.at(hEnd) != ']')
            continue;
        const double gotW = QByteArrayView(pdf).sliced(wAt, wEnd - wAt).toDouble();
        const double gotH = QByteArrayView(pdf).sliced(hAt, hEnd - hAt).toDouble();
        // Only boxes the writer made from this size: whole points near the exact values.
        if (std::abs(gotW - size.width()) > 1 || std::abs(gotH - size.height()) > 1)
            continue;
        // For a width of 595.2756 the new text is "595.275600", which is 10 bytes: a box reading
        // "595.000000" is overwritten, while one reading "595.00" is left alone.
        if (wEnd - wAt == w.size())
            pdf.replace(wAt, w.size(), w);
        if (hEnd - hAt == h.size())
            pdf.replace(hAt, h.size(), h);
    }
    return pdf;
}

QByteArray textString(const QString &text)
{
    // Each UTF-16 code unit becomes four upper-case hex digits after the byte-order mark: "A"
    // gives <FEFF0041>.
    QByteArray out = "<FEFF";
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    out += '>';
    return out;
}

QByteArray withInfo(QByteArray pdf, const Info &info)
{
    // The newest trailer is the last one before the last startxref.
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
        // The object's header is looked for at a line start, or at the very start of the file.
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

    // The old /Size is one past the highest object number, so it is free for the new object.
    const int objNo = size.captured(1).toInt();
    const QByteArray oldRoot = root.captured(1).toLatin1() + ' ' + root.captured(2).toLatin1();
    const QByteArray oldPrev = prev.captured(1).toLatin1();
    QByteArray out = std::move(pdf); // appended to, not copied
    if (!out.endsWith('\n'))
        out += '\n';
    const qsizetype objAt = out.size();
    out += QByteArray::number(objNo) + " 0 obj\n<<\n";
    // A null string leaves its key out; an empty non-null one writes <FEFF>.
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
    // Each entry is 20 bytes: a ten-digit offset, a five-digit generation, n, a space and a
    // newline. The offset is where the new object begins.
    out += QByteArray::number(objAt).rightJustified(10, '0') + " 00000 n \n";
    // /Root is carried over from the old trailer; /Prev gives the old cross-reference offset.
    out += "trailer\n<<\n/Size " + QByteArray::number(objNo + 1) + "\n/Root " + oldRoot +
           " R\n/Info " + QByteArray::number(objNo) + " 0 R\n/Prev " + oldPrev + "\n>>\n";
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace doc::pdf
