#pragma once
// The bill being made at the counter, as plain data: its lines, payment rows and the inputs
// that feed the totals, the totals themselves, and the request body that posts it. Every
// figure is recomputed from the current texts on each read, so the screen never shows a stale
// total. The server recomputes the saved bill; these figures are the counter's preview.

#include "base/json.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace sales {

// Typed numbers: an integer or a decimal with an optional sign, blanks around allowed. Anything
// else, grouping commas included, is no number.
std::optional<double> readNumber(const QString &text);
std::optional<qint64> readInt(const QString &text);
// The number as the user typed it, for request bodies: an integer stays an integer, a decimal
// stays a real. No number gives null.
json::value typedNumber(const QString &text);

// Rounding halves away from zero, in double precision: paise and whole rupees.
double round2(double x);
double round0(double x);

// The starting rate text of a line: the number as it prints ("15999", "15999.5"), text as is.
QString rateText(const json::value &v);

// Loose equality of ids as the server sends them: 7 and 7.0 match, and so do 7 and "7".
bool sameId(const json::value &a, const json::value &b);

// Whether the id of a saved bill names one: a number (or numeric text) of 0 or below is no
// bill, whatever the server meant by it; other text ids are taken as they are.
bool isBillId(const json::value &id);

// The display title of a lookup hit or stock record.
QString lookupTitle(const json::object &rec);

// The hits of a GET /lookup reply: "data", else "results", else "items" of an object; no reply
// gives none; any other reply is taken as it is. Anything but a list gives no hits.
json::array lookupHits(const json::value &reply);

// One bill line, made from a lookup hit.
struct Line {
    explicit Line(json::object hit);

    json::object item;
    QString rate;
    QString discount = QStringLiteral("0");
    QString quantity = QStringLiteral("1");
    bool percent = false;

    bool phone() const;
    double gross() const;
    double discValue() const;
    double discAmount() const;
    double net() const { return gross() - discAmount(); }
    json::value productId() const;
    // The GST percent for tax added on top of the prices.
    double gstRate() const;
    // Units as the item count and the stepper show them.
    qint64 units() const;   // 1 for a phone; the quantity as an integer, 0 when it is not one
    qint64 stepQty() const; // the quantity as an integer, 1 when it is not one
};

// One payment row.
struct Pay {
    QString mode = QStringLiteral("cash");
    QString amount;
    QString reference;
};

class Bill {
public:
    Bill();

    QList<Line> lines;
    QList<Pay> pays; // never empty
    QString billDiscount;
    bool billPercent = false;
    bool taxInclusive = true;
    bool exchangeOn = false;
    QString exchangeValue;

    // Inputs that only the request reads.
    QDate invoiceDate;
    QString customerName, customerMobile, customerGstin, customerAddress;
    std::optional<QString> customerState;
    std::optional<qint64> exchangeBrand;
    QString exchangeModel, exchangeImei;
    bool oldPhoneToStock = true;

    // Totals.
    double subtotal() const;
    double billDiscAmount() const;
    QList<double> billShares() const;
    double extraTax() const;
    double exchange() const;
    double payable() const;
    double paidTotal() const;
    double itemDiscounts() const;
    double balanceDue() const;
    qint64 itemCount() const;

    // Adding a hit: the line that already holds this phone, or the accessory line it merges
    // into; -1 for none.
    int duplicatePhone(const json::object &hit) const;
    int mergeTarget(const json::object &hit) const;

    // "Pay full": the last row takes what is still due.
    void payFull();

    // Amount inputs that hold text but no number ("1,500": "Enter a number"), payments below
    // 0 ("Enter 0 or more") and payments that come to less than a paisa ("0.004": "Enter an
    // amount"), keyed like the request ("items.0.rate", "bill_discount", "exchange.value",
    // "payments.1.amount" by row).
    QMap<QString, QString> amountErrors() const;

    // The POST /sales body, and for each payment sent the row it came from.
    json::object request(QList<int> *sentPayRows = nullptr) const;
};

} // namespace sales
