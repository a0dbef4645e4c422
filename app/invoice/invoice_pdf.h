#pragma once
// Bills as PDF documents: the A4 tax invoice (one page, or flowing over several pages when
// the lines do not fit one) and the 80 mm thermal receipt, with the amount in words and a UPI
// payment code. Before a bill is built, the shop settings and the bill's customer are
// completed from the server and the device; every document is built anew, in memory, for each
// preview, print, share or save. Only the server's settings and the logo images are kept for
// the run, and only for the shop that is signed in.

#include "base/json.h"
#include "doc/block.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class InvoiceValues;
class QObject;

class InvoicePdf {
public:
    InvoicePdf() = delete;

    // The A4 invoice: one page up to 14 lines that fit the page, else flowing pages. Fails with
    // doc::PageOverflow, whose text says why in words for the user, when a part of the flowing
    // bill that must stay whole (the terms, the bank details) is taller than a page.
    static QCoro::Task<QByteArray> build(json::object bill, json::object settings);
    // The 80 mm roll receipt.
    static QCoro::Task<QByteArray> buildThermal(json::object bill, json::object settings);

    // invoice_no (else "invoice"), "_thermal" for the roll, ".pdf".
    static QString fileName(const json::object &bill, bool thermal);
    // Builds the document and offers it under its file name (a save dialog on the desktop).
    static QCoro::Task<void> share(json::object bill, json::object settings, bool thermal = false,
                                   QObject *context = nullptr);
    // Builds the document and writes it to the Downloads folder (else the documents folder);
    // gives the full path of the file.
    static QCoro::Task<QString> saveToDownloads(json::object bill, json::object settings,
                                                bool thermal = false);
    // The folder saves go to, and whether it is the Downloads folder. Empty when the platform
    // reports neither.
    static QString saveFolder(bool *isDownloads = nullptr);
    // The file name with every character Windows forbids in file names replaced by "_".
    static QString safeFileName(const QString &name);

    // The payment details kept on this device for the signed-in shop: upi_id, bank_details and
    // invoice_terms ("" for each when none are kept for this shop).
    static json::object localPayment();
    static void saveLocalPayment(const json::object &values);

    // Amounts in Indian words: crore, lakh, thousand, hundred, then the paise.
    static QString _inWords(double amount);
    static QString _two(int n);
    static QString _three(int n);

    // Completion of the two input maps; both never fail and never change the caller's map.
    static QCoro::Task<json::object> _withSettings(json::object settings);
    static QCoro::Task<json::object> _withCustomer(json::object bill);
    // The shop logo (a null image for none).
    static QCoro::Task<QImage> _logo(json::object settings);
    static std::optional<QByteArray> _svgToPng(const QString &svg);
    // The bills' two faces, Noto Sans Regular and Bold from the program's own files (they have
    // the rupee sign); nullopt when either cannot be loaded (the bills then write "Rs.").
    static std::optional<doc::Faces> _fonts();
    // The faces every bill is set in: those of _fonts(), else the Helvetica stand-in
    // (doc::helvetica()).
    static doc::Faces _documentFaces();
    // The blocks of the flowing A4 layout (measured in the document's context), and the
    // framed content of the roll.
    static std::vector<doc::Ptr> multiPageBody(const InvoiceValues &values,
                                               const doc::Context &ctx);
    static doc::Ptr thermalPageBody(const json::object &bill, const json::object &settings,
                                    const QImage &logo, bool rupeeSign);
    // One line of an A4 totals box.
    static doc::Ptr _sumLine(const QString &label, const QString &value, bool bold,
                             const doc::Style &base);

    // The time limit of each completion request (8 s; tests shorten it).
    static std::chrono::milliseconds _limit;
    // The font files the bills embed (tests point them elsewhere): Noto Sans Regular and Bold.
    static QStringList _fontFiles;
    // Identity of a shop record for the caches and the device-local values.
    static QString _shopKey(const json::object &shop);
    // Forgets the server's settings and the logos (another shop signed in, or none).
    static void _dropCaches();
    // Puts an image in the logo cache (for renderers that have the logo as a file).
    static void _putLogo(const QString &url, const QImage &image);

private:
    static void _watchShop();

    static std::optional<json::object> _serverSettings;
    static QString _serverSettingsShop;
    static QHash<QString, QImage> _logoCache; // a null image: the URL gave no image
};
