// velmora-pdf: renders the program's documents from JSON files, with no server (the usage text
// below says how). It links only the documents layer: no widgets, no network.

#include "base/format.h"
#include "base/json.h"
#include "doc/files.h"
#include "invoice/invoice_pdf.h"
#include "report/report_pdf.h"
#include "session/meta.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace {

// The one exception fail throws. main catches it as std::exception, together with any other
// standard exception, and prints it the same way.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Printed as is for --help or -h, which main checks before anything else.
const char usage[] = R"(usage:
  velmora-pdf invoice --bill BILL.json --shop SHOP.json [--thermal] [--logo IMAGE]
                      [--meta META.json] -o OUT.pdf
  velmora-pdf report --data REPORT.json --shop SHOP.json --title TITLE
                     --from YYYY-MM-DD --to YYYY-MM-DD [--meta META.json] -o OUT.pdf
  velmora-pdf --help

Renders a bill or a report as PDF from JSON files, without a server.

commands:
  invoice          the A4 invoice (one page, or flowing pages for a long bill)
  report           a report as flowing A4 pages

options:
  --bill FILE      the bill: a sale record as the server sends it (invoice)
  --shop FILE      the shop's settings: name, address, GSTIN, upi_id, bank_details,
                   invoice_terms (both commands)
  --thermal        the 80 mm thermal receipt instead of the A4 invoice (invoice)
  --logo IMAGE     a PNG, JPEG or SVG file as the shop's logo (invoice)
  --data FILE      the report's answer: summary, payment_modes, rows (report)
  --title TITLE    the report's title, as "Sales Register" (report)
  --from DATE      the first day of the report's period, YYYY-MM-DD (report)
  --to DATE        the last day of the report's period, YYYY-MM-DD (report)
  --meta FILE      a /meta answer: state names and payment modes (both commands)
  -o FILE          where the PDF is written (both commands)
  -h, --help       this text

A shop that carries upi_id, bank_details and invoice_terms, on a bill whose customer has an
address, is rendered as it is; nothing is fetched. A document that cannot be made (a bill whose
terms or bank details are taller than a page, input that is not what it should be) ends with
status 1 and its reason on the error output, and no file is written.
)";

[[noreturn]] void fail(const QString &reason)
{
    // toStdString gives UTF-8, which main decodes again with fromUtf8 when it prints the reason.
    throw Failure(reason.toStdString());
}

// Deeper than any record the server sends; a file nested deeper is refused, not parsed.
constexpr std::size_t kMaxDepth = 64;

// Line and column (from 1) of a byte offset.
QString where(const QByteArray &bytes, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    const qsizetype line = bytes.left(offset).count('\n') + 1;
    const qsizetype start = bytes.lastIndexOf('\n', offset - 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(offset - start + 1);
}

// The offset of the first byte that does not belong to well-formed UTF-8, or -1.
qsizetype badUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        // Bytes below 0x80 are ASCII and stand alone; any other lead byte fixes the sequence
        // length and the least code point it may encode.
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned least = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            least = 0x10000;
        } else {
            // A continuation byte 10xxxxxx in lead position, or a lead byte 11111xxx, starts no
            // valid sequence.
            return i;
        }
        // A sequence cut short by the end of the data is reported at its lead byte.
        if (i + len > n)
            return i;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. Each continuation byte then adds six bits.
        unsigned code = c & (0xFFu >> (len + 1));
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            code = code << 6 | (p[i + k] & 0x3F);
        }
        // Rejects overlong forms, code points above 0x10FFFF and the UTF-16 surrogate range. For
        // example, C0 80 decodes to 0, below its least of 0x80.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

