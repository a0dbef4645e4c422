#pragma once
// A report document read back word by word against the report it was made from: each table's
// header and rows found on the pages in the order they are drawn, the size every word of a row
// is set at, and which page each row stands on. The size of a word is its width on the page
// against its width at the body's size in a document made for the purpose by the same layout
// layer, so that both go through the same shaping and the same reading.

#include "pdf_check.h"

#include "base/format.h"
#include "doc/build.h"
#include "doc/column.h"
#include "doc/document.h"
#include "doc/text.h"
#include "report/report_pdf.h"
#include "screens/reports/data/report_payload.h"
#include "screens/reports/data/report_values.h"
#include "session/meta.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace reading {

// The size the report's tables are made at.
inline constexpr double kBody = 8.5;

// Reports are set in Liberation Sans, whatever else the machine has: widths and page counts
// are pinned against it.
inline bool documentFace()
{
    const doc::Faces faces = ReportPdf::_faces();
    return faces.regular == QLatin1String("Liberation Sans") &&
           QFontInfo(QFont(faces.regular)).family() == QLatin1String("Liberation Sans");
}

// One table of the report as the document should show it.
struct Table {
    QString heading;
    QStringList header;
    std::vector<QStringList> rows; // the body, then the totals row when there is one
    bool total = false;
    std::vector<bool> whole; // a figure, a date or a code: one line, never broken
};

// The tables of a report: the payment modes, then one per section, as the document makes them.
inline std::vector<Table> tablesOf(const json::object &data)
{
    std::vector<Table> out;
    if (const json::object *modes = json::objectAt(data, "payment_modes");
        modes && !modes->empty()) {
        Table t;
        t.heading = QStringLiteral("Payment modes");
        t.header = {QStringLiteral("Mode"), QStringLiteral("Share"), QStringLiteral("Amount")};
        t.whole = {false, true, true};
        double sum = 0;
        for (const auto &kv : *modes)
            sum += common::numOf(kv.value());
        for (const auto &kv : *modes) {
            const double amount = common::numOf(kv.value());
            t.rows.push_back({Meta::label(Meta::paymentModes(), json::qs(kv.key())),
                              sum == 0 ? QStringLiteral("0%")
                                       : QString::number(amount / sum * 100, 'f', 1) + u'%',
                              ReportPdf::rs(amount)});
        }
        t.rows.push_back({QStringLiteral("Total"), QStringLiteral("100%"), ReportPdf::rs(sum)});
        t.total = true;
        out.push_back(t);
    }
    std::vector<std::pair<QString, const json::array *>> sections;
    const json::value *rows = json::at(data, "rows");
    if (rows && rows->is_array()) {
        sections.push_back({QStringLiteral("rows"), &rows->get_array()});
    } else if (rows && rows->is_object()) {
        for (const auto &kv : rows->get_object())
            if (kv.value().is_array() && !kv.value().get_array().empty())
                sections.push_back({json::qs(kv.key()), &kv.value().get_array()});
    }
    for (const auto &[key, list] : sections) {
        const bool heads = key == QLatin1String("heads");
        std::vector<const json::object *> maps;
        for (const json::value &v : *list)
            if (v.is_object())
                maps.push_back(&v.get_object());
        if (maps.empty())
            continue;
        QStringList keys;
        for (const json::object *r : maps)
            for (const auto &kv : *r) {
                const QString k = json::qs(kv.key());
                if (k != QLatin1String("id") && !kv.value().is_object() && !kv.value().is_array() &&
                    !keys.contains(k))
                    keys << k;
            }
        Table t;
        t.heading = key;
        std::vector<bool> right, money;
        std::vector<double> sums(size_t(keys.size()), 0);
        for (const QString &k : keys) {
            t.header << common::humanize(k);
            const json::value *first = json::at(*maps.front(), json::ss(k));
            const bool amount = heads && reports::isGstHeadAmount(k);
            const bool number = first && first->is_number();
            right.push_back(number || amount);
            money.push_back(t.header.size() > 1 &&
                            (amount || (number && ReportPdf::_isMoneyKey(k))));
        }
        std::vector<qsizetype> longest(size_t(keys.size()), 0);
        for (const json::object *r : maps) {
            QStringList cells;
            for (qsizetype c = 0; c < keys.size(); ++c) {
                const json::value *v = json::at(*r, json::ss(keys[c]));
                if (money[size_t(c)])
                    sums[size_t(c)] += common::numOf(v);
                const std::optional<double> figure =
                    heads && reports::isGstHeadAmount(keys[c]) ? common::numberIn(v) : std::nullopt;
                cells << (figure ? ReportPdf::rs(*figure) : ReportPdf::_cell(keys[c], v));
                longest[size_t(c)] = std::max(longest[size_t(c)], cells.last().size());
            }
            t.rows.push_back(cells);
        }
        QStringList totals{QStringLiteral("Total")};
        bool any = false;
        for (qsizetype c = 1; c < keys.size(); ++c) {
            totals << (money[size_t(c)] ? ReportPdf::rs(sums[size_t(c)]) : QString());
            any = any || money[size_t(c)];
        }
        if (keys.size() > 1 && any) {
            t.rows.push_back(totals);
            t.total = true;
        }
        for (qsizetype c = 0; c < keys.size(); ++c)
            t.whole.push_back((right[size_t(c)] || keys[c].contains(QLatin1String("date")) ||
                               reports::isIdentifierColumn(keys[c])) &&
                              longest[size_t(c)] <= 40);
        out.push_back(t);
    }
    return out;
}

