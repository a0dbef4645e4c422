/*
 * Turns a bill and the shop settings into PDF bytes for the A4 invoice or the thermal roll, then
 * shares or saves them. build and buildThermal first complete the settings (from the server, then
 * the device) and the customer (from the flat bill fields, then a server lookup), fetch the logo,
 * and then lay out the document. The server settings and the logos are kept in statics for the
 * signed-in shop only: _watchShop connects to Shop's signals once, and _dropCaches empties both
 * caches and bumps g_generation, so an answer begun under an earlier shop is not stored. within()
 * bounds every server call, and a failure there only leaves a value empty. The file also keeps the
 * payment details saved on the device and writes amounts in Indian words.
 */
#include "invoice/invoice_pdf.h"

#include "base/async.h"
#include "base/format.h"
#include "doc/box.h"
#include "doc/build.h"
#include "doc/document.h"
#include "doc/faces.h"
#include "doc/files.h"
#include "doc/row.h"
#include "doc/services.h"
#include "doc/text.h"
#include "invoice/invoice_values.h"
#include "invoice/multi_page.h"
#include "invoice/one_page.h"
#include "invoice/thermal.h"
#include "session/shop.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <QTimer>
#include <cmath>
#include <stdexcept>

using namespace std::chrono_literals;

// within() uses this limit for each completion request. The logo fetch gets it twice: as the
// request's own limit and as the wait.
std::chrono::milliseconds InvoicePdf::_limit = 8s;
QStringList InvoicePdf::_fontFiles = {QStringLiteral(":/assets/fonts/NotoSans-Regular.ttf"),
                                      QStringLiteral(":/assets/fonts/NotoSans-Bold.ttf")};
std::optional<json::object> InvoicePdf::_serverSettings;
QString InvoicePdf::_serverSettingsShop;
QHash<QString, QImage> InvoicePdf::_logoCache;

namespace {

// Bumped whenever the caches are dropped, so that an answer that arrives for the shop signed
// in before is not cached for the next one.
quint64 g_generation = 0;

// These three payment fields are the ones kept on the device. kPaymentShop stores the label of the
// shop they were saved for.
const char *const kPaymentKeys[] = {"upi_id", "bank_details", "invoice_terms"};
const char *const kPaymentShop = "shop_payment_shop";

// The value of the task, or nullopt when it fails or takes longer than the limit. A late
// answer is dropped; its request ends on its own time limit.
template <typename T>
QCoro::Task<std::optional<T>> within(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    // The task runs in a detached coroutine that completes done with its value, or with nullopt if
    // it throws. The single-shot timer completes done with nullopt once the limit passes.
    async::Completion<std::optional<T>> done;
    [](QCoro::Task<T> t, async::Completion<std::optional<T>> d) -> QCoro::Task<void> {
        try {
            d.complete(co_await std::move(t));
        } catch (...) {
            d.complete(std::nullopt);
        }
    }(std::move(task), done);
    // The timer has no parent, so this coroutine frees it once the wait is over.
    auto *timer = new QTimer();
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [done] {
        // Resumed from the event loop, not from inside the timer's own signal.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done] { done.complete(std::nullopt); },
            Qt::QueuedConnection);
    });
    timer->start(limit);
    std::optional<T> result = co_await done;
    // The timer is stopped, so a wait that ended early posts no further completion from it.
    timer->stop();
    timer->deleteLater();
    co_return result;
}

bool empty(const json::object &map, std::string_view key)
{
    return common::str(map, key).isEmpty();
}