// Reads a JSON object into `out`; else says why the bytes are none, in words a person can act
// on, naming the place.
QString jsonProblem(const QByteArray &bytes, json::object &out)
{
    // Whitespace alone counts as empty; it is checked first so it gets its own message rather than
    // a parse error.
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("is empty");
    if (const qsizetype at = badUtf8(bytes); at >= 0)
        return QStringLiteral("is not UTF-8 text (byte %1 at %2)")
            .arg(quint8(bytes.at(at)), 2, 16, QLatin1Char('0'))
            .arg(where(bytes, at));
    boost::json::parse_options options;
    options.max_depth = kMaxDepth;
    // The depth limit makes the parser stop with too_deep instead of descending further.
    boost::json::stream_parser parser({}, options);
    boost::system::error_code ec;
    // write returns how many bytes it consumed; on an error that count is taken as the place of
    // the problem.
    const std::size_t used = parser.write(bytes.constData(), std::size_t(bytes.size()), ec);
    const bool whole = !ec;
    // finish runs only when write took every byte without error, and it fails with incomplete if
    // the value has not ended.
    if (whole)
        parser.finish(ec);
    if (!ec) {
        json::value v = parser.release();
        if (v.is_object()) {
            out = std::move(v.get_object());
            return {};
        }
        // A top-level value that parsed but is not an object is named by its kind.
        const char *kind = v.is_array()    ? "a list"
                           : v.is_string() ? "a text"
                           : v.is_null()   ? "null"
                           : v.is_bool()   ? "true or false"
                                           : "a number";
        return QStringLiteral("holds %1, not a JSON object").arg(QLatin1String(kind));
    }
    const qsizetype at = qsizetype(used);
    if (ec == boost::json::error::extra_data)
        return QStringLiteral("has more after its JSON ends (at %1)").arg(where(bytes, at));
    // If write succeeded but finish failed, the data ended too soon, so the place given is the end
    // of the bytes.
    if (ec == boost::json::error::incomplete || whole)
        return QStringLiteral("ends before its JSON is complete (truncated at %1)")
            .arg(where(bytes, bytes.size()));
    if (ec == boost::json::error::too_deep)
        return QStringLiteral("nests deeper than %1 levels (at %2)")
            .arg(kMaxDepth)
            .arg(where(bytes, at));
    // Nine bytes is the length of "-infinity". The longer spellings come before "inf" and "-inf"
    // in the list, so "Infinity" matches whole and its eight original bytes are quoted.
    const QByteArray rest = bytes.mid(at, 9).toLower();
    for (const char *word : {"nan", "infinity", "-infinity", "inf", "-inf"})
        if (rest.startsWith(word))
            return QStringLiteral("holds %1 at %2, which JSON cannot hold (numbers must be "
                                  "finite)")
                .arg(QString::fromLatin1(bytes.mid(at, qstrlen(word))), where(bytes, at));
    // Any other error falls back to the parser's own message at the stopping point.
    return QStringLiteral("is not valid JSON: %1 at %2")
        .arg(QString::fromStdString(ec.message()), where(bytes, at));
}

json::object readObject(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened and one that does not hold a JSON object both end through fail,
    // with the path leading the message.
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    json::object object;
    if (const QString problem = jsonProblem(file.readAll(), object); !problem.isEmpty())
        fail(path + u' ' + problem);
    return object;
}

QDate readDate(const QString &text, const char *option)
{
    // The format is strict: another layout, or a day that does not exist in its month, gives an
    // invalid date and fails with the option's name.
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        fail(QStringLiteral("%1 needs a date as YYYY-MM-DD, not \"%2\"")
                 .arg(QLatin1String(option), text));
    return d;
}

QImage readLogo(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QImage image;
    // SVG is chosen by the extension, in any letter case, and turned into PNG bytes first; other
    // files are recognised by QImage from their content. If either route gives no image, the file
    // is refused.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        if (const auto png = InvoicePdf::_svgToPng(QString::fromUtf8(bytes)))
            image = QImage::fromData(*png, "PNG");
    } else {
        image = QImage::fromData(bytes);
    }
    if (image.isNull())
        fail(QStringLiteral("%1 is not an image").arg(path));
    return image;
}

struct Options {
    QString command;
    QHash<QString, QString> values;
    bool thermal = false;

    QString need(const char *name) const
    {
        // A missing option and one given an empty value fail alike.
        const QString v = values.value(QLatin1String(name));
        if (v.isEmpty())
            fail(QStringLiteral("%1 is required").arg(QLatin1String(name)));
        return v;
    }
};

