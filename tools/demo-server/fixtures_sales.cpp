// The counter of each shop: its stock to find by IMEI, name or barcode, and bills made as a real
// shop makes them (GST split from the prices, HSN, IMEI and quantity on each line, numbers in the
// series of the saved bills), kept with the saved bills and taken out of the shop's stock. A
// shop registered in the run starts with nothing on its shelf.

#include "fixtures.h"
#include "fixtures_figures.h"
#include "fixtures_gstin.h"
#include "fixtures_invoice.h"
#include "fixtures_parties.h"
#include "fixtures_shops.h"
#include "fixtures_stock.h"

#include "base/format.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

using demo::amount;
namespace figures = demo::figures;

// Case-insensitive substring test, used by lookup for IMEIs, phone titles and accessory names.
bool contains(const QString &hay, const QString &needle)
{
    return hay.contains(needle, Qt::CaseInsensitive);
}

// Takes the name from a nested brand object when the product has one, otherwise from its flat
// brand_name field.
QString brandOf(const json::object &product)
{
    if (const json::object *b = json::objectAt(product, "brand"))
        return common::str(*b, "name");
    return common::str(product, "brand_name");
}

// Phones on the shelf by any part of an IMEI or by model, accessories by name or by their
// barcode, at most twelve.
fake::Reply lookup(const fake::Request &r)
{
    const QString shop = demo::shopKey(r);
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    json::array hits;
    // A query shorter than two characters after trimming gives an empty list, so a single typed
    // digit does not list the whole shelf.
    if (q.size() >= 2) {
        for (const json::value &hit : demo::stock::phonesOnShelf(shop)) {
            const json::object &h = hit.as_object();
            const json::object *p = json::objectAt(h, "product");
            // The title is "brand name variant color" joined by spaces, so the query "blue" finds
            // a phone whose color is Blue. A phone without a product object has an empty title and
            // matches only by IMEI.
            const QString title =
                p ? QStringList{brandOf(*p), common::str(*p, "name"), common::str(*p, "variant"),
                                common::str(*p, "color")}
                        .join(QLatin1Char(' '))
                  : QString();
            // A phone is a hit when the query is part of either IMEI or of its title; phone hits
            // are passed on exactly as the shelf returns them.
            if (contains(common::str(h, "imei1"), q) || contains(common::str(h, "imei2"), q) ||
                contains(title, q))
                hits.push_back(hit);
        }
        // Mobiles are skipped here because they were listed by IMEI above. A product whose active
        // flag is explicitly false is hidden, while a missing or non-bool flag counts as active.
        for (const json::object &p : demo::stock::products(shop)) {
            const json::value *active = json::at(p, "active");
            if (demo::stock::isMobile(p) || (active && active->is_bool() && !active->get_bool()))
                continue;
            const QString name = demo::stock::lineName(p);
            // The name matches by substring in any case, but the barcode matches only when it
            // equals the whole query exactly.
            if (!contains(name, q) && common::str(p, "barcode") != q)
                continue;
            // Accessory hits have their own shape (product id, name, barcode, stock count, sale
            // price and GST rate), unlike the phone hits above.
            hits.push_back(json::object{{"product_id", p.at("id")},
                                        {"name", json::js(name)},
                                        {"barcode", json::js(common::str(p, "barcode"))},
                                        {"stock_qty", p.at("stock_qty")},
                                        {"sale_price", amount(common::numOf(p, "sale_price"))},
                                        {"gst_rate", amount(common::numOf(p, "gst_percent"))}});
        }
    }
    // Phones were added first, so cutting the list to twelve drops accessory hits before any phone
    // hit.
    while (hits.size() > 12)
        hits.pop_back();
    return fake::Reply::json(json::object{{"data", hits}});
}

// Builds a 422 reply that carries the message at the top and again as the only error under
// errors.key.
fake::Reply validation(const QString &key, const QString &message)
{
    return fake::Reply::json(
        json::object{{"message", json::js(message)},
                     {"errors", json::object{{json::ss(key), json::array{json::js(message)}}}}},
        422);
}

double num(const json::value *v)
{
    return common::numOf(v);
}

