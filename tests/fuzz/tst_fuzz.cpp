// A bounded fuzz run. The records of tests/fuzz/corpus (bills, reports, shop settings, lookup
// hits, sign-in and error replies) are mutated with a fixed seed and go through the decoding of
// replies, the readers of records, the counter's bill model and the document builders. Every
// run sees the same inputs in the same order; the time budget (VELMORA_FUZZ_SECONDS, 24 s by
// default) only decides how far along that sequence a run gets; VELMORA_FUZZ_SEED starts
// another sequence. Meant for the sanitized build:
// a failure is a crash, a sanitizer report or an exception nobody documented.

#include "base/format.h"
#include "doc/block.h"
#include "invoice/invoice_pdf.h"
#include "invoice/invoice_values.h"
#include "net/api.h"
#include "net/exchange.h"
#include "report/report_pdf.h"
#include "screens/auth/data/auth_result.h"
#include "screens/expenses/data/expense_data.h"
#include "screens/expenses/data/expense_record.h"
#include "screens/products/data/product_names.h"
#include "screens/sales/data/pos_model.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/data/sale_record.h"
#include "screens/sales/return_screen.h"
#include "session/meta.h"
#include "testing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <limits>
#include <random>

namespace {

// One corpus file and its parsed contents. initTestCase accepts only files whose top level is a
// JSON object, so value is always an object.
struct Seed {
    QString name; // file name: its prefix tells the kind ("sale-", "report-", ...)
    json::value value;
};

// Texts for typed fields and string values. They mix blanks, numbers at and past the 64-bit
// limits, grouped and currency forms, values that round awkwardly at two decimals, impossible
// dates, markup, control and direction characters, format specifiers, non-ASCII digits and words
// the app uses as keys or states.
const char *const kTexts[] = {"",
                              " ",
                              "0",
                              "-0",
                              "1e+05",
                              "1e19",
                              "-1e19",
                              "1,500",
                              "₹1,180.00",
                              "12.5%",
                              "nan",
                              "inf",
                              "-inf",
                              "0x10",
                              "9223372036854775807",
                              "9223372036854775808",
                              "-9223372036854775809",
                              "18446744073709551616",
                              "99999999999999999999999",
                              "0.000000000000000000001",
                              "2.675",
                              "100.005",
                              "2024-13-45",
                              "2024-02-30T25:61:00Z",
                              "2024-11-18",
                              "2024-11-18 10:12:00",
                              "<html><body>Sign in</body></html>",
                              "\u202Eevil",
                              "a\nb\tc",
                              "..",
                              "/",
                              "%s%n",
                              "\xD9\xA3\xD9\xA4",
                              "\xEF\xBC\x91\xEF\xBC\x92",
                              "+",
                              "-",
                              ".",
                              "1.",
                              ".5",
                              " 12 ",
                              "logged_in",
                              "mobile",
                              "cash",
                              "upi",
                              "27",
                              "by_rate",
                              "b2c",
                              "data"};

// Content types handed to the decoder with each reply: plain JSON, several charset spellings (some
// unknown), a bare parameter, a non-JSON type and an empty header.
const char *const kContentTypes[] = {"application/json",
                                     "application/json; charset=utf-8",
                                     "application/json;charset=\"UTF8\"",
                                     "application/json; charset=us-ascii",
                                     "application/json; charset=iso-8859-1",
                                     "application/json; charset=klingon",
                                     "text/html",
                                     "text/plain; charset",
                                     ""};

// Every random choice in the run comes from one generator. The same seed and the same order of
// calls give the same inputs. Adding or moving one call shifts every later value, including those
// of the tests that run after it.
class Mutator {
public:
    explicit Mutator(quint64 seed) : m_rng(seed) {}

    // Gives a value in [0, n), and 0 when n is 0 so nothing divides by zero. Callers that index
    // with it must make sure n is not 0 themselves.
    size_t below(size_t n) { return n == 0 ? 0 : size_t(m_rng() % n); }
    // below(100) is 0..99, so chance(30) holds for 30 of the 100 values, chance(0) never holds and
    // chance(100) always does.
    bool chance(int percent) { return below(100) < size_t(percent); }

