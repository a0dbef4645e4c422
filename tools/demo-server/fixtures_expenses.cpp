// The demo shop's expenses: rent, electricity, tea, courier and the rest of this month and the
// last, some with a receipt (a small photo of a bill or a PDF). Adding, editing (also with an
// upload) and deleting change the list for the rest of the run; the server checks the amount,
// the date and the category as a real one would and answers 422.

#include "fixtures.h"

#include "base/format.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Receipt {
    QByteArray body;
    QByteArray contentType;
};

struct Store {
    std::vector<json::object> expenses; // newest first
    std::map<qint64, Receipt> receipts;
    qint64 nextId = 601;
};

Store &store()
{
    static Store s;
    return s;
}

// A shopkeeper's photo of a paper bill, as a small PNG.
QByteArray billPhoto(const QString &title, const QStringList &lines, const QString &total)
{
    QImage image(360, 480, QImage::Format_RGB32);
    image.fill(QColor(0xFB, 0xF8, 0xF1));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x33, 0x33, 0x33));
    QFont f(QStringLiteral("Noto Sans"));
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 24, 360, 34), Qt::AlignCenter, title);
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    int y = 90;
    for (const QString &line : lines) {
        p.drawText(QRect(28, y, 304, 24), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 30;
    }
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1, Qt::DashLine));
    p.drawLine(28, y + 8, 332, y + 8);
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(QColor(0x11, 0x11, 0x11));
    p.drawText(QRect(28, y + 20, 304, 30), Qt::AlignRight | Qt::AlignVCenter, total);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-page rent receipt as a PDF.
QByteArray rentReceipt(const QString &month)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A5));
    pdf.setResolution(72);
    pdf.setTitle(QStringLiteral("Rent receipt"));
    QPainter p(&pdf);
    QFont f(QStringLiteral("Noto Sans"));
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QPointF(40, 60), QStringLiteral("RENT RECEIPT"));
    f.setPixelSize(12);
    f.setBold(false);
    p.setFont(f);
    const QStringList lines = {QStringLiteral("Received from: Sai Mobiles, 12, MG Road, Pune"),
                               QStringLiteral("Towards: shop rent for ") + month,
                               QStringLiteral("Amount: Rs. 18,000.00 (Eighteen thousand only)"),
                               QStringLiteral("Paid by: bank transfer"),
                               QStringLiteral("Landlord: Shree Properties")};
    double y = 100;
    for (const QString &line : lines) {
        p.drawText(QPointF(40, y), line);
        y += 24;
    }
    p.end();
    return bytes;
}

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

void seed()
{
    Store &s = store();
    if (!s.expenses.empty())
        return;
    const QDate today = QDate::currentDate();
    for (const Seed &e : seeds) {
        const QDate month = today.addMonths(-e.monthsBack);
        const QDate date(month.year(), month.month(), std::min(e.day, month.daysInMonth()));
        if (date > today)
            continue;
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
            const QString amount = QStringLiteral("Total  Rs. ") + QString::fromLatin1(e.amount);
            s.receipts[id] = {
                billPhoto(QString::fromLatin1(e.paidTo),
                          {QStringLiteral("Bill date: ") + common::niceDate(common::ymd(date)),
                           QStringLiteral("Consumer: Sai Mobiles"),
                           QStringLiteral("Ref: ") + QString::fromLatin1(e.reference),
                           QStringLiteral("Paid by UPI")},
                          amount),
                "image/png"};
        }
        s.expenses.push_back(std::move(row));
    }
    std::stable_sort(s.expenses.begin(), s.expenses.end(), [](const auto &a, const auto &b) {
        return common::str(a, "expense_date") > common::str(b, "expense_date");
    });
}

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
fake::Reply list(const fake::Request &r)
{
    seed();
    const QDate from = QDate::fromString(r.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(r.queryValue(QStringLiteral("to")), Qt::ISODate);
    const QString category = r.queryValue(QStringLiteral("category"));
    json::array rows;
    double total = 0;
    std::map<QString, double> byCategory;
    for (const json::object &e : store().expenses) {
        const QDate d = common::parseDate(common::str(e, "expense_date"));
        if ((from.isValid() && d < from) || (to.isValid() && d > to))
            continue;
        const QString key = common::str(e, "category");
        byCategory[key] += common::numOf(e, "amount");
        if (!category.isEmpty() && key != category)
            continue;
        rows.push_back(e);
        total += common::numOf(e, "amount");
    }
    std::vector<std::pair<QString, double>> ranked(byCategory.begin(), byCategory.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    json::object categories;
    for (const auto &[key, sum] : ranked)
        categories[json::ss(key)] = sum;
    return fake::Reply::json(
        json::object{{"data", json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}}},
                     {"summary", json::object{{"total", total}, {"by_category", categories}}}});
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
    const QString amount = common::str(f, "amount").trimmed();
    bool number = false;
    const double value = amount.toDouble(&number);
    if (amount.isEmpty())
        add("amount", "The amount field is required.");
    else if (!number)
        add("amount", "The amount must be a number.");
    else if (value <= 0)
        add("amount", "The amount must be greater than 0.");
    if (!common::parseDate(common::str(f, "expense_date")).isValid())
        add("expense_date", "The expense date is not a valid date.");
    bool known = false;
    for (const json::value &k : categoryKeys())
        known = known || common::str(k) == common::str(f, "category");
    if (!known)
        add("category", "The selected category is invalid.");
    if (common::str(f, "mode").isEmpty())
        add("mode", "The mode field is required.");
    if (!receiptOk)
        add("receipt", "The receipt must be a file of type: jpg, jpeg, png, pdf.");
    return errors;
}