// Rounds to two decimals with std::round: 10.006 becomes 1000.6, which rounds to 1001, giving
// 10.01.
double round2(double x)
{
    return std::round(x * 100) / 100;
}

// One line of a bill as the counter sent it, with what the server makes of it.
struct BillLine {
    json::object item; // the saved line
    double net = 0;    // rate x qty less the line's discount
    double rate = 0;   // GST percent
};

// Whether the bill's old phone joins the shop's stock.
bool intoStock(const json::object &exchange)
{
    // Only an explicit true adds the old phone; a missing, null or non-bool add_to_stock leaves it
    // out of stock.
    const json::value *add = json::at(exchange, "add_to_stock");
    return add && add->is_bool() && add->get_bool();
}

// Every line, discount, customer, exchange and payment is checked first, and the first problem
// returns a 422 keyed to its field. Only then does the bill take a number, get saved, and move
// stock.
fake::Reply saveSale(const fake::Request &r)
{
    const QString shopKey = demo::shopKey(r);
    const json::object &body = r.object();
    const json::array *items = json::arrayAt(body, "items");
    if (!items || items->empty())
        return validation(QStringLiteral("items"), QStringLiteral("Add at least one item."));
    const json::value *taxFlag = json::at(body, "tax_inclusive");
    // A bill is tax-inclusive unless tax_inclusive is sent as a boolean false; a missing or
    // non-bool value counts as inclusive.
    const bool inclusive = !taxFlag || !taxFlag->is_bool() || taxFlag->as_bool();

    std::vector<BillLine> lines;
    // Holds the ids of phones already placed on this bill, so the same phone sent on two lines is
    // refused as already sold at the second.
    std::vector<qint64> selling;
    for (size_t i = 0; i < items->size(); ++i) {
        if (!(*items)[i].is_object())
            return validation(QStringLiteral("items.%1").arg(i),
                              QStringLiteral("This line is not an item."));
        const json::object &it = (*items)[i].as_object();
        BillLine line;
        json::object &out = line.item;
        const figures::Figure rate =
            figures::read(json::at(it, "rate"), figures::money, QStringLiteral("rate"));
        // Each line needs a readable per-unit rate, and its problem is reported under
        // items.N.rate.
        if (!rate)
            return validation(QStringLiteral("items.%1.rate").arg(i), rate.problem);
        // A phone line is always one piece; only accessory lines read qty.
        double qty = 1;
        if (const json::value *imeiId = json::at(it, "imei_id"); imeiId && !imeiId->is_null()) {
            const qint64 id = demo::figures::idOf(imeiId);
            const std::optional<demo::stock::Phone> phone = demo::stock::phone(shopKey, id);
            // The sold check comes before the shelf check, so a sold phone or a repeated one gets
            // the sold message rather than "not in stock".
            if (phone && (phone->status == QLatin1String("sold") ||
                          std::count(selling.begin(), selling.end(), id)))
                return validation(QStringLiteral("items.%1.imei_id").arg(i),
                                  QStringLiteral("This phone has already been sold."));
            if (!phone || !demo::stock::onShelf(*phone))
                return validation(QStringLiteral("items.%1.imei_id").arg(i),
                                  QStringLiteral("This phone is not in stock."));
            selling.push_back(id);
            const json::object product = demo::stock::onLine(shopKey, phone->product);
            out = json::object{{"product_id", phone->product},
                               {"product", product},
                               {"product_name", json::js(demo::stock::lineName(product))},
                               {"type", "mobile"},
                               {"imei_id", id},
                               {"imei", json::object{{"imei1", json::js(phone->imei1)},
                                                     {"imei2", json::js(phone->imei2)}}},
                               {"hsn", json::js(common::str(product, "hsn"))}};
            // The GST rate comes from the product's gst_percent, never from the request.
            line.rate = common::numOf(product, "gst_percent");
        } else {
            const qint64 id = demo::figures::idOf(json::at(it, "product_id"));
            const std::optional<json::object> product = demo::stock::product(shopKey, id);
            const json::value *active = product ? json::at(*product, "active") : nullptr;
            // An accessory line is refused when its product is missing, is a mobile (which must be
            // sold by IMEI), or is explicitly inactive.
            if (!product || demo::stock::isMobile(*product) ||
                (active && active->is_bool() && !active->get_bool()))
                return validation(QStringLiteral("items.%1.product_id").arg(i),
                                  QStringLiteral("This item is not in stock."));
            // The quantity is read as pieces, and its problem is reported under items.N.qty.
            const figures::Figure pieces = figures::read(json::at(it, "qty"), figures::pieces,
                                                         QStringLiteral("quantity"), 1.0);
            if (!pieces)
                return validation(QStringLiteral("items.%1.qty").arg(i), pieces.problem);
            qty = pieces.value;
            const json::object onLine = demo::stock::onLine(shopKey, id);
            out = json::object{{"product_id", id},
                               {"product", onLine},
                               {"product_name", json::js(demo::stock::lineName(onLine))},
                               {"type", "accessory"},
                               {"hsn", json::js(common::str(onLine, "hsn"))}};
            line.rate = common::numOf(onLine, "gst_percent");
        }
        const double gross = rate.value * qty;
        // When discount_percent is present it wins over discount, and discKey sends any error to
        // whichever of the two fields was used.
        const json::value *pct = json::at(it, "discount_percent");
        const QString discKey =
            QStringLiteral("items.%1.%2")
                .arg(i)
                .arg(pct ? QStringLiteral("discount_percent") : QStringLiteral("discount"));
        const figures::Figure disc =
            pct ? figures::read(pct, figures::clampedPercent, QStringLiteral("discount"))
                : figures::read(json::at(it, "discount"), figures::money,
                                QStringLiteral("discount"));
        if (!disc)
            return validation(discKey, disc.problem);
        // Example: rate 500 and qty 3 give a gross of 1500; a discount_percent of 10 gives 150, so
        // net is 1350. A percent above 100 is clamped, so the discount can at most equal gross. A
        // money discount is used as sent and checked against gross below.
        const double discount =
            pct ? round2(gross * std::clamp(disc.value, 0.0, 100.0) / 100) : disc.value;
        if (discount > gross)
            return validation(discKey,
                              QStringLiteral("The discount is more than the line amount."));
        line.net = round2(gross - discount);
        // Lines are saved with returned_qty at zero, and the rate, discount and GST percent are
        // normalised through amount.
        out["qty"] = qint64(qty);
        out["returned_qty"] = 0;
        out["rate"] = amount(rate.value);
        out["discount"] = amount(discount);
        out["gst_percent"] = amount(line.rate);
        lines.push_back(std::move(line));
    }

    // The subtotal adds the line nets, after line discounts and before the bill discount.
    double subtotal = 0;
    for (const BillLine &l : lines)
        subtotal += l.net;
    // A bill discount beyond the bill, or a percentage beyond 100, is the whole bill, as the
    // counter shows it.
    const json::value *billPct = json::at(body, "bill_discount_percent");
    const figures::Figure sentDisc =
        billPct ? figures::read(billPct, figures::clampedPercent, QStringLiteral("discount"))
                : figures::read(json::at(body, "bill_discount"), figures::money,
                                QStringLiteral("discount"));
    if (!sentDisc)
        return validation(billPct ? QStringLiteral("bill_discount_percent")
                                  : QStringLiteral("bill_discount"),
                          sentDisc.problem);
    double billDisc = sentDisc.value;
    // Example: a subtotal of 1350 with bill_discount_percent 5 gives 67.5. A money bill_discount
    // is used as sent. Both kinds are then clamped to 0..subtotal and rounded to two decimals.
    if (billPct)
        billDisc = subtotal * std::clamp(billDisc, 0.0, 100.0) / 100;
    billDisc = round2(std::clamp(billDisc, 0.0, std::max(0.0, subtotal)));

    const json::object *sentCustomer = json::objectAt(body, "customer");
    // A GST-aware server taxes a bill by the customer's state: a GSTIN that cannot exist, or a
    // state that is not the GSTIN's, would put the wrong tax on a tax invoice.
    if (sentCustomer) {
        // judge returns an empty message when the GSTIN and state code are acceptable; atState
        // decides whether the error is keyed to customer.state_code or customer.gstin.
        if (const gstin::Refusal wrong = gstin::judge(common::str(*sentCustomer, "gstin"),
                                                      common::str(*sentCustomer, "state_code"));
            !wrong.message.isEmpty())
            return validation(wrong.atState ? QStringLiteral("customer.state_code")
                                            : QStringLiteral("customer.gstin"),
                              wrong.message);
    }
    // The customer is kept only once the bill is: a refused bill leaves no customer behind.
    json::value customer =
        sentCustomer ? demo::parties::customerFor(shopKey, *sentCustomer, false) : json::value();
    const std::optional<json::object> shop = demo::profileOf(shopKey);
    // When the shop has no profile, its state code falls back to "27".
    const QString shopState = shop ? common::str(*shop, "state_code") : QStringLiteral("27");
    const QString customerState =
        customer.is_object() ? common::str(customer.as_object(), "state_code") : QString();
    // A bill is inter-state only when the customer has a state code that differs from the shop's.
    // A bill with no customer, or a customer without a state, is taxed as intra-state.
    const bool interState = !customerState.isEmpty() && customerState != shopState;

    const QDate date = [&] {
        const QDate d = QDate::fromString(common::str(body, "invoice_date"), Qt::ISODate);
        // A missing or unparseable invoice_date bills for today.
        return d.isValid() ? d : QDate::currentDate();
    }();
    json::array saleItems;
    std::vector<double> nets;
    // The lines are moved out here, so lines must not be read after this loop. nets keeps the same
    // order as saleItems, so each net belongs to the line at its index.
    for (BillLine &l : lines) {
        saleItems.push_back(std::move(l.item));
        nets.push_back(l.net);
    }
    // The GST split is made by demo::invoice::price from the line nets, the bill discount, the
    // inclusive flag and interState; its total is what the bill rounds below.
    const demo::invoice::Priced priced =
        demo::invoice::price(saleItems, nets, billDisc, inclusive, interState);

    json::array exchanges;
    double exchange = 0;
    if (const json::object *ex = json::objectAt(body, "exchange")) {
        const figures::Figure value =
            figures::read(json::at(*ex, "value"), figures::money, QStringLiteral("exchange value"));
        if (!value)
            return validation(QStringLiteral("exchange.value"), value.problem);
        exchange = value.value;
        // The exchange is kept on the bill as sent, except that its value is replaced by the
        // normalised amount.
        json::object kept = *ex;
        kept["value"] = amount(exchange);
        exchanges.push_back(std::move(kept));
    }
    const double beforeRound = priced.total - exchange;
    // Example: a priced total of 10549.6 less an exchange of 3000 gives 7549.6, which rounds to a
    // total of 7550 with a round_off of 0.4.
    const double total = std::round(beforeRound);
    // A negative total can only come from the exchange, so the error is keyed to exchange.value.
    if (total < 0)
        return validation(QStringLiteral("exchange.value"),
                          QStringLiteral("The exchange value is more than the bill."));

    json::array payments;
    double paid = 0;
    if (const json::array *pays = json::arrayAt(body, "payments")) {
        for (size_t i = 0; i < pays->size(); ++i) {
            // Payment entries that are not objects are skipped without error, while an unreadable
            // amount refuses the whole bill.
            if (!(*pays)[i].is_object())
                continue;
            json::object pay = (*pays)[i].as_object();
            const figures::Figure a =
                figures::read(json::at(pay, "amount"), figures::money, QStringLiteral("amount"));
            if (!a)
                return validation(QStringLiteral("payments.%1.amount").arg(i), a.problem);
            pay["amount"] = amount(a.value);
            // Every payment is dated with the bill's date, whatever date was sent.
            pay["date"] = json::js(common::ymd(date));
            paid += a.value;
            payments.push_back(pay);
        }
    }
    // The half-paisa allowance keeps a payment equal to the rounded total from being refused over
    // floating-point error.
    if (paid > total + 0.005)
        return validation(QStringLiteral("payments"),
                          QStringLiteral("The payments are more than the bill."));
    if (const json::object *ex = json::objectAt(body, "exchange"); ex && intoStock(*ex)) {
        const QString imei = common::str(*ex, "imei1").trimmed();
        const std::optional<demo::stock::Phone> known = demo::stock::phoneByImei(shopKey, imei);
        // Only a phone with the same trimmed IMEI that is still on the shelf blocks the exchange;
        // one already sold with that IMEI does not.
        if (known && demo::stock::onShelf(*known))
            return validation(QStringLiteral("exchange.imei1"),
                              QStringLiteral("A phone with this IMEI is already in stock."));
    }

    // Taken: the bill gets its number, its lines and payments their ids.
    const auto [id, number] = demo::invoice::nextBill(shopKey, date);
    for (size_t i = 0; i < saleItems.size(); ++i)
        saleItems[i].as_object()["id"] = id * 100 + int(i) + 1;
    for (json::value &pay : payments)
        pay.as_object()["id"] = demo::invoice::nextPaymentId(shopKey);
    if (sentCustomer)
        customer = demo::parties::customerFor(shopKey, *sentCustomer, true);
    // A positive due marks the bill "due", anything else "paid". The due field is clamped at zero
    // so a payment inside the allowance never shows a negative due.
    const double due = round2(total - paid);
    const QString owner = shop ? common::str(*shop, "owner_name") : QString();

    json::object sale{{"id", id},
                      {"invoice_no", json::js(number)},
                      {"invoice_date", json::js(common::ymd(date))},
                      {"status", due > 0 ? "due" : "paid"},
                      {"tax_inclusive", inclusive},
                      {"customer", customer}};
    // With a customer, its id, name and mobile are copied onto the bill. Without one,
    // customer_name is an empty string, which the stock entries below also carry.
    if (customer.is_object()) {
        sale["customer_id"] = customer.as_object().at("id");
        sale["customer_name"] = customer.as_object().at("name");
        sale["customer_mobile"] = customer.as_object().at("mobile");
    } else {
        sale["customer_name"] = "";
    }
    sale["items"] = saleItems;
    sale["payments"] = payments;
    sale["exchanges"] = exchanges;
    // The stored subtotal is after the bill discount; priced.putOn then adds the tax figures from
    // the split.
    sale["subtotal"] = amount(subtotal - billDisc);
    priced.putOn(sale);
    sale["round_off"] = amount(round2(total - beforeRound));
    sale["total"] = amount(total);
    sale["paid"] = amount(paid);
    sale["due"] = amount(std::max(0.0, due));
    sale["billed_by"] = json::object{{"name", json::js(owner)}};
    sale["created_at"] = json::js(QDateTime::currentDateTime().toString(Qt::ISODate));
    demo::invoice::addSale(shopKey, sale);
    // The phones and pieces leave the shelf; an old phone taken in exchange joins it.
    const demo::stock::Entry entry{date, QStringLiteral("sale"), number,
                                   common::str(sale, "customer_name")};
    // Phone lines are recognised by imei_id and leave the shelf by their phone id with the bill
    // id. Accessory lines leave by product id and their saved qty.
    for (const json::value &v : saleItems) {
        const json::object &item = v.as_object();
        if (const json::value *phone = json::at(item, "imei_id"))
            demo::stock::sellPhone(shopKey, demo::figures::idOf(phone), id, entry);
        else
            demo::stock::sell(shopKey, demo::figures::idOf(json::at(item, "product_id")),
                              num(json::at(item, "qty")), entry);
    }
    // The old phone joins the stock only with add_to_stock true, using its brand id, trimmed model
    // and IMEI, and the value as sent, under an "exchange" entry with the bill number.
    if (const json::object *ex = json::objectAt(body, "exchange"); ex && intoStock(*ex))
        demo::stock::takeInExchange(shopKey, demo::figures::idOf(json::at(*ex, "brand_id")),
                                    common::str(*ex, "model").trimmed(),
                                    common::str(*ex, "imei1").trimmed(),
                                    num(json::at(*ex, "value")),
                                    demo::stock::Entry{date, QStringLiteral("exchange"), number,
                                                       QStringLiteral("Taken in exchange")});
    return fake::Reply::json(json::object{{"data", sale}}, 201);
}

// Registers the lookup and bill routes with the fake server.
const demo::Registrar sales(30, [](fake::FakeServer &server) {
    server.on("GET", "/lookup", lookup);
    server.on("POST", "/sales", saveSale);
});

} // namespace