    // Collects every object key at any depth, once each and in the order first met, so that key()
    // can reuse the corpus's own field names when it inserts members.
    void learnKeys(const json::value &v)
    {
        if (v.is_object()) {
            for (const auto &kv : v.get_object()) {
                const std::string key(kv.key());
                if (std::find(m_keys.begin(), m_keys.end(), key) == m_keys.end())
                    m_keys.push_back(key);
                learnKeys(kv.value());
            }
        } else if (v.is_array()) {
            for (const json::value &e : v.get_array())
                learnKeys(e);
        }
    }

    QString text()
    {
        const size_t n = std::size(kTexts);
        // Three slots past the table stand for generated texts: a very long word, a very long
        // number and a random amount.
        const size_t i = below(n + 3);
        if (i == n)
            return QString(3000, u'W');
        if (i == n + 1)
            return QString(400, u'9');
        if (i == n + 2)
            return QString::number(double(m_rng() % 2000000) / 100.0, 'f', below(4));
        return QString::fromUtf8(kTexts[i]);
    }

    json::value interesting()
    {
        // Cases 21 to 23 fall through to a text, so about one draw in eight is a string. The rest
        // are edge numbers (double limits, smallest subnormal, 64-bit extremes), null, a boolean,
        // empty or nested containers and a "data" wrapper.
        switch (below(24)) {
        case 0:
            return 0;
        case 1:
            return -1;
        case 2:
            return 1e19;
        case 3:
            return -1e19;
        case 4:
            return 1e308;
        case 5:
            return -1e308;
        case 6:
            return 5e-324;
        case 7:
            return 1e-7;
        case 8:
            return 2.675;
        case 9:
            return 100.005;
        case 10:
            return std::numeric_limits<std::int64_t>::max();
        case 11:
            return std::numeric_limits<std::int64_t>::min();
        case 12:
            return std::numeric_limits<std::uint64_t>::max();
        case 13:
            return 100000.0;
        case 14:
            return nullptr;
        case 15:
            return true;
        case 16:
            return json::object{};
        case 17:
            return json::array{};
        case 18:
            return json::array{1};
        case 19:
            return json::array{json::object{}};
        case 20:
            return json::object{{"data", json::object{}}};
        default:
            return json::js(text());
        }
    }

    std::string key()
    {
        // One in ten keys, and every key before any were learned, is a fresh text. The rest repeat
        // corpus keys, so most inserts overwrite or shadow fields the readers look for.
        if (m_keys.empty() || chance(10))
            return json::ss(text());
        return m_keys[below(m_keys.size())];
    }

    // The seed with one to four changes at random places.
    json::value mutated(const json::value &seed)
    {
        // Each of the one to four changes starts again from the root and picks its own path. Two
        // changes may land on the same member.
        json::value v = seed;
        const size_t n = 1 + below(4);
        for (size_t i = 0; i < n; ++i)
            mutate(v, 0);
        return v;
    }

    // The value as a server would send it, now and then damaged on the way.
    QByteArray wire(const json::value &v)
    {
        QByteArray out = json::serialize(v);
        // Cases 0 to 5 damage the bytes. Draws 6 to 9 leave them intact, so four replies in ten
        // arrive as serialized.
        switch (below(10)) {
        case 0:
            // The kept length is anywhere from 0 to the full size. The full size leaves the text
            // unchanged, and 0 leaves nothing.
            out.truncate(qsizetype(below(size_t(out.size()) + 1)));
            break;
        case 1:
            // below(0) is 0, so an empty text would otherwise be indexed at 0.
            if (!out.isEmpty())
                out[qsizetype(below(size_t(out.size())))] = char(m_rng() & 0xFF);
            break;
        case 2:
            // The position may equal the size, which appends the byte at the end.
            out.insert(qsizetype(below(size_t(out.size()) + 1)), char(m_rng() & 0xFF));
            break;
        case 3:
            // A byte-order mark in front of otherwise valid JSON.
            out.prepend("\xEF\xBB\xBF");
            break;
        case 4:
            out.prepend("<!DOCTYPE html>");
            break;
        case 5:
            // Repeats a prefix of the text after its end, giving trailing data after a complete
            // value.
            out.append(out.left(qsizetype(below(size_t(out.size()) + 1))));
            break;
        default:
            break;
        }
        return out;
    }

