#pragma once
// Printing of PDF documents through the system print dialog. Screens hand the service a job
// name, the page format and a function that builds the document; the service asks for the
// document only when the user has accepted the dialog. Tests put a recorder in place of the
// system service.

#include <QByteArray>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

// A printer page format in points (1/72 inch). A height of 0 is a roll without an end.
struct PageFormat {
    double widthPt = 0;
    double heightPt = 0;
    double marginPt = 0;

    bool isRoll() const { return heightPt <= 0; }
    bool operator==(const PageFormat &) const = default;

    // The 80 mm thermal roll with 5 mm margins.
    static PageFormat roll80();
    // A4 with 20 mm margins.
    static PageFormat a4();
    static double mm(double millimetres) { return millimetres * 72.0 / 25.4; }
};

class PrintService {
public:
    using Document = std::function<QCoro::Task<QByteArray>()>;

    virtual ~PrintService() = default;

    // Shows the print dialog for the document and prints it when the user accepts. Completes
    // when the dialog is done; failures are the service's own to show.
    virtual QCoro::Task<void> print(QWidget *context, QString jobName, PageFormat format,
                                    Document document) = 0;

    // The service in use: the system one unless a test has put another in its place.
    static PrintService &current();
    // Not owned; nullptr restores the system service.
    static void setCurrent(PrintService *service);
};

// QPrinter and QPrintDialog: the dialog is opened with open() and awaited; the PDF pages are
// rasterised into the printer's paintable area, scaled to its width. The printer's document
// name, which the dialog offers as the file to print to, is the job name made a safe file name
// (doc::files::safeName).
class SystemPrintService final : public PrintService {
public:
    QCoro::Task<void> print(QWidget *context, QString jobName, PageFormat format,
                            Document document) override;
};