QByteArray renderA4(const InvoiceValues &v)
{
    doc::Document d(v.faces);
    // The PDF's title is the invoice number and its author is the shop name.
    d.setTitle(common::str(v.bill, "invoice_no"));
    d.setAuthor(v.shopName);
    if (v.items.size() <= 14) {
        // Lines that do not fit the item area as usually spaced are set closer (fourteen phones
        // with their IMEIs); only lines that fit even so stay on the one page, rather than be
        // cut off at the bottom of the frame: the others go to the flowing layout.
        const doc::PageSetup page = invoice::onePage::setup();
        // Usual spacing is tried first, and Close only when Usual overflows. The first one whose
        // height fits (with 1e-6 of slack for rounding) becomes a single page on the one-page
        // background. For example, ten short lines fit at Usual, fourteen lines with IMEIs may
        // need Close, and if even Close is too tall the bill falls through to the flowing layout.
        for (const auto spacing :
             {invoice::onePage::Spacing::Usual, invoice::onePage::Spacing::Close}) {
            doc::Ptr content = invoice::onePage::content(v, spacing);
            if (content->height(d.context(), page.content().width()) <=
                page.content().height() + 1e-6) {
                d.setBackground(invoice::onePage::background(v));
                return d.single(page, content);
            }
        }
    }
    // Nothing is cut off a bill: a box taller than a page fails the build with its reason.
    d.setBackground(invoice::multiPage::background(v));
    // The flowing blocks are measured in this document's context, so the flow lays them out with
    // the same measurements.
    return d.flow(invoice::multiPage::setup(), InvoicePdf::multiPageBody(v, d.context()),
                  doc::Document::Overflow::Fail);
}

} // namespace

// ---- Caches for the signed-in shop ----

QString InvoicePdf::_shopKey(const json::object &shop)
{
    // The id comes first and the mobile number is the fallback. The prefixes keep an id and a
    // mobile with the same text apart. A record with neither gives an empty key, which matches any
    // other record with neither.
    if (const QString id = common::str(shop, "id"); !id.isEmpty())
        return QStringLiteral("id:") + id;
    if (const QString mobile = common::str(shop, "mobile"); !mobile.isEmpty())
        return QStringLiteral("mobile:") + mobile;
    return {};
}

void InvoicePdf::_dropCaches()
{
    _serverSettings.reset();
    _logoCache.clear();
    // The current shop's key is recorded with each drop, so _watchShop can later tell whether the
    // shop changed since.
    _serverSettingsShop = _shopKey(Shop::data);
    ++g_generation;
}

void InvoicePdf::_watchShop()
{
    // The signal connections are made once for the whole run, while the key check below runs on
    // every call. On changed, the caches are dropped only when the key differs; on cleared, they
    // are always dropped.
    static bool watching = false;
    if (!watching) {
        watching = true;
        QObject::connect(Shop::notifier(), &Shop::changed, Shop::notifier(), [] {
            if (_shopKey(Shop::data) != _serverSettingsShop)
                _dropCaches();
        });
        QObject::connect(Shop::notifier(), &Shop::cleared, Shop::notifier(), [] { _dropCaches(); });
    }
    // Also catches a change that happened before anything was watching.
    if (_shopKey(Shop::data) != _serverSettingsShop)
        _dropCaches();
}

void InvoicePdf::_putLogo(const QString &url, const QImage &image)
{
    // _watchShop runs first, so a stale cache is dropped before the new entry goes in rather than
    // after it.
    _watchShop();
    _logoCache.insert(url, image);
}

// ---- Completing the inputs ----

QCoro::Task<json::object> InvoicePdf::_withSettings(json::object settings)
{
    // When all three payment fields are already set, the settings come back untouched with no
    // server call, even if logo_url, gstin or email are empty.
    if (!empty(settings, "upi_id") && !empty(settings, "bank_details") &&
        !empty(settings, "invoice_terms"))
        co_return settings;

    _watchShop();
    // The server is asked at most once per shop, and a cached answer (even an empty object) is
    // reused. A failed, timed-out or non-object answer leaves the cache empty, so a later bill
    // asks again.
    if (!_serverSettings) {
        const quint64 generation = g_generation;
        std::optional<json::value> answer;
        if (doc::Source *source = doc::source())
            answer = co_await within(source->settings(), _limit);
        // If the generation changed during the wait, another shop signed in meanwhile. The answer
        // is then neither cached nor used for this bill.
        if (answer && generation == g_generation) {
            const json::value &taken = json::unwrap(*answer);
            if (taken.is_object())
                _serverSettings = taken.get_object();
        }
    }
    const json::object server = _serverSettings ? *_serverSettings : json::object{};
    const json::object local = localPayment();

    // Each field takes the caller's non-empty value first, then the server's, then the device's
    // (for the three payment keys only). For example, an empty upi_id that the server also lacks
    // takes the upi_id saved on this device.
    json::object out = settings;
    for (const char *key :
         {"bank_details", "upi_id", "invoice_terms", "logo_url", "gstin", "email"}) {
        if (empty(settings, key) && !empty(server, key))
            out[key] = *json::at(server, key);
    }
    for (const char *key : kPaymentKeys) {
        if (empty(out, key) && !empty(local, key))
            out[key] = *json::at(local, key);
    }
    co_return out;
}