Options parse(const QStringList &args)
{
    // args[0] is the program, so at least a command must follow it.
    if (args.size() < 2)
        fail(QStringLiteral("usage: velmora-pdf invoice|report [options] -o OUT.pdf "
                            "(--help tells more)"));
    Options o;
    o.command = args.at(1);
    if (o.command != QLatin1String("invoice") && o.command != QLatin1String("report"))
        fail(QStringLiteral("unknown command \"%1\" (invoice or report)").arg(o.command));
    // Each of these takes the next argument as its value, whatever it looks like; if one is given
    // twice, the later value replaces the earlier.
    static const QStringList withValue = {"--bill", "--shop", "--data", "--title", "--from",
                                          "--to",   "--logo", "--meta", "-o"};
    for (int i = 2; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--thermal")) {
            o.thermal = true;
        } else if (withValue.contains(a)) {
            // Catches an option at the very end with no value after it.
            if (i + 1 >= args.size())
                fail(QStringLiteral("%1 needs a value").arg(a));
            o.values.insert(a, args.at(++i));
        } else {
            fail(QStringLiteral("unknown option \"%1\"").arg(a));
        }
    }
    return o;
}

QCoro::Task<QByteArray> render(const Options &o)
{
    // --meta is optional and is stored in Meta::data before the shop, bill or report is read.
    if (o.values.contains(QStringLiteral("--meta")))
        Meta::data = readObject(o.values.value(QStringLiteral("--meta")));
    // --shop is needed by both commands and is read before the command's own files, so its absence
    // is reported first.
    const json::object shop = readObject(o.need("--shop"));
    if (o.command == QLatin1String("invoice")) {
        const json::object bill = readObject(o.need("--bill"));
        if (o.values.contains(QStringLiteral("--logo"))) {
            const QImage logo = readLogo(o.values.value(QStringLiteral("--logo")));
            // If the shop has no logo_url, a placeholder on the reserved .invalid domain is put
            // into a copy of the shop, and the logo is stored under that url with _putLogo before
            // the build is awaited.
            QString url = common::str(shop, "logo_url");
            json::object withLogo = shop;
            if (url.isEmpty()) {
                url = QStringLiteral("https://logo.invalid/velmora-pdf");
                withLogo["logo_url"] = json::js(url);
            }
            InvoicePdf::_putLogo(url, logo);
            if (o.thermal)
                co_return co_await InvoicePdf::buildThermal(bill, withLogo);
            co_return co_await InvoicePdf::build(bill, withLogo);
        }
        if (o.thermal)
            co_return co_await InvoicePdf::buildThermal(bill, shop);
        co_return co_await InvoicePdf::build(bill, shop);
    }
    // Files and options are read in this order, so the first missing or bad one is the one
    // reported.
    const json::object data = readObject(o.need("--data"));
    const QDate from = readDate(o.need("--from"), "--from");
    const QDate to = readDate(o.need("--to"), "--to");
    co_return co_await ReportPdf::build(data, from, to, shop, o.need("--title"));
}

// Waits for the document. QCoro::waitFor never returns from a task that fails, so the failure
// is caught inside and thrown again here.
QByteArray wait(QCoro::Task<QByteArray> task)
{
    // guarded catches whatever the task throws into error and returns empty bytes. waitFor blocks
    // until that wrapper finishes, so error, taken by reference, is still alive, and the exception
    // is thrown again here for main to catch.
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<QByteArray> t, std::exception_ptr &e) -> QCoro::Task<QByteArray> {
        try {
            co_return co_await std::move(t);
        } catch (...) {
            e = std::current_exception();
        }
        co_return QByteArray();
    };
    QByteArray bytes = QCoro::waitFor(guarded(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    // A renderer of files: no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --help and -h are looked for anywhere in the raw arguments, so they print the usage with
    // status 0 even beside an unknown command or a missing option.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora-pdf"));
    // A fixed default locale, so formatting does not follow the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList args = app.arguments();
    try {
        const Options o = parse(args);
        // The output path is required before any input file is read.
        const QString out = o.need("-o");
        const QByteArray bytes = wait(render(o));
        try {
            // A failed write becomes a Failure naming the path, which the outer catch reports.
            doc::files::write(out, bytes);
        } catch (const std::exception &e) {
            fail(QStringLiteral("cannot write %1: %2").arg(out, QString::fromUtf8(e.what())));
        }
        return 0;
    } catch (const std::exception &e) {
        // simplified() collapses line breaks and runs of spaces, so each reason prints on one
        // line.
        std::fprintf(stderr, "velmora-pdf: %s\n",
                     QString::fromUtf8(e.what()).simplified().toLocal8Bit().constData());
        return 1;
    }
}