fake::Reply invalid(const json::object &errors)
{
    const QString first = common::str(errors.begin()->value().as_array().front());
    return fake::Reply::json(json::object{{"message", json::js(first)}, {"errors", errors}}, 422);
}

bool receiptAcceptable(const std::optional<Receipt> &receipt)
{
    return !receipt || !receipt->body.isEmpty();
}

json::object *findExpense(qint64 id)
{
    for (json::object &e : store().expenses)
        if (common::numOf(e, "id") == double(id))
            return &e;
    return nullptr;
}

// Applies the saved fields to a record.
void apply(json::object &e, const Save &s, qint64 id)
{
    for (const char *key : {"expense_date", "category", "amount", "mode"})
        e[key] = json::js(common::str(s.fields, key).trimmed());
    for (const char *key : {"paid_to", "reference", "notes"})
        e[key] = json::js(common::str(s.fields, key).trimmed());
    if (s.receipt) {
        store().receipts[id] = *s.receipt;
        e["has_receipt"] = true;
    }
}

fake::Reply create(const fake::Request &r)
{
    seed();
    const Save s = readSave(r);
    if (const json::object errors = problems(s.fields, receiptAcceptable(s.receipt));
        !errors.empty())
        return invalid(errors);
    const qint64 id = store().nextId++;
    json::object e{{"id", id}, {"has_receipt", false}};
    apply(e, s, id);
    store().expenses.insert(store().expenses.begin(), e);
    return fake::Reply::json(json::object{{"message", "Expense saved"}, {"data", e}}, 201);
}

// The id in "/expenses/<id>" or "/expenses/<id>/receipt"; 0 when there is none.
qint64 idOf(const QString &path, bool *receipt = nullptr)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (receipt)
        *receipt = parts.size() == 3 && parts[2] == QLatin1String("receipt");
    return parts.size() >= 2 ? parts[1].toLongLong() : 0;
}

fake::Reply update(const fake::Request &r)
{
    seed();
    json::object *e = findExpense(idOf(r.path));
    if (!e)
        return fake::Reply::error(404, QStringLiteral("Expense not found."));
    const Save s = readSave(r);
    if (const json::object errors = problems(s.fields, receiptAcceptable(s.receipt));
        !errors.empty())
        return invalid(errors);
    apply(*e, s, idOf(r.path));
    return fake::Reply::json(json::object{{"message", "Expense updated"}, {"data", *e}});
}

fake::Reply remove(const fake::Request &r)
{
    seed();
    const qint64 id = idOf(r.path);
    auto &list = store().expenses;
    const auto it = std::find_if(list.begin(), list.end(), [id](const json::object &e) {
        return common::numOf(e, "id") == double(id);
    });
    if (it == list.end())
        return fake::Reply::error(404, QStringLiteral("Expense not found."));
    list.erase(it);
    store().receipts.erase(id);
    return fake::Reply::json(json::object{{"message", "Expense deleted"}});
}

fake::Reply receipt(const fake::Request &r)
{
    seed();
    bool isReceipt = false;
    const qint64 id = idOf(r.path, &isReceipt);
    const auto it = store().receipts.find(id);
    if (!isReceipt || it == store().receipts.end())
        return fake::Reply::error(404, QStringLiteral("No receipt stored."));
    return fake::Reply::raw(200, it->second.body, it->second.contentType);
}

// After the home screens' own answers, so that one list answers every reader.
const demo::Registrar expenses(45, [](fake::FakeServer &server) {
    server.on("GET", "/expenses", list);
    server.on("POST", "/expenses", create);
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