    QByteArray contentType() { return kContentTypes[below(std::size(kContentTypes))]; }

private:
    void mutate(json::value &v, int depth)
    {
        // The root (depth 0) is never replaced, so an object seed stays an object. Below it, a
        // member is swapped for an edge value 15% of the time and always past depth 6, which
        // bounds the recursion.
        if (depth > 0 && (depth > 6 || chance(15))) {
            v = interesting();
            return;
        }
        if (v.is_object()) {
            json::object &o = v.get_object();
            const size_t op = below(5);
            // An empty object can only grow. Because o[key] assigns, op 0 on a key already present
            // overwrites it instead of adding one.
            if (o.empty() || op == 0) {
                o[key()] = interesting();
                return;
            }
            // Picks a random member; op 1 removes it, op 2 replaces its value and ops 3 and 4
            // descend into it.
            auto it = o.begin() + std::ptrdiff_t(below(o.size()));
            if (op == 1)
                o.erase(it);
            else if (op == 2)
                it->value() = interesting();
            else
                mutate(it->value(), depth + 1);
            return;
        }
        if (v.is_array()) {
            json::array &a = v.get_array();
            const size_t op = below(6);
            // An empty array can only grow. Otherwise op 0 appends, op 1 removes, op 2 repeats an
            // element and ops 3 to 5 descend.
            if (a.empty() || op == 0) {
                a.push_back(interesting());
                return;
            }
            const size_t i = below(a.size());
            if (op == 1) {
                a.erase(a.begin() + std::ptrdiff_t(i));
            } else if (op == 2) {
                // Longer lists, within reason: the documents must still be quick to build.
                const json::value copy = a[i];
                // The element is copied first because push_back may reallocate and leave a[i]
                // dangling. The cap stops at 48 elements: a list of 45 with k = 10 gets only 3
                // copies.
                for (size_t k = 1 + below(12); k > 0 && a.size() < 48; --k)
                    a.push_back(copy);
            } else {
                mutate(a[i], depth + 1);
            }
            return;
        }
        // Scalars: a fresh edge value, a number scaled by 10^-20 to 10^20, a number negated, or a
        // text. Non-numbers drawn for scaling or negation become texts.
        switch (below(4)) {
        case 0:
            v = interesting();
            break;
        case 1:
            // below(41) - 20 spans -20..20. For example 12.5 with a draw of 23 becomes 12.5 × 10^3
            // = 12500.
            if (v.is_number())
                v = common::numOf(v) * std::pow(10.0, double(below(41)) - 20);
            else
                v = json::js(text());
            break;
        case 2:
            if (v.is_number())
                v = -common::numOf(v);
            else
                v = json::js(text());
            break;
        default:
            v = json::js(text());
            break;
        }
    }

