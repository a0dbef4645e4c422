// Each shop's expenses. The demo shop's are rent, electricity, tea, courier and the rest of
// this month and the last, some with a receipt (a small photo of a bill or a PDF); a shop
// registered in the run starts with none. Adding, editing (also with an upload) and deleting
// change the list for the rest of the run; the server checks the amount, the date and the
// category as a real one would and answers 422.

#include "fixtures_expenses.h"

#include "fixtures.h"
#include "fixtures_figures.h"
#include "fixtures_shops.h"

#include "base/format.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// A receipt is the stored bytes and content type, served back unchanged by GET
// /expenses/<id>/receipt.
struct Receipt {
    QByteArray body;
    QByteArray contentType;
};

// One store is kept per shop. Receipts are keyed by expense id. nextId only ever increases, so the
// id of a deleted expense is not given out again.
struct Store {
    std::vector<json::object> expenses; // newest first
    std::map<qint64, Receipt> receipts;
    qint64 nextId = 601;
};

Store &store(const QString &shop);

// A shopkeeper's photo of a paper bill, as a small PNG: a slip with a heading, its lines, a
// total and a paid stamp. Shapes only: the demo server runs without a font system.
QByteArray billPhoto(int lines, QColor stamp)
{
    // A 360 × 480 grey background with a 300 × 440 paper slip drawn on it.
    QImage image(360, 480, QImage::Format_RGB32);
    image.fill(QColor(0xFF8A8F98));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFFBF8F1));
    p.drawRoundedRect(QRectF(30, 20, 300, 440), 4, 4);
    p.setBrush(QColor(0xFF3A3F4B));
    p.drawRoundedRect(QRectF(90, 44, 180, 16), 3, 3); // the heading
    p.setBrush(QColor(0xFF9AA0AA));
    p.drawRoundedRect(QRectF(120, 70, 120, 8), 3, 3);
    // The rows start at y = 110 and are 30 px apart. Each row has a description bar whose width
    // cycles between 130 and 189 ((i × 37) % 60, so i = 1 gives 167) and a fixed 54 px amount bar
    // on the right.
    for (int i = 0; i < lines; ++i) {
        const double y = 110 + i * 30;
        p.setBrush(QColor(0xFF6B7280));
        p.drawRoundedRect(QRectF(56, y, 130 + (i * 37) % 60, 9), 3, 3);
        p.drawRoundedRect(QRectF(250, y, 54, 9), 3, 3);
    }
    // The dashed rule goes 10 px below where the next row would start. With 6 lines it is at 300,
    // so the stamp centre is at 380 and its bottom at 422, still inside the slip, which ends at
    // 460.
    const double rule = 120 + lines * 30;
    p.setPen(QPen(QColor(0xFF9AA0AA), 1.2, Qt::DashLine));
    p.drawLine(QPointF(56, rule), QPointF(304, rule));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF111827));
    p.drawRoundedRect(QRectF(200, rule + 18, 104, 14), 3, 3); // the total
    p.setPen(QPen(stamp, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(110, rule + 80), 42, 42); // the paid stamp
    p.drawLine(QPointF(80, rule + 80), QPointF(140, rule + 80));
    p.end();
    // The PNG is encoded into memory through a QBuffer; no file is written.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-page rent receipt as a small PDF in the standard Helvetica font, written out directly
// (the demo server runs without a font system).
QByteArray rentReceipt(const QString &month)
{
    // The lines are written as Latin-1 inside PDF literal strings. The balanced parentheses in
    // "(Eighteen thousand only)" are allowed there as they are, but a backslash or an unbalanced
    // parenthesis would need escaping.
    const QStringList lines = {QStringLiteral("Received from: Sai Mobiles, 12, MG Road, Pune"),
                               QStringLiteral("Towards: shop rent for ") + month,
                               QStringLiteral("Amount: Rs. 18,000.00 (Eighteen thousand only)"),
                               QStringLiteral("Paid by: bank transfer"),
                               QStringLiteral("Landlord: Shree Properties")};
    // The heading is set at 18 pt at (40, 540). The lines follow at 11 pt from y = 500, stepping
    // 22 down, so the five lines end at y = 412.
    QByteArray content = "BT /F1 18 Tf 40 540 Td (RENT RECEIPT) Tj ET\n";
    int y = 500;
    for (const QString &line : lines) {
        content +=
            "BT /F1 11 Tf 40 " + QByteArray::number(y) + " Td (" + line.toLatin1() + ") Tj ET\n";
        y -= 22;
    }
    // Objects are numbered 1 to 5 by their position here: catalog, pages, page, content stream,
    // font. The "n 0 R" references depend on that order, and /Length must be the content's byte
    // count.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    // Each object's byte offset is recorded before it is appended, for the cross-reference table.
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has Size = objects + 1 = 6 entries: the free entry 0, then one per object with a
    // ten-digit zero-padded offset. startxref points at the byte where "xref" begins.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// One seeded expense. The amount is text, the same form in which saved rows keep it.
struct Seed {
    int monthsBack; // 0: this month, 1: the last
    int day;        // later days than today are left out
    const char *category;
    const char *amount;
    const char *mode;
    const char *paidTo;
    const char *reference;
    const char *notes;
    int receipt; // 0 none, 1 rent PDF, 2 photo of a bill
};

const Seed seeds[] = {
    {0, 1, "rent", "18000", "bank", "Shree Properties", "RENT/0412", "Shop rent", 1},
    {0, 2, "tea", "640", "cash", "Ganesh Tea Stall", "", "", 0},
    {0, 3, "electricity", "3420", "upi", "MSEDCL", "CA 170019283746", "Shop meter, two months", 2},
    {0, 5, "courier", "180", "cash", "DTDC Courier", "D4471902", "Service phone to Samsung centre",
     0},
    {0, 8, "tea", "520", "cash", "Ganesh Tea Stall", "", "", 0},
    {0, 9, "internet", "1179", "upi", "Airtel Xstream", "INV-88213", "Broadband, 100 Mbps", 2},
    {0, 12, "courier", "240", "upi", "Blue Dart", "BD90117734", "", 0},
    {0, 14, "maintenance", "2300", "cash", "Sagar Electricals", "", "Display board light repaired",
     0},
    {0, 18, "tea", "700", "cash", "Ganesh Tea Stall", "", "", 0},
    {0, 22, "other", "850", "upi", "Shree Stationers", "", "Bill books and carbon rolls", 0},
    {1, 1, "rent", "18000", "bank", "Shree Properties", "RENT/0411", "Shop rent", 1},
    {1, 4, "electricity", "3180", "upi", "MSEDCL", "CA 170019283746", "", 2},
    {1, 10, "tea", "1860", "cash", "Ganesh Tea Stall", "", "Weekly tea and biscuits", 0},
    {1, 15, "courier", "320", "cash", "DTDC Courier", "D4470015", "", 0},
    {1, 26, "maintenance", "1450", "cash", "Cool Air Services", "", "AC service", 0},
};

void seed(Store &s)
{
    const QDate today = QDate::currentDate();
    for (const Seed &e : seeds) {
        // The day is clamped to the length of the month, so day 31 in a 30-day month becomes the
        // 30th. This month's seeds dated after today are skipped: on the 10th, only days 1, 2, 3,
        // 5, 8 and 9 appear. Last month's seeds are always before today.
        const QDate month = today.addMonths(-e.monthsBack);
        const QDate date(month.year(), month.month(), std::min(e.day, month.daysInMonth()));
        if (date > today)
            continue;
        // Ids are assigned in seed order, starting at 601, and only to seeds that are kept. The
        // receipt map uses the same id.
        const qint64 id = s.nextId++;
        json::object row{{"id", id},
                         {"expense_date", json::js(common::ymd(date))},
                         {"category", e.category},
                         {"amount", e.amount},
                         {"mode", e.mode},
                         {"paid_to", e.paidTo},
                         {"reference", e.reference},
                         {"notes", e.notes},
                         {"has_receipt", e.receipt != 0}};
        if (e.receipt == 1) {
            s.receipts[id] = {rentReceipt(date.toString(QStringLiteral("MMMM yyyy"))),
                              "application/pdf"};
        } else if (e.receipt == 2) {
            s.receipts[id] = {
                billPhoto(4 + int(id % 3), QColor(e.monthsBack ? 0xFF2563EB : 0xFF16A34A)),
                "image/png"};
        }
        s.expenses.push_back(std::move(row));
    }
    // The rows are sorted by expense_date text, latest first. The sort is stable, so rows with the
    // same date keep their seed order.
    std::stable_sort(s.expenses.begin(), s.expenses.end(), [](const auto &a, const auto &b) {
        return common::str(a, "expense_date") > common::str(b, "expense_date");
    });
}

Store &store(const QString &shop)
{
    // Only the demo shop is seeded; any other shop's store starts with no expenses and no
    // receipts.
    return demo::storeFor<Store>(shop, [&shop](Store &s) {
        if (demo::isDemoShop(shop))
            seed(s);
    });
}

// These are the only categories a save may use, matched exactly and case-sensitively in
// problems().
json::array categoryKeys()
{
    json::array keys;
    for (const char *k :
         {"rent", "electricity", "tea", "courier", "internet", "maintenance", "other"})
        keys.push_back(boost::json::string(k));
    return keys;
}

// GET /expenses: the period's rows (of one category when asked), their total, and the period's
// totals by category, largest first.
// Rupees as a server writes them: whole amounts as integers.
json::value rupees(double amount)
{
    // An amount within 1e-9 of a whole number is sent as an integer, so 18000.0 becomes 18000
    // while 640.5 stays 640.5. The 1e15 bound keeps the conversion inside the int64 range.
    const double whole = std::round(amount);
    if (std::abs(amount - whole) < 1e-9 && std::abs(whole) < 1e15)
        return json::value(std::int64_t(whole));
    return json::value(amount);
}

fake::Reply list(const fake::Request &r)
{
    // A missing or unparsable from or to leaves that side of the period open.
    const QDate from = QDate::fromString(r.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(r.queryValue(QStringLiteral("to")), Qt::ISODate);
    const QString category = r.queryValue(QStringLiteral("category"));
    json::array rows;
    double total = 0;
    std::map<QString, double> byCategory;
    for (const json::object &e : store(demo::shopKey(r)).expenses) {
        const QDate d = common::parseDate(common::str(e, "expense_date"));
        if ((from.isValid() && d < from) || (to.isValid() && d > to))
            continue;
        const QString key = common::str(e, "category");
        // Category sums are taken before the category filter, so by_category covers the whole
        // period even when rows and total are for one category only.
        byCategory[key] += common::numOf(e, "amount");
        if (!category.isEmpty() && key != category)
            continue;
        rows.push_back(e);
        total += common::numOf(e, "amount");
    }
    std::vector<std::pair<QString, double>> ranked(byCategory.begin(), byCategory.end());
    // Categories are ranked by sum, largest first. Ties keep the map's alphabetical order, and the
    // JSON object keeps that insertion order when it is written.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    json::object categories;
    for (const auto &[key, sum] : ranked)
        categories[json::ss(key)] = rupees(sum);
    // Everything is answered as one page, whatever the page query asks.
    return fake::Reply::json(json::object{
        {"data", json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}}},
        {"summary", json::object{{"total", rupees(total)}, {"by_category", categories}}}});
}

// The fields of a save, from a JSON body or the text parts of an upload; the uploaded receipt.
struct Save {
    json::object fields;
    std::optional<Receipt> receipt;
    bool put = false;
};

Save readSave(const fake::Request &r)
{
    Save s;
    // In an upload, a "receipt" part that has a file name becomes the receipt. Its type comes from
    // the extension: pdf, png, and anything else is treated as JPEG. A "_method" part sets put.
    // Every other part, including a receipt part without a file name, becomes a text field. A JSON
    // body is taken whole as the fields.
    if (r.header("content-type").startsWith("multipart/form-data")) {
        for (const fake::Part &part : r.parts()) {
            if (part.name == QLatin1String("receipt") && !part.fileName.isEmpty()) {
                const QString ext = QFileInfo(part.fileName).suffix().toLower();
                s.receipt = Receipt{part.body,
                                    ext == QLatin1String("pdf")
                                        ? QByteArray("application/pdf")
                                        : (ext == QLatin1String("png") ? QByteArray("image/png")
                                                                       : QByteArray("image/jpeg"))};
            } else if (part.name == QLatin1String("_method")) {
                s.put = QString::fromUtf8(part.body).compare(QLatin1String("PUT"),
                                                             Qt::CaseInsensitive) == 0;
            } else {
                s.fields[json::ss(part.name)] = json::js(QString::fromUtf8(part.body));
            }
        }
    } else {
        s.fields = r.object();
    }
    return s;
}

// The checks of the server: the messages by field, empty when the save is acceptable.
json::object problems(const json::object &f, bool receiptOk)
{
    json::object errors;
    auto add = [&errors](const char *key, const char *message) {
        errors[key] = json::array{boost::json::string(message)};
    };
    // The amount is checked with the price bounds and no default, so a missing or blank amount
    // reports "The amount field is required."
    if (const demo::figures::Figure amount = demo::figures::read(
            json::at(f, "amount"), demo::figures::price, QStringLiteral("amount"), std::nullopt);
        !amount)
        errors["amount"] = json::array{json::js(amount.problem)};
    if (!common::parseDate(common::str(f, "expense_date")).isValid())
        add("expense_date", "The expense date is not a valid date.");
    bool known = false;
    for (const json::value &k : categoryKeys())
        known = known || common::str(k) == common::str(f, "category");
    if (!known)
        add("category", "The selected category is invalid.");
    if (common::str(f, "mode").isEmpty())
        add("mode", "The mode field is required.");
    // receiptOk is false only for an uploaded file with no bytes. The file's type is not examined
    // here.
    if (!receiptOk)
        add("receipt", "The receipt must be a file of type: jpg, jpeg, png, pdf.");
    return errors;
}

fake::Reply invalid(const json::object &errors)
{
    // errors must not be empty, since its first entry is read. The message is the first problem in
    // the order checked: amount, date, category, mode, receipt.
    const QString first = common::str(errors.begin()->value().as_array().front());
    return fake::Reply::json(json::object{{"message", json::js(first)}, {"errors", errors}}, 422);
}

bool receiptAcceptable(const std::optional<Receipt> &receipt)
{
    // Having no upload is acceptable; only an uploaded file with zero bytes fails.
    return !receipt || !receipt->body.isEmpty();
}

json::object *findExpense(Store &store, qint64 id)
{
    // Ids are compared as doubles because numOf yields a double. The pointer returned points into
    // the vector, so any insert or erase on the list invalidates it.
    for (json::object &e : store.expenses)
        if (common::numOf(e, "id") == double(id))
            return &e;
    return nullptr;
}

// Applies the saved fields to a record.
void apply(Store &store, json::object &e, const Save &s, qint64 id)
{
    // All seven fields are overwritten from the save and trimmed, so a PUT replaces the whole
    // record. The receipt is replaced only when a new file comes with the save; an edit never
    // removes one.
    for (const char *key : {"expense_date", "category", "amount", "mode"})
        e[key] = json::js(common::str(s.fields, key).trimmed());
    for (const char *key : {"paid_to", "reference", "notes"})
        e[key] = json::js(common::str(s.fields, key).trimmed());
    if (s.receipt) {
        store.receipts[id] = *s.receipt;
        e["has_receipt"] = true;
    }
}

fake::Reply create(const fake::Request &r)
{
    Store &store = ::store(demo::shopKey(r));
    const Save s = readSave(r);
    // The save is checked before an id is taken, so a rejected save uses no id.
    if (const json::object errors = problems(s.fields, receiptAcceptable(s.receipt));
        !errors.empty())
        return invalid(errors);
    const qint64 id = store.nextId++;
    json::object e{{"id", id}, {"has_receipt", false}};
    apply(store, e, s, id);
    // A new expense is placed at the front without re-sorting, so it leads the list whatever its
    // date.
    store.expenses.insert(store.expenses.begin(), e);
    return fake::Reply::json(json::object{{"message", "Expense saved"}, {"data", e}}, 201);
}

// The id in "/expenses/<id>" or "/expenses/<id>/receipt"; 0 when there is none.
qint64 idOf(const QString &path, bool *receipt = nullptr)
{
    // "/expenses/12/receipt" splits into expenses, 12 and receipt, giving 12 with receipt set. A
    // non-numeric id parses to 0, which matches no expense.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (receipt)
        *receipt = parts.size() == 3 && parts[2] == QLatin1String("receipt");
    return parts.size() >= 2 ? parts[1].toLongLong() : 0;
}

fake::Reply update(const fake::Request &r)
{
    Store &store = ::store(demo::shopKey(r));
    // A missing expense answers 404 before the body is read or checked.
    json::object *e = findExpense(store, idOf(r.path));
    if (!e)
        return fake::Reply::error(404, QStringLiteral("Expense not found."));
    const Save s = readSave(r);
    if (const json::object errors = problems(s.fields, receiptAcceptable(s.receipt));
        !errors.empty())
        return invalid(errors);
    apply(store, *e, s, idOf(r.path));
    return fake::Reply::json(json::object{{"message", "Expense updated"}, {"data", *e}});
}

fake::Reply remove(const fake::Request &r)
{
    Store &store = ::store(demo::shopKey(r));
    const qint64 id = idOf(r.path);
    auto &list = store.expenses;
    const auto it = std::find_if(list.begin(), list.end(), [id](const json::object &e) {
        return common::numOf(e, "id") == double(id);
    });
    if (it == list.end())
        return fake::Reply::error(404, QStringLiteral("Expense not found."));
    // The row and its receipt are removed together.
    list.erase(it);
    store.receipts.erase(id);
    return fake::Reply::json(json::object{{"message", "Expense deleted"}});
}

fake::Reply receipt(const fake::Request &r)
{
    Store &store = ::store(demo::shopKey(r));
    bool isReceipt = false;
    const qint64 id = idOf(r.path, &isReceipt);
    const auto it = store.receipts.find(id);
    // A GET of "/expenses/<id>" without "/receipt" also answers 404, so a single expense cannot be
    // fetched on its own.
    if (!isReceipt || it == store.receipts.end())
        return fake::Reply::error(404, QStringLiteral("No receipt stored."));
    return fake::Reply::raw(200, it->second.body, it->second.contentType);
}

// One list answers every reader: the expenses screen and the desktop dashboard.
const demo::Registrar expenses(45, [](fake::FakeServer &server) {
    server.on("GET", "/expenses", list);
    server.on("POST", "/expenses", create);
    // A JSON POST never sets put, so only a multipart upload can edit through POST. The body is
    // read here and read again inside update().
    server.on("POST", "/expenses/*", [](const fake::Request &r) {
        // An upload that edits says so with "_method" "PUT".
        const Save s = readSave(r);
        if (!s.put)
            return fake::Reply::error(405, QStringLiteral("Method not allowed."));
        return update(r);
    });
    server.on("PUT", "/expenses/*", update);
    server.on("DELETE", "/expenses/*", remove);
    server.on("GET", "/expenses/*", receipt);
});

} // namespace

namespace demo::expenses {

// The caller gets a copy of the list, so changes to it leave the shop's store untouched.
std::vector<json::object> all(const QString &shop)
{
    return store(shop).expenses;
}

} // namespace demo::expenses