QCoro::Task<json::object> InvoicePdf::_withCustomer(json::object bill)
{
    json::object customer;
    if (const json::object *c = json::objectAt(bill, "customer"))
        customer = *c;
    // The flat customer_address, customer_gstin and customer_state_code fields on the bill fill
    // gaps in the nested customer.
    for (const char *key : {"address", "gstin", "state_code"}) {
        const std::string flat = std::string("customer_") + key;
        if (empty(customer, key) && !empty(bill, flat))
            customer[key] = *json::at(bill, flat);
    }
    // The customer's own id wins over the bill's customer_id.
    const json::value *id = json::first(customer, {"id"});
    if (!id)
        id = json::first(bill, {"customer_id"});
    const json::value idValue = id ? *id : json::value();

    doc::Source *source = doc::source();
    // The server is asked only when the address is still missing and an id is known. Its answer
    // fills only fields that are still empty, so values already on the bill are kept. A failure or
    // timeout leaves the customer as it was.
    if (source && empty(customer, "address") && !common::str(idValue).isEmpty()) {
        const std::optional<json::value> answer =
            co_await within(source->customer(idValue), _limit);
        if (answer) {
            const json::value &taken = json::unwrap(*answer);
            if (taken.is_object()) {
                const json::object &found = taken.get_object();
                for (const char *key :
                     {"name", "mobile", "address", "gstin", "state_code", "email"}) {
                    if (empty(customer, key) && !empty(found, key))
                        customer[key] = *json::at(found, key);
                }
            }
        }
    }
    // With nothing found, the bill comes back as given instead of with an empty customer object.
    if (customer.empty())
        co_return bill;
    json::object out = bill;
    out["customer"] = std::move(customer);
    co_return out;
}

// ---- Logo ----