// The words of a text: its parts between blanks.
inline QStringList wordsOf(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// The width of each word at the body's size, regular and bold, read from a document of one word
// a line made by the same layout layer.
class Widths {
public:
    double of(const QString &word, bool bold) { return m_known.value(key(word, bold), -1); }
    // Measures the words not measured yet.
    void learn(const QStringList &words, bool bold)
    {
        QStringList fresh;
        for (const QString &w : words)
            if (!m_known.contains(key(w, bold)) && !fresh.contains(w))
                fresh << w;
        if (fresh.isEmpty())
            return;
        doc::Document d(ReportPdf::_faces());
        std::vector<doc::Ptr> lines;
        doc::Style style;
        style.size = kBody;
        style.bold = bold;
        for (const QString &w : fresh)
            lines.push_back(doc::text(w, style));
        const pdfcheck::Pdf pdf(d.flow(
            {QSizeF(doc::a4Width, doc::a4Height), QMarginsF(20, 20, 20, 20)}, std::move(lines)));
        const pdfcheck::Words read(pdf.fileName());
        qsizetype next = 0;
        for (int page = 0; page < read.pages() && next < fresh.size(); ++page) {
            const QString &text = read.text(page);
            qsizetype from = 0;
            while (next < fresh.size()) {
                const qsizetype at = text.indexOf(fresh[next], from);
                if (at < 0)
                    break;
                m_known.insert(key(fresh[next], bold),
                               read.where(page, at, fresh[next].size()).width());
                from = at + fresh[next].size();
                ++next;
            }
        }
    }

private:
    static QString key(const QString &word, bool bold) { return (bold ? u'B' : u'R') + word; }
    QHash<QString, double> m_known;
};

// Where one row of a table stands, and the size of each of its words.
struct Found {
    int page = -1;
    QList<QRectF> boxes; // of each word
    QList<double> sizes; // of each word of three characters or more; -1 for the others
    QList<int> cellOf;   // the cell each word belongs to
};

// The row's words in order, blanks between them (a name may be wrapped at its blanks), from
// `from` on in the page's text.
inline std::optional<QRegularExpressionMatch> findRow(const QString &pageText,
                                                      const QStringList &words, qsizetype from)
{
    QStringList parts;
    for (const QString &w : words)
        parts << u'(' + QRegularExpression::escape(w) + u')';
    const QRegularExpression row(parts.join(QStringLiteral("\\s+")));
    QRegularExpressionMatch m = row.match(pageText, from);
    if (!m.hasMatch())
        return std::nullopt;
    return m;
}

// Every table's rows and headers located on the pages; what does not hold is described in
// `problems`.
struct Reading {
    std::vector<std::vector<Found>> rows;  // per table, per row
    std::vector<std::vector<int>> headers; // per table, the pages its header stands on
    QStringList problems;
    bool landscape = false;
};

inline Reading read(pdfcheck::Pdf &pdf, const std::vector<Table> &tables, Widths &widths)
{
    Reading out;
    out.landscape = pdf.size(0).width() > pdf.size(0).height();
    for (const Table &t : tables) {
        QStringList regular, bold;
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (const QString &cell : t.rows[r])
                (t.total && r + 1 == t.rows.size() ? bold : regular) << wordsOf(cell);
        widths.learn(regular, false);
        widths.learn(bold, true);
    }
    // Read once, all of it: the rows are looked for word by word.
    const pdfcheck::Words onPages(pdf.fileName());
    QStringList pages;
    for (int p = 0; p < onPages.pages(); ++p)
        pages << onPages.text(p);
    int page = 0;
    qsizetype from = 0;
    out.rows.resize(tables.size());
    out.headers.resize(tables.size());
    for (size_t ti = 0; ti < tables.size(); ++ti) {
        const Table &t = tables[ti];
        QStringList headerWords;
        for (const QString &h : t.header)
            headerWords << wordsOf(h);
        for (int p = 0; p < pages.size(); ++p) {
            QStringList parts;
            for (const QString &w : headerWords)
                parts << QRegularExpression::escape(w);
            const QRegularExpression header(parts.join(QStringLiteral("\\s+")));
            for (auto it = header.globalMatch(pages[p]); it.hasNext(); it.next())
                out.headers[ti].push_back(p);
        }
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const bool isTotal = t.total && r + 1 == t.rows.size();
            QStringList words;
            QList<int> cellOf;
            for (qsizetype c = 0; c < t.rows[r].size(); ++c)
                for (const QString &w : wordsOf(t.rows[r][c])) {
                    words << w;
                    cellOf << int(c);
                }
            Found f;
            f.cellOf = cellOf;
            for (int p = page; p < pages.size() && f.page < 0; ++p) {
                const auto m = findRow(pages[p], words, p == page ? from : 0);
                if (!m)
                    continue;
                f.page = p;
                page = p;
                from = m->capturedEnd(0);
                for (qsizetype i = 0; i < words.size(); ++i) {
                    const QRectF box =
                        onPages.where(p, m->capturedStart(int(i) + 1), words[i].size());
                    f.boxes << box;
                    const double base = widths.of(words[i], isTotal);
                    f.sizes << (words[i].size() >= 3 && base > 0 ? kBody * box.width() / base : -1);
                }
            }
            if (f.page < 0)
                out.problems << QStringLiteral("%1: row %2 (%3) not found whole")
                                    .arg(t.heading)
                                    .arg(r)
                                    .arg(t.rows[r].join(u'|'));
            out.rows[ti].push_back(f);
        }
    }
    return out;
}

} // namespace reading
