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

// What the IMEI field of a phone line holds: a distributor's whole consignment, dual-SIM phones
// included. The characters follow from the phones: a phone's line holds two IMEIs and their
// separator (33 characters with ", "), with room to spare for other separators and blanks.
constexpr int mostPhones = 10000;
constexpr int phoneLineRoom = 48;
constexpr int imeiTextLimit = mostPhones * phoneLineRoom;

// One bill line, made from the picked product. A line is a phone line exactly when the
// product's type is "mobile": it counts its phones; every other line counts its quantity.
struct PItem {
    explicit PItem(json::object product);

    json::object product;
    QString rate;                      // per unit, excluding GST
    QString qty = QStringLiteral("1"); // quantity lines only
    // Phone lines only: one phone per line of text, each holding that phone's IMEIs separated
    // by commas, blanks or slashes (a dual-SIM phone has two). Blank lines count nothing.
    QString imeis;
    double gst = 18; // percent

    bool isPhone() const;
    QString title() const;
    // The phones (the lines of the IMEI text that are not blank), or the quantity as a whole
    // number (0 when it is not one).
    qint64 count() const;
    // The rate read as a number; 0 when it does not read as one.
    double rateValue() const;
    // count x rate x (1 + GST / 100), not rounded.
    double total() const;
    // The IMEI text as the request sends it: blanks and line breaks removed from both ends.
    QString imeiText() const;
};

// The first IMEI problem of a bill: what the save says, the line, and where in that line's IMEI
// text the token at fault stands (length 0 when the line has no IMEIs at all).
struct ImeiCheck {
    QString notice; // "" when every phone line passed
    int line = -1;
    int from = 0;
    int length = 0;
    bool ok() const { return notice.isEmpty(); }
};

// Whether a token is an IMEI (the scanner's own test is handed in).
using ImeiTest = std::function<bool(const QString &)>;

// How many phones an IMEI text holds: its lines that are not blank (a line of separators alone
// is a phone too, for the server to judge), read in one pass without copying the text: the form
// counts them on every key, in a text of thousands of phones.
qint64 phoneCount(const QString &text);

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

    // The phone lines' IMEIs, line by line in the bill's order, stopping at the first problem:
    // a phone line without any IMEI (its text blank), or the first token that is no IMEI, each
    // naming the line's product. Nothing else is judged here: a repeated IMEI, a line of more
    // codes than a phone has or a line of separators alone is the server's to refuse.
    ImeiCheck checkImeis(const ImeiTest &isImei) const;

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