std::optional<QByteArray> InvoicePdf::_svgToPng(const QString &svg)
{
    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid())
        return std::nullopt;
    // The SVG is drawn so that its longer side is 400 pixels, keeping its shape, and a missing
    // default size counts as 300. For example, 100×50 scales by 4 to 400×200, and no size at all
    // gives 400×400.
    const QSize size = renderer.defaultSize();
    const double w = size.width() > 0 ? size.width() : 300;
    const double h = size.height() > 0 ? size.height() : 300;
    const double scale = 400.0 / std::max(w, h);
    const QSize pixels(int(std::round(w * scale)), int(std::round(h * scale)));
    // A very thin drawing can round one side to 0 pixels, for example 1000×1 gives 400×0, and then
    // no image is made.
    if (pixels.isEmpty())
        return std::nullopt;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled transparent first and areas the SVG
    // leaves clear stay clear.
    image.fill(Qt::transparent);
    {
        // The painter is scoped so that it ends before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

QCoro::Task<QImage> InvoicePdf::_logo(json::object settings)
{
    _watchShop();
    const QString url = common::str(settings, "logo_url");
    if (url.isEmpty())
        co_return QImage();
    // A cached null image (an SVG that could not be drawn) is returned as well, so that URL is not
    // fetched again for this shop.
    if (auto it = _logoCache.constFind(url); it != _logoCache.constEnd())
        co_return *it;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    // Only web addresses: a stored "file:" or other address must not read local files.
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return QImage();

    doc::Source *source = doc::source();
    if (!source)
        co_return QImage();
    const quint64 generation = g_generation;
    const std::optional<doc::WebReply> reply =
        co_await within(source->fetch(address, _limit), _limit);
    // A failed fetch, a status other than 200 or an empty body gives no image and no cache entry,
    // so the next document tries again.
    if (!reply || reply->status != 200 || reply->body.isEmpty())
        co_return QImage();
    const QByteArray &body = reply->body;

    const QByteArray &type = reply->contentType;
    // The logo counts as SVG by its content type, by its path before any query string, or by its
    // first 200 bytes, all lower-cased. For example, logo.SVG?v=2 counts by its path.
    const QString path = url.toLower().section(u'?', 0, 0);
    const QByteArray head = body.left(200).toLower();
    const bool svg = type.contains("svg") || path.endsWith(QLatin1String(".svg")) ||
                     head.contains("<svg") || head.contains("<?xml");
    QImage image;
    if (!svg) {
        image = QImage::fromData(body);
        if (image.isNull())
            co_return QImage(); // not an image: no cache entry, the next document tries again
    } else {
        QString charset;
        // The content type's charset parameter, with quotes removed, picks the decoder. No charset
        // or an unknown one falls back to UTF-8.
        for (const QByteArray &part : type.split(';')) {
            const QByteArray p = part.trimmed();
            if (p.toLower().startsWith("charset="))
                charset = QString::fromLatin1(p.mid(8)).remove(u'"');
        }
        QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringDecoder::Utf8);
        const QString text = decoder(body);
        if (const auto png = _svgToPng(text))
            image = QImage::fromData(*png, "PNG");
    }
    // The image is cached only if no shop change happened during the fetch, but it is still
    // returned for this document either way.
    if (generation == g_generation)
        _logoCache.insert(url, image);
    co_return image;
}

std::optional<doc::Faces> InvoicePdf::_fonts()
{
    return doc::facePair(_fontFiles);
}

doc::Faces InvoicePdf::_documentFaces()
{
    if (const std::optional<doc::Faces> fonts = _fonts())
        return *fonts;
    return doc::helvetica();
}

// ---- Building ----

QCoro::Task<QByteArray> InvoicePdf::build(json::object bill, json::object settings)
{
    // The settings are completed before the logo is fetched, since the logo URL may come from the
    // server's settings. The values are read with a null logo and then given the fetched one.
    const json::object s = co_await _withSettings(std::move(settings));
    const json::object b = co_await _withCustomer(std::move(bill));
    const std::optional<doc::Faces> fonts = _fonts();
    InvoiceValues values = InvoiceValues::read(b, s, QImage(), fonts);
    values.logo = co_await _logo(s);
    co_return renderA4(values);
}

QCoro::Task<QByteArray> InvoicePdf::buildThermal(json::object bill, json::object settings)
{
    const json::object s = co_await _withSettings(std::move(settings));
    const json::object b = co_await _withCustomer(std::move(bill));
    const std::optional<doc::Faces> fonts = _fonts();
    // Only a value that is present but not an array fails. A missing items or payments list passes
    // on to the roll content.
    for (const char *key : {"items", "payments"}) {
        const json::value *v = json::first(b, {key});
        if (v && !v->is_array())
            throw doc::DocumentError(QStringLiteral("The bill's %1 is not a list.")
                                         .arg(QLatin1String(key))
                                         .toStdString());
    }
    const QImage logo = co_await _logo(s);
    // Without the Noto faces the roll uses _documentFaces(), and fonts.has_value() tells the
    // content not to use the rupee sign.
    doc::Document d(fonts ? *fonts : _documentFaces());
    const double m = invoice::thermal::margin;
    co_return d.roll(doc::rollWidth, QMarginsF(m, m, m, m),
                     thermalPageBody(b, s, logo, fonts.has_value()));
}

std::vector<doc::Ptr> InvoicePdf::multiPageBody(const InvoiceValues &values,
                                                const doc::Context &ctx)
{
    return invoice::multiPage::body(values, ctx);
}

