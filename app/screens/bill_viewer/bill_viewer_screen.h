#pragma once
// One bill as a document inside the window: the A4 tax invoice or the 80 mm thermal receipt,
// chosen by two tabs, previewed from freshly built bytes, and saved, shared or printed in the
// layout shown. The bill is shown as given; it is not reloaded here.

#include "base/json.h"
#include "kit/print_service.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class PdfPreview;
class QPushButton;
class QVBoxLayout;
class Spinner;

class BillViewerScreen : public QWidget {
    Q_OBJECT
public:
    BillViewerScreen(json::object sale, bool thermal, QWidget *parent = nullptr);

    bool thermal() const { return m_thermal; }
    // The layout tabs: sets the layout and redraws (a new preview for a new layout).
    void setThermal(bool thermal);
    bool isBusy() const { return m_busy; }
    PdfPreview *preview() const;

    // The printer format of a layout: the 80 mm roll, or A4.
    static PageFormat formatFor(bool thermal);
    // The document of a layout, built anew from the bill and the signed-in shop's settings.
    static QCoro::Task<QByteArray> document(json::object sale, bool thermal);

    QCoro::Task<void> _save();
    QCoro::Task<void> _share();
    QCoro::Task<void> _print();

private:
    void redraw();
    void setBusy(bool busy);
    QPushButton *tab(const QString &name, const QString &label, const QString &icon, bool thermal);

    json::object m_sale;
    bool m_thermal;
    bool m_busy = false;

    QPushButton *m_a4Tab = nullptr;
    QPushButton *m_thermalTab = nullptr;
    QVBoxLayout *m_previewSlot = nullptr;
    QPointer<PdfPreview> m_preview;
    QPushButton *m_save = nullptr;
    QPushButton *m_share = nullptr;
    QPushButton *m_print = nullptr;
    Spinner *m_saveSpinner = nullptr;
};
