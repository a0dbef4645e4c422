#pragma once
// The life of one phone, known by its IMEI, as the IMEI search shows it: what its stock record
// says (product, purchase, cost, status) and how a sale found for it is judged. Widget-free.
//
// A stock unit (GET /stock/imeis) often does not carry the sale that took the phone out. The
// sale is then looked for among the sales: a sale counts as the phone's only when one of its
// lines holds the phone (IMEI 1 or 2 of the line, or the stock id as the line's imei_id). A
// sale that merely mentions the IMEI elsewhere (an old phone taken in exchange, a note) is not
// the phone's sale. When the phone came back on one bill and was sold again on another, the bill
// that still holds it is the one of a sold phone, and the bill it came back on the one of a
// returned phone.

#include "base/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace stock {

// ---- The stock unit ----

// common::str of the unit's status ("" when absent).
QString statusOf(const json::object &unit);
// common::str of imei1: the key of the sale search.
QString imeiOf(const json::object &unit);
// The sale the record carries (a map under "sale"), if any.
std::optional<json::object> givenSale(const json::object &unit);
// Whether the card looks for the sale itself: no sale in the record, not in stock, an IMEI 1.
bool needsSearch(const json::object &unit);
// The key a trace is kept under for the list's life: the unit's id and IMEI 1.
QString traceKey(const json::object &unit);

// The card's title: the product map's title, else a product text, else product_name, else
// "Phone".
QString titleOf(const json::object &unit);
// The brand id of the product map, else one guessed from the title; null when none.
json::value brandIdOf(const json::object &unit);
// product_id, else the product map's id; null when neither.
json::value productIdOf(const json::object &unit);
// The purchase map (empty when absent or not a map).
json::object purchaseOf(const json::object &unit);
// The supplier's name from the purchase or the unit.
QString supplierOf(const json::object &unit);
// The first present of purchase_price, purchase_rate and the purchase's rate.
const json::value *costOf(const json::object &unit);
// "Bill <no>" (else "Bill #<purchase id>") and the bill date, joined by " • "; "Purchase
// details not available" when there are neither.
QString purchaseLine(const json::object &unit);

// ---- The sale ----

// The customer: the customer map's name, else customer_name; "Walk-in" when empty.
QString customerOf(const json::object &sale);
// What the phone was sold for: the amount (total, else amount) of the bill line that holds it
// (as holds() finds it, a line still sold before one that came back) where the sale's lines
// name it, else that line's price (else rate) times its quantity (1 when it has none); the
// sale's total, else grand_total, only when no line does. Nothing when the figure is absent.
std::optional<double> saleAmountOf(const json::object &sale, const json::object &unit);
// The invoice number and its date, the empty ones left out, joined by " • ".
QString saleLine(const json::object &sale);

// The line of the after-sale step for a status.
QString afterSaleLine(const QString &status);

// Whole days from the purchase's bill date to the sale's date (now when no sale date reads),
// cut toward zero, as "1 day" or "N days"; "—" without a readable bill date.
QString daysHeld(const json::object &unit, const std::optional<json::object> &sale,
                 const QDateTime &now);
// An ISO 8601 date or date-time, read leniently; invalid when it does not read.
QDateTime readMoment(const json::value *v);

// Which steps of the life line show, and which of them ends it.
struct Steps {
    bool sale = false;      // the sale step (not in stock)
    bool afterSale = false; // the after-sale step (neither in stock nor sold)
    bool purchaseLast = false;
    bool saleLast = false;
};
Steps stepsFor(const QString &status);

// ---- Judging a sale found for the phone ----

// How a sale holds the phone: not at all, on a line still sold, or only on a line that came
// back in full (returned_qty at least qty).
enum class Holds { No, Sold, CameBack };
Holds holds(const json::object &sale, const json::object &unit);
// The line of a sale that holds the phone (IMEI 1 or 2 of the line, or the stock id as its
// imei_id): the first still sold, else the first that came back in full; null when none does.
// `how`, when given, is set to which of the two it is.
const json::object *lineHolding(const json::object &sale, const json::object &unit,
                                Holds *how = nullptr);

// The sales of a list reply: the maps of "data" (none when a map has no "data"), or of a bare
// list; nullopt for any other reply, or a "data" that is not a list.
std::optional<QList<json::object>> saleRows(const json::value &reply);
// The record of a sale detail reply: its "data" map, else the reply map; nullopt otherwise.
std::optional<json::object> saleDetail(const json::value &reply);
// Of sale details in the order they were found, the phone's sale: for a sold phone the first
// that still holds it, for a returned phone the first it came back on; else the first that
// holds it at all. nullopt when none holds it.
std::optional<json::object> pickSale(const QList<std::optional<json::object>> &details,
                                     const json::object &unit);

// Whether a sale names the phone anywhere but among the old phones taken in exchange: on a
// line, or in a record of a return or a replacement kept with the sale (a phone swapped for
// another has its line rewritten to the new phone, and only such a record still names it).
// A member names the phone when its value is the phone's IMEI 1 or 2, or, for a member whose
// key ends in "imei_id", the phone's stock id.
bool namesPhone(const json::object &sale, const json::object &unit);
// Of the details of the IMEI search's hits, the phone's sale: the one pickSale chooses, else
// the first that names the phone anywhere. nullopt when none does.
std::optional<json::object> pickHit(const QList<std::optional<json::object>> &details,
                                    const json::object &unit);

// How many sales the search reads at most: the hits of the IMEI search it checks, and the
// sales since the purchase date it goes through when no hit is the phone's sale. Each has its
// own count: hits that came to nothing do not shorten the dated list.
inline constexpr int searchHitsChecked = 3;
inline constexpr int datedSalesChecked = 15;

} // namespace stock