    // The one source of randomness; see the class comment on call order.
    std::mt19937_64 m_rng;
    // Keys learned from the corpus, kept unique and in first-seen order.
    std::vector<std::string> m_keys;
};

// Time left of a share of the run's budget.
class Budget {
public:
    // The clock starts at construction, so each test's share is timed from when its Budget is
    // made. The three shares used below add up to the whole budget.
    Budget(double share, int maxRounds)
    {
        bool ok = false;
        const double total = qEnvironmentVariable("VELMORA_FUZZ_SECONDS").toDouble(&ok);
        // An unset, unreadable or non-positive value falls back to 24 s. For example 24 s with
        // share 0.25 gives 6000 ms.
        m_ms = qint64((ok && total > 0 ? total : 24.0) * 1000 * share);
        m_maxRounds = maxRounds;
        m_clock.start();
    }
    // The round cap is checked first. The very first call is then always allowed, so even a
    // used-up budget runs one round, and later calls go on while time remains.
    bool more() { return m_rounds < m_maxRounds && (m_rounds++ == 0 || m_clock.elapsed() < m_ms); }
    int rounds() const { return m_rounds; }

private:
    QElapsedTimer m_clock;
    qint64 m_ms = 0;
    int m_rounds = 0;
    int m_maxRounds = 0;
};

// Numbers shown in exponent form ("1e+05"), with the first one met.
int g_exponents = 0;
// Global across rounds and read only at the end of replies(), so one exponent anywhere fails that
// test. The stored text names the first offending input.
QString g_firstExponent;

// Counts any shown text holding an 'e' or 'E'. Only the first is kept, with its source value
// serialized, so the failure message points at a reproducible input.
void noExponent(const QString &shown, const json::value &v)
{
    if (shown.contains(u'e') || shown.contains(u'E')) {
        if (g_exponents++ == 0)
            g_firstExponent =
                shown + QStringLiteral(" from ") + QString::fromUtf8(json::serialize(v));
    }
}

// Every plain value of a record through the text and number forms the screens and documents
// use; `budget` bounds the walk.
void readValues(const json::value &v, const QString &key, int &budget)
{
    // Every node costs one unit, containers included. Once the budget is spent, the rest of the
    // walk returns at once, which bounds the time spent on lists grown by mutation.
    if (--budget < 0)
        return;
    if (v.is_object()) {
        for (const auto &kv : v.get_object())
            readValues(kv.value(), json::qs(kv.key()), budget);
        return;
    }
    if (v.is_array()) {
        for (const json::value &e : v.get_array())
            readValues(e, key, budget);
        return;
    }
    // numOf is given every scalar, strings and null included, so the number readers meet texts as
    // well.
    const double n = common::numOf(v);
    // Only real numbers are checked for exponent form. String values such as "1e+05" are allowed
    // to show it because they are passed through as typed.
    if (v.is_number()) {
        for (const QString &shown :
             {json::text(v), common::money(n), common::count(n), common::countText(n, key),
              common::_pct(n), common::wholeText(n), InvoiceValues::n2(n),
              InvoiceValues::rateText(n), ReportPdf::rs(n)})
            noExponent(shown, v);
    }
    // The results are discarded. These calls only have to return without a crash, a sanitizer
    // report or an undocumented exception.
    common::str(v);
    common::money(v);
    common::figureText(v, key);
    common::countText(n, key);
    common::count(n);
    common::_pct(n);
    common::niceDate(v);
    common::humanize(common::str(v));
    common::paiseOf(n);
    common::wholeText(n);
    json::plainNumber(n);
    InvoicePdf::_inWords(n);
    InvoiceValues::n2(n);
    InvoiceValues::rateText(n);
    ReportPdf::_cell(key, &v);
    ReportPdf::rs(&v);
    ReportPdf::_isMoneyKey(key);
    Meta::stateName(v);
    Meta::label(Meta::paymentModes(), v);
    const QString t = common::str(v);
    sales::readNumber(t);
    sales::readInt(t);
    sales::typedNumber(t);
    sales::numberBody(t);
    sales::initialsOf(t);
    sales::rateText(v);
}

void readItem(const json::object &item)
{
    // Every accessor of the item's wrapper, then the free helpers that read the same object. The
    // nested product is read only when "product" is an object.
    SaleItem i(item);
    i.id();
    i.product();
    i.title();
    i.isMobile();
    i.imeiMap();
    i.imei1();
    i.imei2();
    i.imeiId();
    i.qty();
    i.returnedQty();
    i.rate();
    i.discount();
    i.total();
    i.gstPercent(true);
    i.cgst();
    i.sgst();
    i.igst();
    i.tax();
    i.taxable();
    i.hsn();
    sales::isPhoneLine(item);
    sales::itemTitle(item);
    sales::qtyOf(item);
    sales::imeiOf(item);
    common::gstSplitText(item);
    common::gstSplitText(item, true);
    InvoiceValues::itemName(item);
    InvoiceValues::imeiOf(item);
    InvoiceValues::hsnOf(item);
    InvoiceValues::gstPct(item);
    InvoiceValues::qtyText(item);
    ReturnScreen::_unit(item);
    ReturnScreen::returnable(item);
    if (const json::object *p = json::objectAt(item, "product")) {
        products::productTitle(*p);
        products::nameWithBrand(*p);
        products::brandOf(*p);
        products::brandIdOf(*p);
    }
}

// A reply through every reader that may meet it.
void readReply(const json::value &reply)
{
    // One reply through every view the app may take of it: generic, sale, sign-in, credit note,
    // expenses, validation error and lookup hits. A reply of one kind is deliberately read as all
    // the others.
    json::text(reply);
    json::unwrap(reply);
    json::rows(reply);
    // The record extracted from the reply feeds both the SaleRecord wrapper and the free sales
    // helpers below.
    const json::object rec = json::record(reply);

    SaleRecord sale(rec);
    sale.id();
    sale.number();
    sale.date();
    sale.status();
    sale.customer();
    sale.customerId();
    sale.customerName();
    sale.customerMobile();
    // Items are read twice, through the record wrapper's items and through itemsOf, so both paths
    // meet the same damaged data.
    for (const SaleItem &i : sale.items())
        readItem(i.record());
    for (const PaymentEntry &p : sale.payments()) {
        p.mode();
        p.modeKey();
        p.amount();
        p.reference();
        p.date();
    }
    for (const ExchangeEntry &e : sale.exchanges()) {
        e.brandId();
        e.model();
        e.imei1();
        e.value();
        e.addToStock();
    }
    sale.total();
    sale.paid();
    sale.due();
    sale.taxable();
    sale.billDiscount();
    sale.roundOff();
    sale.billedBy();
    sale.malformedList();
    sales::totalOf(rec);
    sales::dueText(rec);
    sales::paymentsOf(rec);
    sales::exchangesOf(rec);
    for (const json::object &item : sales::itemsOf(rec))
        readItem(item);
    products::productTitle(rec);

    const AuthResult auth = AuthResult::read(reply);
    auth.loggedIn();
    AuthResult::sentMessage(reply);
    AuthResult::resendAfter(reply);
    AuthResult::retryAfter(reply);
    ReturnScreen::creditNoteOf(reply);

    // The expenses list: the reader, the lines it shows and the desktop table's cells.
    const ExpenseData expenses = ExpenseData::of(reply);
    // Expense amounts must never appear in exponent form, neither the total nor each category
    // share nor any money cell.
    noExponent(common::money(expenses.total), reply);
    // The scale is computed once for the whole category list, and every category total is divided
    // by it.
    const double scale = expenses::totalScale(expenses.categories);
    for (const json::value &c : expenses.categories) {
        const json::object &total = c.as_object();
        expenses::totalKey(total);
        expenses::totalName(total);
        noExponent(common::money(expenses::totalAmount(total) / scale), c);
    }
    for (const json::value &r : expenses.rows) {
        const json::object &e = r.as_object();
        expenses::hasReceipt(e);
        expenses::detailLine(e);
        // A fixed reference date, so the results do not depend on the day the run happens.
        expenses::startDate(e, QDate(2025, 1, 1));
        // The id is passed only when the record has one; otherwise an empty value goes in.
        expenses::receiptFileName(json::at(e, "id") ? e.at("id") : json::value());
        for (const table::Column &col : expenses::listColumns()) {
            const table::Cell cell = col.cell(e);
            // Only money columns are checked for exponents. Every column still builds its cell
            // and, where present, its sort value.
            if (col.kind == table::Kind::Money)
                noExponent(cell.text, r);
            if (col.sortValue)
                col.sortValue(e);
        }
    }

    json::object errors;
    if (const json::object *e = json::objectAt(reply, "errors"))
        errors = *e;
    // Builds the error a 422 reply would raise, with the reply's own message and error map, so the
    // text and per-field lookups meet mutated data.
    const ApiException failure(422, common::str(json::at(reply, "message")), errors, reply);
    failure.full();
    for (const auto &kv : errors)
        failure.field(kv.key());

    // Non-object hits are skipped because the title and line readers take an object.
    for (const json::value &hit : sales::lookupHits(reply)) {
        if (!hit.is_object())
            continue;
        sales::lookupTitle(hit.get_object());
        sales::Line line(hit.get_object());
        line.gross();
        line.discAmount();
        line.net();
        line.units();
        line.stepQty();
        line.productId();
        line.gstRate();
    }
    // Each reply gets a fresh walk budget of 4000 nodes.
    int budget = 4000;
    readValues(reply, QString(), budget);
}

} // namespace

