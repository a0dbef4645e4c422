/*
 * Reads the JSON reply of one report into the blocks the report screens draw. ReportPayload only
 * points at the reply object, or at a shared empty object for a non-object reply, and each
 * accessor looks its members up when called: summary figures, payment modes, GST heads and B2C,
 * statement lines, staff rows, the sections of row lists and the top products. Free functions turn
 * single objects into display lines for P&L, staff, payment modes and GST heads and their total,
 * and headline picks the one figure that stands for a report.
 */
#include "screens/reports/data/report_payload.h"

#include "base/format.h"
#include "session/meta.h"

#include <cmath>

namespace reports {

namespace {

const QString minusSign = QStringLiteral("− "); // U+2212 and a blank

// Copies only the object elements; a missing or non-array list gives an empty vector, and scalars
// inside the array are dropped.
std::vector<json::object> objectsOf(const json::value *list)
{
    std::vector<json::object> out;
    if (!list || !list->is_array())
        return out;
    for (const json::value &v : list->get_array())
        if (v.is_object())
            out.push_back(v.get_object());
    return out;
}

// Unlike objectsOf, this keeps pointers into the list, so the reply must outlive the result; long
// sections open without their rows being copied.
std::vector<const json::object *> pointersOf(const json::value *list)
{
    std::vector<const json::object *> out;
    if (!list || !list->is_array())
        return out;
    out.reserve(list->get_array().size());
    for (const json::value &v : list->get_array())
        if (v.is_object())
            out.push_back(&v.get_object());
    return out;
}

// The top-level member, else the member of an object `rows` (present and not null wins).
const json::value *topOrRows(const json::object &data, std::string_view key)
{
    // A top-level member shadows the one under rows; e.g. with both {lines: [...]} and {rows:
    // {lines: [...]}}, the top-level list is read.
    if (const json::value *top = json::first(data, {key}))
        return top;
    if (const json::object *rows = json::objectAt(data, "rows"))
        return json::first(*rows, {key});
    return nullptr;
}

QString noPaise(QString money)
{
    // Every ".00" in the text is removed, e.g. "1200.00" becomes "1200", while "1200.50" stays as
    // it is.
    return money.remove(QStringLiteral(".00"));
}

QString deduction(const json::object &head, std::string_view key)
{
    const json::value *v = json::at(head, key);
    // A zero amount shows a dash rather than a signed zero.
    if (common::numOf(v) == 0)
        return QStringLiteral("—");
    return minusSign + noPaise(common::money(v));
}

} // namespace

namespace {
const json::object &noReply()
{
    // Function-local static, so m_data always points at a valid object, even for a null or array
    // reply.
    static const json::object empty;
    return empty;
}
} // namespace

// Only a pointer to the reply is kept, so the reply must outlive the payload.
ReportPayload::ReportPayload(const json::value &reply, QString key)
    : m_data(reply.is_object() ? &reply.get_object() : &noReply()), m_key(std::move(key))
{
}

ReportPayload::ReportPayload(const json::object &reply, QString key)
    : m_data(&reply), m_key(std::move(key))
{
}

std::vector<json::object> ReportPayload::figures() const
{
    return objectsOf(json::at(*m_data, "summary"));
}

json::object ReportPayload::paymentModes() const
{
    if (const json::object *m = json::objectAt(*m_data, "payment_modes"))
        return *m;
    return {};
}

std::vector<json::object> ReportPayload::heads() const
{
    // Heads are read only from rows.heads; a top-level heads member is not looked at.
    if (const json::object *rows = json::objectAt(*m_data, "rows"))
        return objectsOf(json::at(*rows, "heads"));
    return {};
}

std::optional<json::object> ReportPayload::b2c() const
{
    if (const json::object *rows = json::objectAt(*m_data, "rows"))
        if (const json::object *b = json::objectAt(*rows, "b2c"))
            return *b;
    return std::nullopt;
}

std::vector<json::object> ReportPayload::lines() const
{
    return objectsOf(topOrRows(*m_data, "lines"));
}

std::vector<json::object> ReportPayload::staff() const
{
    return objectsOf(topOrRows(*m_data, "by_staff"));
}

// Three known members get fixed titles; every other name goes through common::humanize, and
// sections and isEmpty compare these titles with the humanized "lines" and "by_staff".
QString sectionTitle(const QString &member)
{
    if (member == QLatin1String("by_rate"))
        return QStringLiteral("By GST rate");
    if (member == QLatin1String("by_hsn"))
        return QStringLiteral("By HSN code");
    if (member == QLatin1String("b2b"))
        return QStringLiteral("B2B invoices");
    return common::humanize(member);
}

std::vector<Section> ReportPayload::sections() const
{
    std::vector<Section> out;
    // Two shapes are read: rows as a plain list makes at most one section, and rows as an object
    // makes one section per non-empty list member.
    const json::value *rows = json::at(*m_data, "rows");
    if (rows && rows->is_array()) {
        std::vector<const json::object *> list = pointersOf(rows);
        if (!list.empty()) {
            // The rows are the statement itself when every one of them is a statement line.
            bool allKinds = true;
            // A list whose every row has "kind" is taken as the P&L statement and gets no section,
            // but only when lines() finds lines; with rows a list, those can only be top-level
            // lines.
            for (const json::object *r : list)
                allKinds = allKinds && r->contains("kind");
            if (allKinds && !lines().empty())
                return out;
            // The stock report names its single section "Items"; every other key gets "Entries".
            out.push_back({m_key == QLatin1String("stock") ? QStringLiteral("Items")
                                                           : QStringLiteral("Entries"),
                           std::move(list)});
        }
        return out;
    }
    if (rows && rows->is_object()) {
        // Lists shown as the statement and as the staff table get no section of their own.
        const QString linesTitle = common::humanize(QStringLiteral("lines"));
        const QString staffTitle = common::humanize(QStringLiteral("by_staff"));
        for (const auto &kv : rows->get_object()) {
            const QString member = json::qs(kv.key());
            // heads and b2c are drawn through heads() and b2c(), so they make no section here.
            if (member == QLatin1String("heads") || member == QLatin1String("b2c"))
                continue;
            // Members that are not lists, or are empty lists, make no section.
            if (!kv.value().is_array() || kv.value().get_array().empty())
                continue;
            const QString title = sectionTitle(member);
            // Compared by title, so any member whose title equals that of lines or by_staff is
            // left out as well.
            if (title == linesTitle || title == staffTitle)
                continue;
            out.push_back({title, pointersOf(&kv.value())});
        }
    }
    return out;
}

QList<TopProduct> ReportPayload::topProducts() const
{
    // The two top-level names are tried first; only when neither is present are three other names
    // looked up under rows.
    const json::value *list = json::first(*m_data, {"top_products", "top_items"});
    if (!list)
        if (const json::object *rows = json::objectAt(*m_data, "rows"))
            list = json::first(*rows, {"top_products", "items", "products"});
    QList<TopProduct> out;
    for (const json::object &row : objectsOf(list)) {
        TopProduct p;
        // Each field takes the first of several names; e.g. {product_name: "Tea", quantity: 3,
        // sales: 90} gives name "Tea", qty 3 and amount 90.
        p.name = common::str(json::first(row, {"name", "product_name", "product", "label"}));
        p.qty = common::numOf(json::first(row, {"qty", "quantity", "count"}));
        p.amount = common::numOf(json::first(row, {"total", "amount", "value", "sales"}));
        out << p;
    }
    return out;
}

// Each check below mirrors one accessor, reading the lists in place instead of copying them.
bool ReportPayload::isEmpty() const
{
    // Asked before the blocks are made: it must not copy the rows of a long report.
    auto anyObject = [](const json::value *list) {
        if (!list || !list->is_array())
            return false;
        for (const json::value &v : list->get_array())
            if (v.is_object())
                return true;
        return false;
    };
    // b2c() counts as soon as rows.b2c is an object, even an empty one.
    if (anyObject(json::at(*m_data, "summary")) || !paymentModes().empty() || b2c() ||
        anyObject(topOrRows(*m_data, "lines")) || anyObject(topOrRows(*m_data, "by_staff")))
        return false;
    if (const json::object *rows = json::objectAt(*m_data, "rows")) {
        if (anyObject(json::at(*rows, "heads")))
            return false;
        const QString linesTitle = common::humanize(QStringLiteral("lines"));
        const QString staffTitle = common::humanize(QStringLiteral("by_staff"));
        for (const auto &kv : *rows) {
            const QString member = json::qs(kv.key());
            if (member == QLatin1String("heads") || member == QLatin1String("b2c"))
                continue;
            const QString title = sectionTitle(member);
            if (kv.value().is_array() && !kv.value().get_array().empty() && title != linesTitle &&
                title != staffTitle)
                return false;
        }
        // With rows an object, only the members checked above count, so a rows object holding only
        // empty lists is empty.
        return true;
    }
    // A list of rows is one section when it holds an object (it is dropped only as the
    // statement itself, which needs lines, and lines were found empty above).
    return !anyObject(json::at(*m_data, "rows"));
}

PnlLine pnlLine(const json::object &line)
{
    const QString kind = common::str(line, "kind");
    const double amount = common::numOf(line, "amount");
    const bool isDeduction = kind == QLatin1String("cost") || kind == QLatin1String("expense");
    PnlLine out;
    out.label = common::str(line, "label");
    out.total = kind == QLatin1String("total");
    out.strong = out.total || kind == QLatin1String("subtotal");
    // Example: kind "expense" with amount -300 gives "− " plus money(300); kind "total" with -300
    // gives money(300) plus " (loss)". Deductions never get "(loss)", since their sign is dropped.
    out.amountText = (isDeduction ? minusSign : QString()) + common::money(std::fabs(amount)) +
                     (amount < 0 && !isDeduction ? QStringLiteral(" (loss)") : QString());
    // A total is red below zero and green otherwise; deductions are red, and every other kind
    // keeps PnlLine's default tone.
    if (out.total)
        out.tone = amount < 0 ? PnlLine::Tone::Red : PnlLine::Tone::Green;
    else if (isDeduction)
        out.tone = PnlLine::Tone::Red;
    return out;
}

StaffLine staffLine(const json::object &row)
{
    StaffLine out;
    out.name = common::str(row, "name");
    // A staff row with an empty name is shown as "Owner".
    if (out.name.isEmpty())
        out.name = QStringLiteral("Owner");
    out.bills =
        common::countText(common::numOf(row, "bills"), QString()) + QStringLiteral(" bills");
    out.total = common::money(json::at(row, "total"));
    return out;
}

QList<ModeLine> modeLines(const json::object &modes)
{
    // The total is summed first, so each mode's share can be worked out in the single pass below.
    double total = 0;
    for (const auto &kv : modes)
        total += common::numOf(kv.value());
    const json::array list = Meta::paymentModes();
    QList<ModeLine> out;
    for (const auto &kv : modes) {
        const double amount = common::numOf(kv.value());
        ModeLine m;
        // The mode key becomes a label through the payment-mode list from Meta.
        m.label = Meta::label(list, json::qs(kv.key()));
        m.amount = common::money(amount);
        // A zero total gives every mode "0%" instead of dividing by zero.
        if (total == 0) {
            m.share = QStringLiteral("0%");
            m.fraction = 0;
        } else {
            // Shares are rounded to whole percents, so they need not add up to 100; e.g. three
            // equal modes show 33% each. The fraction is clamped, so a negative amount draws an
            // empty bar.
            m.share = QString::number(std::llround(amount / total * 100)) + u'%';
            m.fraction = std::clamp(amount / total, 0.0, 1.0);
        }
        out << m;
    }
    return out;
}

QString modesTotal(const json::object &modes)
{
    double total = 0;
    for (const auto &kv : modes)
        total += common::numOf(kv.value());
    return common::money(total);
}

QString gstHeadName(const json::object &head)
{
    // Takes the first of four names that is present, upper-cased; e.g. "cgst" becomes "CGST".
    return common::str(json::first(head, {"head", "name", "label", "type"})).toUpper();
}

bool isGstHeadAmount(const QString &key)
{
    return key == QLatin1String("output") || key == QLatin1String("credit_notes") ||
           key == QLatin1String("input") || key == QLatin1String("net");
}

GstHeadLine gstHeadLine(const json::object &head)
{
    GstHeadLine out;
    out.name = gstHeadName(head);
    out.output = noPaise(common::money(json::at(head, "output")));
    out.creditNotes = deduction(head, "credit_notes");
    out.input = deduction(head, "input");
    const double net = common::numOf(head, "net");
    // The net is shown without its sign, and payable and netWord carry the direction; e.g. net
    // -150 shows 150 with "credit c/f".
    out.net = noPaise(common::money(std::fabs(net)));
    out.payable = net > 0;
    out.netWord = net > 0   ? QStringLiteral("payable")
                  : net < 0 ? QStringLiteral("credit c/f")
                            : QStringLiteral("nil");
    return out;
}

GstTotal gstTotal(const std::vector<json::object> &heads)
{
    double total = 0;
    for (const json::object &h : heads)
        total += common::numOf(h, "net");
    GstTotal out;
    // A zero total counts as credit: payable is false and the label reads "Net credit carried
    // forward".
    out.payable = total > 0;
    out.label = out.payable ? QStringLiteral("Total GST payable")
                            : QStringLiteral("Net credit carried forward");
    out.amount = common::money(std::fabs(total));
    return out;
}

std::optional<std::pair<QString, QString>> headline(const QString &key, const json::value &reply)
{
    // The payload only points into reply, which outlives it within this call.
    const ReportPayload payload(reply, key);
    const json::object &data = payload.data();
    // When rows.heads is a list, GST uses the summed net of its heads and never reads the summary
    // figures; a net of zero reads "GST payable".
    if (key == QLatin1String("gst")) {
        if (const json::object *rows = json::objectAt(data, "rows");
            rows && json::arrayAt(*rows, "heads")) {
            double net = 0;
            for (const json::object &h : payload.heads())
                net += common::numOf(h, "net");
            if (net >= 0)
                return std::pair{QStringLiteral("GST payable"), common::money(net)};
            return std::pair{QStringLiteral("GST credit"), common::money(std::fabs(net))};
        }
    }
    const std::vector<json::object> figures = payload.figures();
    if (figures.empty())
        return std::nullopt;
    auto numeric = [](const json::object &f) {
        const json::value *v = json::at(f, "value");
        return v && v->is_number();
    };
    const json::object *chosen = nullptr;
    // Words are tried in priority order, each across all figures before the next; a label with
    // "taxable" never matches. Example: with "Total sales" and "Net profit", "Net profit" wins,
    // though it comes second.
    for (const char *word : {"net profit", "net", "gross profit", "profit", "total", "sales",
                             "purchases", "value at cost", "stock value", "value"}) {
        for (const json::object &f : figures) {
            const QString label = common::str(f, "label").toLower();
            if (numeric(f) && label.contains(QLatin1String(word)) &&
                !label.contains(QLatin1String("taxable"))) {
                chosen = &f;
                break;
            }
        }
        if (chosen)
            break;
    }
    if (!chosen) {
        // Next comes the first numeric figure whose label common::isMoneyLabel accepts.
        for (const json::object &f : figures) {
            if (numeric(f) && common::isMoneyLabel(common::str(f, "label"))) {
                chosen = &f;
                break;
            }
        }
    }
    // Last comes the first figure, even when its value is not a number.
    if (!chosen)
        chosen = &figures.front();
    const QString label = common::str(*chosen, "label");
    const json::value *value = json::at(*chosen, "value");
    // A figure without "value" still gives its label, with an empty text.
    return std::pair{label, value ? common::figureText(*value, label) : QString()};
}

} // namespace reports
