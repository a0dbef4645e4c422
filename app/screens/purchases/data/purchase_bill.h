#pragma once
// The purchase bill being entered, as plain data: the supplier, the supplier's bill number and
// date, the lines with their rates, GST and either the phones' IMEIs or a quantity, the discount
// and the amount paid now; the figures the form shows, the IMEI checks made before anything is
// sent, and the POST /purchases body. Every figure is worked out from the current texts on each
// read. The server does the authoritative arithmetic and the stock update.

#include "base/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace purchases {

// One phone of a line: its IMEI numbers (a dual-SIM phone has two).
struct Unit {
    QString imei1;
    QString imei2;

    bool isBlank() const;
    // The phone as the request writes it: its IMEIs, trimmed, joined by ", ".
    QString line() const;
    const QString &slot(int i) const { return i == 0 ? imei1 : imei2; }
    QString &slot(int i) { return i == 0 ? imei1 : imei2; }
};

// One bill line, made from the picked product. A line is a phone line exactly when the
// product's type is "mobile": it counts its phones; every other line counts its quantity.
struct PItem {
    explicit PItem(json::object product);

    json::object product;
    QString rate;                      // per unit, excluding GST
    QString qty = QStringLiteral("1"); // quantity lines only
    QList<Unit> units;                 // phone lines only; blank ones count nothing
    double gst = 18;                   // percent

    bool isPhone() const;
    QString title() const;
    // Phones with at least one IMEI, or the quantity as a whole number (0 when it is not one).
    qint64 count() const;
    // The rate read as a number; 0 when it does not read as one.
    double rateValue() const;
    // count x rate x (1 + GST / 100), not rounded.
    double total() const;
    // The phones, one per line of text, each line holding that phone's IMEIs.
    QString imeiText() const;
};

// An IMEI field that needs the user's attention: line, phone and slot (0 = IMEI 1, 1 = IMEI 2).
struct ImeiMark {
    int line = 0;
    int unit = 0;
    int slot = 0;
    QString message;
};

struct ImeiCheck {
    QString notice;        // what the save says; "" when every IMEI passed
    QList<ImeiMark> marks; // every field to mark, in the order of the bill
    bool ok() const { return notice.isEmpty() && marks.isEmpty(); }
};

// Whether a token is an IMEI (the scanner's own test is handed in).
using ImeiTest = std::function<bool(const QString &)>;

// The tokens of one field: split at runs of commas, white space or slashes; empty ones dropped.
QStringList imeiTokens(const QString &text);

// Whether two IMEIs belong to one handset: the first 8 digits (the type allocation code, which
// both SIM slots of a phone share) are equal. Blanks around them do not count.
bool sameHandset(const QString &imei1, const QString &imei2);

class PurchaseBill {
public:
    std::optional<json::object> supplier;
    QDate billDate = QDate::currentDate();
    QString billNo;
    QString discount = QStringLiteral("0");
    QString paid = QStringLiteral("0");
    QList<PItem> items;

    double itemsTotal() const;    // the lines' totals, GST included
    double discountValue() const; // 0 when the text does not read as a number
    double total() const;         // items total - discount; may fall below 0
    double paidValue() const;
    double balance() const; // total - paid, at least 0
    qint64 pieces() const;  // the lines' counts

    // "Add the products on this bill", else "2 products • 5 pcs".
    QString itemsSubtitle() const;
    // "Save purchase • ₹1,234.00".
    QString saveLabel() const;
    // The bill total in whole rupees, for "Paid in full".
    QString paidInFullText() const;

    // The phone lines' IMEIs. With `whole` (a save) a phone line without any IMEI fails too;
    // without it (while typing) only the IMEIs typed so far are judged. The notice follows the
    // bill's order: a line without IMEIs, or the first token that is no IMEI, names the line's
    // product; then an IMEI that is on the bill twice. Every such field is marked.
    ImeiCheck checkImeis(const ImeiTest &isImei, bool whole = true) const;

    // The POST /purchases body.
    json::object requestBody() const;
};

// A number as a request sends it: whole numbers as integers, others to the paisa; one that is
// not finite stays so (never 0), for the client to refuse.
json::value amountValue(double amount);
// An amount in whole rupees, halves away from zero: "101".
QString wholeRupees(double amount);
// The PATCH /purchases/{id}/payment body: the running total of payments on the bill.
json::object paymentBody(double paidSoFar, double payingNow);

} // namespace purchases
