#pragma once
// The report document inside the window: built afresh when the screen opens (the loading
// animation shows meanwhile), then its pages one under the other, with "Save PDF" and "Print"
// below, each of which builds the document anew.

#include "screens/reports/report_document.h"

#include <QPointer>
#include <QWidget>

class PdfPreview;
class QPushButton;
class Spinner;

class ReportPreviewScreen : public QWidget {
    Q_OBJECT
public:
    ReportPreviewScreen(QString title, QString fileName, reports::Build build,
                        QWidget *parent = nullptr);

    PdfPreview *preview() const { return m_preview; }
    bool isBusy() const { return m_busy; }

    QCoro::Task<void> _save();
    QCoro::Task<void> _print();

private:
    void setBusy(bool busy);

    QString m_title;
    QString m_fileName;
    reports::Build m_build;
    bool m_busy = false;
    PdfPreview *m_preview = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    Spinner *m_spinner = nullptr;
};
