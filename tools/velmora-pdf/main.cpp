// velmora-pdf: renders the program's documents from JSON files, with no server.
//
//   velmora-pdf invoice --bill BILL.json --shop SHOP.json [--thermal] [--logo IMAGE]
//                       [--meta META.json] -o OUT.pdf
//   velmora-pdf report --data REPORT.json --shop SHOP.json --title TITLE
//                      --from YYYY-MM-DD --to YYYY-MM-DD [--meta META.json] -o OUT.pdf
//
// A shop that carries upi_id, bank_details and invoice_terms, on a bill whose customer has an
// address, is rendered without any network request. --meta reads a /meta answer (state names,
// payment modes); --logo uses an image file (PNG, JPEG or SVG) as the shop's logo.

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
#include <cstdio>
#include <exception>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const QString &reason)
{
    throw Failure(reason.toStdString());
}

json::object readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const json::value v = json::parse(file.readAll());
    if (!v.is_object())
        fail(QStringLiteral("%1 does not hold a JSON object").arg(path));
    return v.get_object();
}

QDate readDate(const QString &text, const char *option)
{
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
        const QString v = values.value(QLatin1String(name));
        if (v.isEmpty())
            fail(QStringLiteral("%1 is required").arg(QLatin1String(name)));
        return v;
    }
};

Options parse(const QStringList &args)
{
    if (args.size() < 2)
        fail(QStringLiteral("usage: velmora-pdf invoice|report [options] -o OUT.pdf"));
    Options o;
    o.command = args.at(1);
    if (o.command != QLatin1String("invoice") && o.command != QLatin1String("report"))
        fail(QStringLiteral("unknown command \"%1\" (invoice or report)").arg(o.command));
    static const QStringList withValue = {"--bill", "--shop", "--data", "--title", "--from",
                                          "--to",   "--logo", "--meta", "-o"};
    for (int i = 2; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--thermal")) {
            o.thermal = true;
        } else if (withValue.contains(a)) {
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
    if (o.values.contains(QStringLiteral("--meta")))
        Meta::data = readObject(o.values.value(QStringLiteral("--meta")));
    const json::object shop = readObject(o.need("--shop"));
    if (o.command == QLatin1String("invoice")) {
        const json::object bill = readObject(o.need("--bill"));
        if (o.values.contains(QStringLiteral("--logo"))) {
            const QImage logo = readLogo(o.values.value(QStringLiteral("--logo")));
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
    const json::object data = readObject(o.need("--data"));
    const QDate from = readDate(o.need("--from"), "--from");
    const QDate to = readDate(o.need("--to"), "--to");
    co_return co_await ReportPdf::build(data, from, to, shop, o.need("--title"));
}

// Waits for the document. QCoro::waitFor never returns from a task that fails, so the failure
// is caught inside and thrown again here.
QByteArray wait(QCoro::Task<QByteArray> task)
{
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
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora-pdf"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    try {
        const Options o = parse(app.arguments());
        const QString out = o.need("-o");
        const QByteArray bytes = wait(render(o));
        doc::files::write(out, bytes);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "velmora-pdf: %s\n",
                     QString::fromUtf8(e.what()).simplified().toLocal8Bit().constData());
        return 1;
    }
}
