#include "kit/print_service.h"

#include "doc/files.h"
#include "ui/dialogs.h"
#include "ui/notices.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <memory>

PageFormat PageFormat::roll80()
{
    return {mm(80), 0, mm(5)};
}

PageFormat PageFormat::a4()
{
    return {mm(210), mm(297), mm(20)};
}

namespace {

PrintService *&override_()
{
    static PrintService *service = nullptr;
    return service;
}

// A roll has no page length of its own; until the document is known the dialog offers a
// receipt-sized length, and the real length follows the document's page.
constexpr double provisionalRollMm = 200;

QPageLayout layoutFor(const PageFormat &format, double heightPt)
{
    const QPageSize size(QSizeF(format.widthPt, heightPt), QPageSize::Point,
                         format.isRoll() ? QStringLiteral("Roll 80 mm") : QString(),
                         QPageSize::ExactMatch);
    const double m = format.marginPt;
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Point);
}

// Draws every page of the PDF into the printer, each scaled to the paintable width.
bool paint(QPrinter &printer, QPdfDocument &pdf, const PageFormat &format)
{
    const int pages = pdf.pageCount();
    if (pages <= 0)
        return false;
    if (format.isRoll()) {
        // The roll's length is that of the (single, tall) receipt page.
        const QSizeF first = pdf.pagePointSize(0);
        const double scale =
            first.width() > 0 ? (format.widthPt - 2 * format.marginPt) / first.width() : 1;
        const double height = first.height() * scale + 2 * format.marginPt;
        printer.setPageLayout(layoutFor(format, std::max(height, format.widthPt)));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Rasterise at no more than 300 dpi: enough for print, small enough for A4 pages.
    const double dpi = std::min(300, printer.resolution());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            return false;
        const QSizeF pt = pdf.pagePointSize(i);
        if (pt.isEmpty())
            continue;
        const QRect area = painter.viewport();
        const double scale = std::min(area.width() / pt.width(), area.height() / pt.height());
        const QSizeF target(pt.width() * scale, pt.height() * scale);
        const QSize pixels((pt * dpi / 72.0).toSize());
        const QImage image = pdf.render(i, pixels);
        painter.drawImage(QRectF(QPointF(0, 0), target), image);
    }
    painter.end();
    return true;
}

} // namespace

PrintService &PrintService::current()
{
    static SystemPrintService system;
    return override_() ? *override_() : system;
}

void PrintService::setCurrent(PrintService *service)
{
    override_() = service;
}

QCoro::Task<void> SystemPrintService::print(QWidget *context, QString jobName, PageFormat format,
                                            Document document)
{
    QPointer<QWidget> screen = context;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The print dialog proposes the document's name as the file to print to ("Print to File"):
    // a bill number with slashes would name folders that do not exist.
    printer->setDocName(doc::files::safeName(jobName));
    printer->setCreator(QStringLiteral("Velmora"));
    printer->setPageLayout(
        layoutFor(format, format.isRoll() ? PageFormat::mm(provisionalRollMm) : format.heightPt));

    auto *dialog = new QPrintDialog(printer.get(), context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setWindowTitle(QStringLiteral("Print ") + jobName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto answer = dialogs::open(dialog);
    const int result = co_await answer;
    if (result != QDialog::Accepted)
        co_return;

    try {
        const QByteArray bytes = co_await document();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument pdf;
        pdf.load(&buffer);
        if (pdf.status() != QPdfDocument::Status::Ready || !paint(*printer, pdf, format)) {
            if (screen)
                common::toast(screen, QStringLiteral("Could not print ") + jobName);
        }
    } catch (const std::exception &e) {
        if (screen)
            common::showError(screen, e);
    }
}