// QtTest runs the private slots in declaration order: initTestCase, then replies, billModel and
// documents. All of them draw from the one Mutator, so each test's inputs depend on the draws of
// the tests before it. cleanup runs after each test function and clears the shared metadata.
class TestFuzz : public QObject {
    Q_OBJECT
    std::vector<Seed> seeds;
    // The fixed seed of every run; VELMORA_FUZZ_SEED picks another for a longer hunt by hand.
    Mutator mut{qEnvironmentVariableIsSet("VELMORA_FUZZ_SEED")
                    ? qEnvironmentVariable("VELMORA_FUZZ_SEED").toULongLong()
                    : 0x5EED2024ULL};

    // The pointers refer into seeds, which is filled only in initTestCase. They stay valid for
    // every test after it.
    std::vector<const Seed *> kind(const char *prefix) const
    {
        std::vector<const Seed *> out;
        for (const Seed &s : seeds)
            if (s.name.startsWith(QLatin1String(prefix)))
                out.push_back(&s);
        return out;
    }
    // The list must not be empty; initTestCase checks every prefix the tests pass here.
    const json::value &any(const std::vector<const Seed *> &list)
    {
        return list[mut.below(list.size())]->value;
    }
    json::object mutatedRecord(const std::vector<const Seed *> &list, int keepPercent = 0)
    {
        const json::value &seed = any(list);
        // keepPercent is the share of rounds that use the seed as it is. The default 0 always
        // mutates, and 70 keeps the seed in 70 of 100 draws.
        return json::record(mut.chance(keepPercent) ? seed : mut.mutated(seed));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Standard paths point at test locations, so anything the builders save stays out of the
        // user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        const QDir dir(QStringLiteral(VELMORA_FUZZ_CORPUS));
        // Sorted by name, so the seeds, and with them every later draw, come in the same order on
        // every machine.
        const QStringList files =
            dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString &f : files) {
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const json::value v = json::parse(file.readAll());
            QVERIFY2(v.is_object(), qPrintable(f));
            seeds.push_back({f, v});
            // Keys are learned from all seeds before any mutation happens, so key() sees the whole
            // corpus from the first round.
            mut.learnKeys(v);
        }
        // The "meta" prefix has no dash and so matches any file name starting with it.
        for (const char *prefix : {"sale-", "report-", "settings-", "lookup-", "meta"})
            QVERIFY2(!kind(prefix).empty(), prefix);
    }
    // A mutated Meta::data from one test must not carry over into the next.
    void cleanup() { Meta::data = {}; }

    // Replies as they come off the wire: decoded, then read by every reader.
    void replies()
    {
        // A quarter of the budget and at most 60000 rounds. Each round takes any seed of any kind,
        // mutates it, wraps it as wire bytes and decodes it whole and in pieces.
        const auto metas = kind("meta");
        Budget budget(0.25, 60000);
        while (budget.more()) {
            // In 5% of rounds the shared metadata changes; 30% of those changes keep a meta seed
            // unmutated.
            if (mut.chance(5))
                Meta::data = mutatedRecord(metas, 30);
            const json::value v = mut.mutated(seeds[mut.below(seeds.size())].value);
            const QByteArray type = mut.contentType();
            const QByteArray wire = mut.wire(v);
            const net::Decoded d = net::decodeReply(type, wire);
            // As it comes off the network, in pieces cut anywhere: the same answer.
            QByteArrayList pieces;
            // Cuts the bytes into pieces of 1 up to all remaining bytes. For 10 bytes, a first
            // draw of 3 leaves 7 for the rest. An empty wire gives no pieces at all.
            for (qsizetype at = 0; at < wire.size();) {
                const qsizetype n = qsizetype(1 + mut.below(size_t(wire.size() - at)));
                pieces << wire.mid(at, n);
                at += n;
            }
            const net::Decoded inPieces = net::decodeReply(type, pieces);
            // Decoding must not depend on how the bytes were split: the same success flag,
            // emptiness and value.
            QCOMPARE(inPieces.ok, d.ok);
            QCOMPARE(inPieces.empty, d.empty);
            QVERIFY(inPieces.value == d.value);
            // Both the decoded value and the undamaged mutated value are read, so the readers
            // still see the mutations when wire damage makes decoding fail.
            readReply(d.value);
            readReply(v);
        }
        qInfo("%d replies", budget.rounds());
        // Checked once after all rounds. The message shows the first exponent met and its source
        // value.
        QVERIFY2(g_exponents == 0, qPrintable(g_firstExponent));
    }

    // The counter's bill from mutated lookup hits and typed texts.
    void billModel()
    {
        // 15% of the budget and at most 60000 bills. Each bill is built from mutated lookup hits,
        // then its typed fields are overwritten with random texts.
        const auto lookups = kind("lookup-");
        Budget budget(0.15, 60000);
        while (budget.more()) {
            sales::Bill bill;
            const json::array hits = sales::lookupHits(mut.mutated(any(lookups)));
            for (const json::value &hit : hits) {
                // At most 12 lines per bill; later hits are ignored.
                if (!hit.is_object() || bill.lines.size() >= 12)
                    continue;
                const json::object &h = hit.get_object();
                // A phone already on the bill is not added again.
                if (bill.duplicatePhone(h) >= 0)
                    continue;
                // A mergeable hit bumps the existing quantity instead, held to 1..1000. "999"
                // becomes 1000, "1000" wraps to 1, and unreadable text becomes 1.
                if (const int at = bill.mergeTarget(h); at >= 0) {
                    bill.lines[at].quantity = QString::number(
                        sales::readInt(bill.lines[at].quantity).value_or(0) % 1000 + 1);
                    continue;
                }
                bill.lines.append(sales::Line(h));
            }
            // Each typed field of a line is replaced in 30% of bills, independently.
            for (sales::Line &line : bill.lines) {
                if (mut.chance(30))
                    line.rate = mut.text();
                if (mut.chance(30))
                    line.discount = mut.text();
                if (mut.chance(30))
                    line.quantity = mut.text();
                line.percent = mut.chance(30);
            }
            if (mut.chance(50))
                bill.billDiscount = mut.text();
            bill.billPercent = mut.chance(30);
            bill.taxInclusive = mut.chance(50);
            bill.exchangeOn = mut.chance(30);
            bill.exchangeValue = mut.text();
            // One to three payments, each made of three random texts.
            bill.pays.clear();
            for (size_t k = 1 + mut.below(3); k > 0; --k)
                bill.pays.append(sales::Pay{mut.text(), mut.text(), mut.text()});
            bill.customerName = mut.text();
            bill.customerMobile = mut.text();

            // The results are ignored; every total and check must only survive the inputs.
            bill.subtotal();
            bill.billDiscAmount();
            bill.billShares();
            bill.extraTax();
            bill.exchange();
            bill.payable();
            bill.paidTotal();
            bill.itemDiscounts();
            bill.balanceDue();
            bill.itemCount();
            bill.amountErrors();
            QList<int> rows;
            // The request is built with row tracking, then again without it after payFull, so both
            // the typed and the filled-in payments are serialized.
            json::serialize(bill.request(&rows));
            bill.payFull();
            json::serialize(bill.request());
            // Compares the ids of the first two lines, which may be absent or of mixed types after
            // mutation.
            if (bill.lines.size() >= 2)
                sales::sameId(bill.lines[0].productId(), bill.lines[1].productId());
        }
        qInfo("%d bills", budget.rounds());
    }

    // Mutated bills and reports through the document builders.
    void documents()
    {
        const auto sales = kind("sale-");
        const auto reports = kind("report-");
        const auto settings = kind("settings-");
        const auto metas = kind("meta");
        // The largest share of the time but at most 3000 rounds, since each round builds a whole
        // document.
        Budget budget(0.6, 3000);
        int refused = 0;
        while (budget.more()) {
            // Metadata is mutated in 30% of rounds and shop settings in 60%.
            Meta::data = mutatedRecord(metas, 70);
            const json::object shop = mutatedRecord(settings, 40);
            try {
                // Full invoice, thermal receipt and report are chosen equally often.
                switch (mut.below(3)) {
                case 0:
                    testing::await(InvoicePdf::build(mutatedRecord(sales), shop));
                    break;
                case 1:
                    testing::await(InvoicePdf::buildThermal(mutatedRecord(sales), shop));
                    break;
                default: {
                    // A null start date in 10% of rounds. The end is from 5 days before to 34 days
                    // after the start, so some ranges run backwards.
                    const QDate from = mut.chance(10) ? QDate() : QDate(2024, 11, 1);
                    const QDate to = from.addDays(qint64(mut.below(40)) - 5);
                    ReportPdf::render(mutatedRecord(reports), from, to, shop, mut.text());
                    break;
                }
                }
            } catch (const doc::DocumentError &) {
                ++refused; // a documented refusal: a list that is not a list
            }
        }
        qInfo("%d documents, %d refused", budget.rounds(), refused);
    }
};

QTEST_MAIN(TestFuzz)
#include "tst_fuzz.moc"