doc::Ptr InvoicePdf::thermalPageBody(const json::object &bill, const json::object &settings,
                                     const QImage &logo, bool rupeeSign)
{
    return invoice::thermal::content(bill, settings, logo, rupeeSign);
}

doc::Ptr InvoicePdf::_sumLine(const QString &label, const QString &value, bool bold,
                              const doc::Style &base)
{
    const doc::Style s = base.withBold(bold);
    // The label takes the spare width and the value its natural width, right-aligned, with 6
    // between them and 1.2 above and below.
    return doc::pad(doc::row({doc::Row::flex(doc::text(label, s)),
                              doc::Row::natural(doc::text(value, s, Qt::AlignRight))},
                             doc::Row::Cross::Top, 6),
                    0, 1.2, 0, 1.2);
}

// ---- Files ----

QString InvoicePdf::fileName(const json::object &bill, bool thermal)
{
    // For example, invoice_no INV-7 on the roll gives INV-7_thermal.pdf, and no number gives
    // invoice.pdf. The callers here pass the result through safeFileName.
    QString name = common::str(bill, "invoice_no");
    if (name.isEmpty())
        name = QStringLiteral("invoice");
    if (thermal)
        name += QStringLiteral("_thermal");
    return name + QStringLiteral(".pdf");
}

QString InvoicePdf::safeFileName(const QString &name)
{
    return doc::files::safeName(name);
}

QString InvoicePdf::saveFolder(bool *isDownloads)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // isDownloads records whether Downloads was found, before the fallback replaces the empty
    // folder.
    if (isDownloads)
        *isDownloads = !folder.isEmpty();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QCoro::Task<void> InvoicePdf::share(json::object bill, json::object settings, bool thermal,
                                    QObject *context)
{
    // The name is taken before the bill is moved into the build.
    const QString name = fileName(bill, thermal);
    QByteArray bytes;
    // (co_await inside a conditional expression is miscompiled by some compilers.)
    if (thermal)
        bytes = co_await buildThermal(std::move(bill), std::move(settings));
    else
        bytes = co_await build(std::move(bill), std::move(settings));
    doc::Sharer *sharer = doc::sharer();
    if (!sharer)
        throw std::runtime_error("Sharing is not available.");
    co_await sharer->share(bytes, safeFileName(name), context);
}

QCoro::Task<QString> InvoicePdf::saveToDownloads(json::object bill, json::object settings,
                                                 bool thermal)
{
    // The name is taken before the bill is moved into the build, and made safe for file systems.
    const QString name = safeFileName(fileName(bill, thermal));
    QByteArray bytes;
    if (thermal)
        bytes = co_await buildThermal(std::move(bill), std::move(settings));
    else
        bytes = co_await build(std::move(bill), std::move(settings));
    const QString folder = saveFolder();
    if (folder.isEmpty())
        throw std::runtime_error("No Downloads or documents folder was found.");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The folder could not be created.");
    const QString path = QDir::toNativeSeparators(folder) + QDir::separator() + name;
    doc::files::write(path, bytes);
    co_return path;
}

// ---- Payment details kept on this device ----

namespace {

// The label of the device copy: the signed-in shop's id, the same whichever record (the
// sign-in's, the settings) is held now; the record's own key only while no id is known.
QString paymentLabel()
{
    if (const QString id = Shop::id(); !id.isEmpty())
        return QStringLiteral("id:") + id;
    return InvoicePdf::_shopKey(Shop::data);
}

} // namespace

json::object InvoicePdf::localPayment()
{
    QSettings store;
    // Values saved for another shop are not this shop's payment details.
    const bool mine = store.value(QLatin1String(kPaymentShop)).toString() == paymentLabel();
    json::object out;
    for (const char *key : kPaymentKeys) {
        const QString value =
            mine ? store.value(QStringLiteral("shop_") + QLatin1String(key)).toString() : QString();
        out[key] = json::js(value);
    }
    return out;
}

