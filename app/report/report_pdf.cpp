#include "report/report_pdf.h"

#include "base/format.h"
#include "doc/box.h"
#include "doc/build.h"
#include "doc/column.h"
#include "doc/document.h"
#include "doc/faces.h"
#include "doc/row.h"
#include "doc/table.h"
#include "doc/text.h"
#include "invoice/invoice_pdf.h"
#include "screens/reports/data/report_payload.h"
#include "screens/reports/data/report_values.h"
#include "session/meta.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

using namespace doc;

namespace {

const QColor navy{0x0B, 0x1F, 0x4D};
const QColor grey{0x6B, 0x74, 0x89};
const QColor line{0xE3, 0xE8, 0xF4};
const QColor banner2{0xE0, 0xE0, 0xE0};
const QColor accent{0x17, 0x49, 0xD6};
const QColor zebra{0xF6, 0xF8, 0xFD};

// The page's margins, left and right, and the banner's padding (also the gap between its sides).
constexpr double kMarginX = 28;
constexpr double kBannerPad = 16;
// Tables are set at the body's size where their columns fit, and no smaller than the footer's
// where they do not.
constexpr double kBodySize = 8.5;
constexpr double kLeastSize = 7.5;
// A4 upright; turned, for a table whose figures do not fit the upright page's width whole.
const PageSetup kUpright{QSizeF(a4Width, a4Height), QMarginsF(kMarginX, 26, kMarginX, 30)};
const PageSetup kTurned{QSizeF(a4Height, a4Width), kUpright.margins};
// A title or running header longer than this is cut off with "…": a few lines of the banner,
// and no more than a line or two over every page, rather than a page of its own that is laid
// out again on each.
constexpr qsizetype kLongestTitle = 200;
// No figure, date or code is longer than this (characters): a column with a longer cell holds
// text, whatever its key says, and wraps rather than widen to the cell's one line.
constexpr qsizetype kLongestFigure = 40;

QString upTo(const QString &s, qsizetype most)
{
    if (s.size() <= most)
        return s;
    return common::leftWhole(s, most) + QStringLiteral("…");
}

// The report's name as printed: the title and "report", unless the title says so already
// ("Stock Report" stays as it is).
QString reportName(const QString &title)
{
    static const QRegularExpression saysReport(QStringLiteral("\\breport$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (saysReport.match(title).hasMatch())
        return title;
    return title + QStringLiteral(" report");
}

Style st(double size, bool bold = false, const QColor &color = Qt::black)
{
    Style s;
    s.size = size;
    s.bold = bold;
    s.color = color;
    return s;
}

Ptr sectionTitle(const QString &s)
{
    Ptr bar = custom(
        12,
        [](QPainter &p, const Context &, const QRectF &r) {
            p.fillRect(QRectF(r.left(), r.top(), 3, 12), accent);
        },
        3);
    Ptr heading = pad(
        row({Row::fixed(bar, 3), Row::flex(text(s, st(11.5, true, navy)))}, Row::Cross::Center, 6),
        0, 16, 0, 6);
    heading->keepWithNext = true;
    return heading;
}

Ptr table(const QStringList &header, std::vector<QStringList> rows, const std::vector<int> &right,
          bool totals = false, const QStringList &keys = {})
{
    // The totals row, the last, is set in bold.
    const int boldRow = totals ? int(rows.size()) - 1 : -1;
    std::vector<qsizetype> longest(size_t(header.size()), 0);
    for (const QStringList &cells : rows)
        for (qsizetype c = 0; c < cells.size() && c < header.size(); ++c)
            longest[size_t(c)] = std::max(longest[size_t(c)], cells[c].size());
    std::vector<Table::Column> columns;
    for (int i = 0; i < header.size(); ++i) {
        const bool r = std::find(right.begin(), right.end(), i) != right.end();
        // A figure, a date or a code read in two pieces is misread; names and other words
        // wrap when room is short, and these keep their one line.
        const QString key = keys.value(i);
        const bool whole =
            (r || key.contains(QLatin1String("date")) || reports::isIdentifierColumn(key)) &&
            longest[size_t(i)] <= kLongestFigure;
        columns.push_back(Table::natural(r ? Qt::AlignRight : Qt::AlignLeft, whole));
    }
    Table::Look look;
    look.cellPad = QMarginsF(3, 4, 3, 4);
    look.headerFill = navy;
    look.zebraFill = zebra;
    look.rowRule = Edge{0.5, line};
    look.ruleUnderLast = true;
    look.repeatHeader = true;
    look.leastSize = kLeastSize;
    look.totalsRow = totals;
    auto t = std::make_shared<Table>(columns, look);
    t->addHeader(header, st(kBodySize, true, Qt::white));
    // The cells are made each time the table measures or paints a row, from the texts kept
    // here: a report of 100,000 rows keeps its texts, not a block per cell.
    auto texts = std::make_shared<const std::vector<QStringList>>(std::move(rows));
    const Style plain = st(kBodySize);
    const Style bold = st(kBodySize, true);
    t->setRows(int(texts->size()), [texts, columns, plain, bold, boldRow](int i) {
        const QStringList &cells = (*texts)[size_t(i)];
        const Style &style = i == boldRow ? bold : plain;
        std::vector<Ptr> out;
        out.reserve(size_t(cells.size()));
        for (int c = 0; c < cells.size() && c < int(columns.size()); ++c) {
            const Table::Column &col = columns[size_t(c)];
            out.push_back(col.keepWhole ? Ptr(Text::fitted(cells[c], style, col.align))
                                        : std::make_shared<Text>(cells[c], style, col.align));
        }
        return out;
    });
    return t;
}

Ptr bannerBlock(const json::object &shop, const QString &title, const QString &period, double width)
{
    const QString name = common::str(shop, "shop_name");
    std::vector<Ptr> left{
        text(name.isEmpty() ? QStringLiteral("Velmora") : name.toUpper(), st(16, true, Qt::white))};
    QStringList address;
    if (const QString a = common::str(shop, "address"); !a.isEmpty())
        address << a;
    if (const QString c = common::str(shop, "city"); !c.isEmpty())
        address << c;
    if (const json::value *code = json::at(shop, "state_code");
        code && !common::str(*code).isEmpty())
        if (const QString s = Meta::stateName(*code); !s.isEmpty())
            address << s;
    if (const QString p = common::str(shop, "pincode"); !p.isEmpty())
        address << p;
    if (!address.isEmpty())
        left.push_back(text(address.join(QStringLiteral(", ")), st(8.5, false, banner2)));
    QStringList contact;
    if (const QString m = common::str(shop, "mobile"); !m.isEmpty())
        contact << QStringLiteral("Ph: ") + m;
    if (const QString g = common::str(shop, "gstin"); !g.isEmpty())
        contact << QStringLiteral("GSTIN: ") + g;
    left.push_back(text(contact.join(QStringLiteral("   ")), st(8.5, false, banner2)));

    Ptr right = column(
        {text(reportName(title).toUpper(), st(12, true, Qt::white).withSpacing(1), Qt::AlignRight),
         gap(4), text(period, st(9, false, banner2), Qt::AlignRight)});
    BoxStyle s;
    s.fill = navy;
    s.radius = 6;
    s.pad = QMarginsF(kBannerPad, 13, kBannerPad, 13);
    // The title's side takes at most half of the banner's inside: a long title wraps there and
    // leaves the shop's name and address their room.
    const double titleSide = (width - 3 * kBannerPad) / 2;
    return box(row({Row::flex(column(left, 1.5)), Row::natural(atMost(right, titleSide))},
                   Row::Cross::Center, kBannerPad),
               s);
}

Ptr card(const json::object &figure)
{
    const QString label = common::str(figure, "label");
    const json::value *value = json::at(figure, "value");
    QString shown;
    if (value && value->is_number()) {
        const double n = common::numOf(*value);
        shown = common::isMoneyLabel(label) ? ReportPdf::rs(n) : common::countText(n, label);
    } else {
        shown = common::str(value);
    }
    // A figure read in two pieces is misread ("Rs." over the crores): it keeps its one line and
    // is set smaller where the card is too narrow for it, down to the least size a report
    // prints; a figure wider still (thousands of crores) widens its card. Words wrap.
    const Style big = st(11.5, true, navy);
    const Ptr shownBlock = common::numberIn(value)
                               ? Ptr(Text::fitted(shown, big, Qt::AlignLeft, kLeastSize))
                               : text(shown, big);
    BoxStyle s;
    s.all(Edge{1, line});
    s.radius = 5;
    s.pad = QMarginsF(9, 7, 9, 8);
    return atLeast(box(column({text(label, st(8, false, grey)), gap(2), shownBlock}), s), 125);
}

// The sections of the rows: a plain list is one section "Details"; a map gives one section
// per non-empty list. The rows are read where they are, never copied: a long report is large.
using Rows = std::vector<const json::object *>;
struct SectionRows {
    QString heading;
    Rows rows;
    bool heads = false; // the GST heads, whose amounts are known by their members
};
std::vector<SectionRows> sectionsOf(const json::object &data)
{
    std::vector<SectionRows> out;
    auto mapsIn = [](const json::array &list) {
        Rows rows;
        rows.reserve(list.size());
        for (const json::value &v : list)
            if (v.is_object())
                rows.push_back(&v.get_object());
        return rows;
    };
    const json::value *rows = json::at(data, "rows");
    if (!rows)
        return out;
    if (rows->is_array()) {
        auto list = mapsIn(rows->get_array());
        if (!list.empty())
            out.push_back({QStringLiteral("Details"), std::move(list)});
    } else if (rows->is_object()) {
        for (const auto &kv : rows->get_object()) {
            if (!kv.value().is_array() || kv.value().get_array().empty())
                continue;
            const QString key = json::qs(kv.key());
            QString heading;
            if (key == QLatin1String("by_rate"))
                heading = QStringLiteral("By GST rate");
            else if (key == QLatin1String("by_hsn"))
                heading = QStringLiteral("By HSN");
            else if (key == QLatin1String("b2b"))
                heading = QStringLiteral("B2B invoices");
            else if (key == QLatin1String("heads"))
                heading = QStringLiteral("GST payable (Output - Credit notes - Input = Net)");
            else
                heading = common::humanize(key);
            // A list without a single record is no section, as for a plain list.
            auto list = mapsIn(kv.value().get_array());
            if (!list.empty())
                out.push_back({heading, std::move(list), key == QLatin1String("heads")});
        }
    }
    return out;
}

Ptr paymentModes(const json::object &modes)
{
    double total = 0;
    for (const auto &kv : modes)
        total += common::numOf(kv.value());
    std::vector<QStringList> rows;
    const json::array list = Meta::paymentModes();
    for (const auto &kv : modes) {
        const double amount = common::numOf(kv.value());
        const QString share = total == 0 ? QStringLiteral("0%")
                                         : QString::number(amount / total * 100, 'f', 1) + u'%';
        rows.push_back({Meta::label(list, json::qs(kv.key())), share, ReportPdf::rs(amount)});
    }
    rows.push_back({QStringLiteral("Total"), QStringLiteral("100%"), ReportPdf::rs(total)});
    return table({QStringLiteral("Mode"), QStringLiteral("Share"), QStringLiteral("Amount")}, rows,
                 {1, 2}, int(rows.size()) - 1);
}

Ptr sectionTable(const Rows &rows, bool heads)
{
    // One walk over the rows: a report of 100,000 rows is far larger than the processor's
    // caches, and each further walk reads it all again from memory. The columns come in the
    // order their keys first appear, compared as they are stored; a row read before a column
    // appeared has no value for it, so its cell stays empty.
    static const json::object none;
    const json::object &first = rows.empty() ? none : *rows.front();
    std::vector<std::string> keys;
    QStringList columns;
    std::vector<int> right;    // columns with a number in the first row, set to the right
    std::vector<bool> money;   // a total is made for this column
    std::vector<bool> amounts; // a GST head's amount
    std::vector<double> sums;
    size_t lastNew = 0; // the rows before this may lack cells of later columns
    std::vector<QStringList> body;
    body.reserve(rows.size() + 1);
    // The texts that recur (amounts, dates, names, states) are held once and shared by their
    // cells: a report of 100,000 rows keeps a few thousand texts and its one-off ones, not a
    // million copies.
    QHash<QString, QString> shared;
    for (const json::object *r : rows) {
        for (const auto &kv : *r) {
            const std::string_view key(kv.key().data(), kv.key().size());
            if (key == "id" || kv.value().is_object() || kv.value().is_array() ||
                std::find(keys.begin(), keys.end(), key) != keys.end())
                continue;
            keys.emplace_back(key);
            columns << json::qs(kv.key());
            const json::value *atFirst = json::at(first, key);
            // A GST head's output, credit notes, input and net are amounts, as numbers or as
            // numeric text, though only "net" passes the money test.
            const bool amount = heads && reports::isGstHeadAmount(columns.back());
            amounts.push_back(amount);
            const bool number = atFirst && atFirst->is_number();
            if (number || amount)
                right.push_back(int(columns.size()) - 1);
            money.push_back(keys.size() > 1 &&
                            (amount || (number && ReportPdf::_isMoneyKey(columns.back()))));
            sums.push_back(0);
            lastNew = body.size();
        }
        QStringList cells;
        cells.reserve(columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const json::value *v = json::at(*r, keys[size_t(c)]);
            if (money[size_t(c)])
                sums[size_t(c)] += common::numOf(v);
            const std::optional<double> figure =
                amounts[size_t(c)] ? common::numberIn(v) : std::nullopt;
            QString text = figure ? ReportPdf::rs(*figure) : ReportPdf::_cell(columns[c], v);
            if (const auto seen = shared.constFind(text); seen != shared.cend())
                cells << seen.value();
            else if (shared.size() < 4096)
                cells << shared.insert(text, text).value();
            else
                cells << std::move(text);
        }
        body.push_back(std::move(cells));
    }
    for (size_t i = 0; i < lastNew; ++i)
        while (body[i].size() < columns.size())
            body[i] << QString();
    QStringList header;
    for (const QString &c : columns)
        header << common::humanize(c);
    QStringList total{QStringLiteral("Total")};
    bool anyTotal = false;
    for (int c = 1; c < columns.size(); ++c) {
        total << (money[size_t(c)] ? ReportPdf::rs(sums[size_t(c)]) : QString());
        anyTotal = anyTotal || money[size_t(c)];
    }
    const bool totals = columns.size() > 1 && anyTotal;
    if (totals)
        body.push_back(total);
    return table(header, std::move(body), right, totals, columns);
}

Ptr runningHeader(const QString &left, const QString &right)
{
    BoxStyle s;
    s.bottom = Edge{1, line};
    s.pad = QMarginsF(0, 0, 0, 4);
    return column({box(row({Row::flex(text(left, st(8.5, false, grey))),
                            Row::natural(text(right, st(8.5, false, grey), Qt::AlignRight))},
                           Row::Cross::Top, 12),
                       s),
                   gap(8)});
}

Ptr footer(const QString &stamp, int page, int count)
{
    BoxStyle s;
    s.top = Edge{1, line};
    s.pad = QMarginsF(0, 4, 0, 0);
    return column(
        {gap(10), box(row({Row::flex(text(QStringLiteral("Generated by Velmora on ") + stamp,
                                          st(7.5, false, grey))),
                           Row::natural(text(QStringLiteral("Page %1 of %2").arg(page).arg(count),
                                             st(7.5, false, grey), Qt::AlignRight))}),
                      s)});
}

} // namespace

QString ReportPdf::rs(double value)
{
    if (!std::isfinite(value))
        value = 0;
    double r = std::round(value * 100) / 100;
    if (r == 0)
        r = 0;
    const QString digits = common::inLocale().toString(std::fabs(r), 'f', 2);
    return (r < 0 ? QStringLiteral("-Rs. ") : QStringLiteral("Rs. ")) + digits;
}

QString ReportPdf::rs(const json::value *value)
{
    return rs(common::numOf(value));
}

bool ReportPdf::_isMoneyKey(const QString &key)
{
    // The same rule as the report view's: a column is money in both or in neither.
    return reports::isMoneyColumn(key);
}

QString ReportPdf::_cell(const QString &key, const json::value *value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_number() && _isMoneyKey(key))
        return rs(value);
    if (key.contains(QLatin1String("date")))
        return common::niceDate(*value);
    if (key == QLatin1String("gst_rate") || key.endsWith(QLatin1String("percent")))
        return common::str(*value) + u'%';
    QString out = common::str(*value);
    out.replace(QStringLiteral("₹"), QStringLiteral("Rs. "));
    return out;
}

QString ReportPdf::_period(const QDate &from, const QDate &to)
{
    const QString a = common::niceDate(common::ymd(from));
    if (from == to)
        return a;
    return a + QStringLiteral(" to ") + common::niceDate(common::ymd(to));
}

QString ReportPdf::fileName(const QString &title, const QDate &from, const QDate &to)
{
    QString t = title;
    t.replace(u' ', u'_');
    return QStringLiteral("Velmora_") + t + u'_' + common::ymd(from) + QStringLiteral("_to_") +
           common::ymd(to) + QStringLiteral(".pdf");
}

std::vector<Ptr> ReportPdf::reportBody(const json::object &data, const json::object &shop,
                                       const QString &title, const QString &period,
                                       const Context &ctx, PageSetup &page)
{
    std::vector<json::object> summary;
    if (const json::value *s = json::at(data, "summary"); s && !s->is_null()) {
        if (!s->is_array())
            throw DocumentError("The report's summary is not a list.");
        for (const json::value &v : s->get_array())
            if (v.is_object())
                summary.push_back(v.get_object());
    }
    json::object modes;
    if (const json::object *m = json::objectAt(data, "payment_modes"))
        modes = *m;
    const auto sections = sectionsOf(data);

    std::vector<Ptr> body;
    if (!summary.empty()) {
        body.push_back(sectionTitle(QStringLiteral("Summary")));
        std::vector<Ptr> cards;
        for (const json::object &f : summary)
            cards.push_back(card(f));
        body.push_back(wrap(cards, 8, 8));
    }
    if (!modes.empty()) {
        body.push_back(sectionTitle(QStringLiteral("Payment modes")));
        body.push_back(paymentModes(modes));
    }
    for (const SectionRows &section : sections) {
        body.push_back(sectionTitle(section.heading + QStringLiteral(" (") +
                                    QString::number(section.rows.size()) + u')'));
        body.push_back(sectionTable(section.rows, section.heads));
    }
    if (summary.empty() && modes.empty() && sections.empty())
        body.push_back(pad(
            text(QStringLiteral("No data for this period."), st(10, false, grey), Qt::AlignHCenter),
            0, 30, 0, 0));
    // The page is turned for the whole document where a table's figures, dates and codes do not
    // fit the upright width whole at the least size beside its names' words, or where its names
    // would take more than two lines upright and turned they do not: every page then has the
    // same running header and footer, and the tables one width.
    page = kUpright;
    for (const Ptr &b : body) {
        const auto *t = dynamic_cast<const Table *>(b.get());
        if (!t)
            continue;
        const Table::Fit upright = t->fit(ctx, kUpright.content().width());
        if (upright == Table::Fit::No ||
            (upright == Table::Fit::Words &&
             t->fit(ctx, kTurned.content().width()) == Table::Fit::TwoLines)) {
            page = kTurned;
            break;
        }
    }
    body.insert(body.begin(), bannerBlock(shop, title, period, page.content().width()));
    return body;
}

QByteArray ReportPdf::render(const json::object &data, const QDate &from, const QDate &to,
                             const json::object &shop, const QString &fullTitle)
{
    const QString title = upTo(fullTitle, kLongestTitle);
    const QString period = _period(from, to);
    const QString shopName = common::str(shop, "shop_name");
    const QString stamp =
        QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dd MMM yyyy, hh:mm AP"));
    // Helvetica's widths on every machine, not whatever face the machine gives for Helvetica.
    Document d(_faces());
    PageSetup page;
    std::vector<Ptr> body = reportBody(data, shop, title, period, d.context(), page);
    d.setTitle(reportName(title));
    d.setAuthor(shopName);
    d.setCreator(QStringLiteral("Velmora"));
    const QString left =
        upTo(shopName + QStringLiteral("  |  ") + reportName(title), kLongestTitle);
    d.setHeader([left, period](int, int) { return runningHeader(left, period); }, 2);
    d.setFooter([stamp](int page, int count) { return footer(stamp, page, count); });
    return d.flow(page, std::move(body));
}

doc::Faces ReportPdf::_faces()
{
    if (const std::optional<Faces> face = facePair(helveticaFiles))
        return *face;
    if (const std::optional<Faces> own = InvoicePdf::_fonts())
        return *own;
    return helvetica();
}

QCoro::Task<QByteArray> ReportPdf::build(json::object data, QDate from, QDate to, json::object shop,
                                         QString title)
{
    co_return render(data, from, to, shop, title);
}