void InvoicePdf::saveLocalPayment(const json::object &values)
{
    QSettings store;
    // All three keys are written, empty ones as empty strings, and then the shop label, so the
    // stored values always belong to one shop.
    for (const char *key : kPaymentKeys)
        store.setValue(QStringLiteral("shop_") + QLatin1String(key), common::str(values, key));
    store.setValue(QLatin1String(kPaymentShop), paymentLabel());
    store.sync();
}

// ---- Amounts in words ----

namespace {

const char *const kUnits[20] = {"",        "One",     "Two",       "Three",    "Four",
                                "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char *const kTens[10] = {"",      "",      "Twenty",  "Thirty", "Forty",
                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// The words of whole rupees written as decimal digits, of any length: everything above the
// last seven digits is a number of crores, written the same way.
QString words(const QString &digits)
{
    // Leading zeros are skipped, and all zeros reads Zero. The last seven digits split into lakhs,
    // thousands and the rest, and any digits before them are read recursively as a count of
    // crores. For example, 123456789 gives crores 12 and 3456789 below: Twelve Crore Thirty Four
    // Lakh Fifty Six Thousand Seven Hundred Eighty Nine.
    qsizetype start = 0;
    while (start < digits.size() && digits.at(start) == u'0')
        ++start;
    const QString n = digits.mid(start);
    if (n.isEmpty())
        return QStringLiteral("Zero");
    const qsizetype split = std::max<qsizetype>(0, n.size() - 7);
    const QString crores = n.left(split);
    const int below = n.mid(split).toInt(); // at most 9,999,999
    const int lakhs = below / 100000;
    const int thousands = below % 100000 / 1000;
    const int rest = below % 1000;
    QStringList parts;
    if (!crores.isEmpty())
        parts << words(crores) + QStringLiteral(" Crore");
    if (lakhs > 0)
        parts << InvoicePdf::_two(lakhs) + QStringLiteral(" Lakh");
    if (thousands > 0)
        parts << InvoicePdf::_two(thousands) + QStringLiteral(" Thousand");
    if (rest > 0)
        parts << InvoicePdf::_three(rest);
    return parts.join(u' ');
}

} // namespace

QString InvoicePdf::_two(int n)
{
    // A value out of range gives an empty string. Below twenty the table is used; otherwise the
    // tens word is followed by the unit when it is not zero, so 40 gives Forty and 47 gives Forty
    // Seven.
    if (n < 0 || n > 99)
        return {};
    if (n < 20)
        return QString::fromLatin1(kUnits[n]);
    QString out = QString::fromLatin1(kTens[n / 10]);
    if (n % 10 >= 1)
        out += u' ' + QString::fromLatin1(kUnits[n % 10]);
    return out;
}

QString InvoicePdf::_three(int n)
{
    if (n < 0 || n > 999)
        return {};
    if (n < 100)
        return _two(n);
    // For example, 305 gives Three Hundred Five and 300 gives Three Hundred.
    QString out = QString::fromLatin1(kUnits[n / 100]) + QStringLiteral(" Hundred");
    if (n % 100 >= 1)
        out += u' ' + _two(n % 100);
    return out;
}

QString InvoicePdf::_inWords(double amount)
{
    // The sign is dropped, and a non-finite amount reads as zero.
    double a = std::fabs(amount);
    if (!std::isfinite(a))
        a = 0;
    // One rounding to whole paise, the same as the printed figure: rupees and paise both come
    // from that number, so 2.675 reads "Two and Sixty Eight Paise" beside 2.68.
    const std::optional<qint64> paise = common::paiseOf(a);
    if (!paise) // no paise are left to round at this size
        return words(common::wholeText(std::round(a)));
    // For example, 1234.5 is 123450 paise, read as One Thousand Two Hundred Thirty Four and Fifty
    // Paise.
    QString out = words(QString::number(*paise / 100));
    if (const int p = int(*paise % 100); p >= 1)
        out += QStringLiteral(" and ") + _two(p) + QStringLiteral(" Paise");
    return out;
}
