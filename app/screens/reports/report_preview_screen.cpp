/*
 * Shows the report PDF in a PdfPreview above a band with "Save PDF" and "Print" buttons. The same
 * Build callback goes to the preview, to sharePdf and to printPdf, so each of them makes its own
 * document. Saving is guarded by m_busy and shows a spinner in place of the save button's icon;
 * printing has no such guard.
 */
#include "screens/reports/report_preview_screen.h"

#include "components/icons.h"
#include "components/pdf_preview.h"
#include "components/spinner.h"
#include "components/surface.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "net/api.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A4 pages are drawn no wider than this.
constexpr int pageWidth = 820;

} // namespace

ReportPreviewScreen::ReportPreviewScreen(QString title, QString fileName, reports::Build build,
                                         QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_fileName(std::move(fileName)),
      m_build(std::move(build))
{
    setObjectName(QStringLiteral("ReportPreviewScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new VAppBar(m_title, {}, this));

    // The preview gets its own copy of the callback and draws the pages no wider than pageWidth.
    m_preview = new PdfPreview(m_build, pageWidth, this);
    m_preview->setFailureHeading(QStringLiteral("Could not create PDF."));
    outer->addWidget(m_preview, 1);

    auto *band = new Surface(this);
    band->setObjectName(QStringLiteral("actionBand"));
    band->setFill(Qt::white)->setBorder(QColor(theme::border), 1, Surface::Top);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(12, 10, 12, 12);
    row->setSpacing(10);
    // Filled buttons get a white icon on a navy fill, others a navy icon with a navy outline.
    auto button = [band](const QString &name, const QString &label, const QString &icon,
                         bool filled) {
        auto *b = new QPushButton(label, band);
        b->setObjectName(name);
        b->setMinimumHeight(46);
        b->setCursor(Qt::PointingHandCursor);
        b->setIconSize(QSize(20, 20));
        b->setIcon(icons::icon(icon, filled ? QColor(Qt::white) : QColor(theme::navy)));
        theme::text(b, theme::Text::BodyStrong);
        if (filled)
            theme::mark(b, "fill", QStringLiteral("navy"));
        else
            theme::mark(b, "outline", QStringLiteral("navy"));
        return b;
    };
    m_save = button(QStringLiteral("savePdfButton"), QStringLiteral("Save PDF"),
                    QStringLiteral("pdf"), false);
    m_print = button(QStringLiteral("printButton"), QStringLiteral("Print"),
                     QStringLiteral("print"), true);
    // A child of the save button, so setBusy places it in the button's own coordinates where the
    // icon would be.
    m_spinner = new Spinner(18, QColor(theme::navy), m_save);
    m_spinner->hide();
    connect(m_save, &QPushButton::clicked, this, [this] { _save(); });
    connect(m_print, &QPushButton::clicked, this, [this] { _print(); });
    row->addWidget(m_save, 1);
    row->addWidget(m_print, 1);
    outer->addWidget(band);
}

// The icon is dropped while busy so the spinner takes its place; it sits 14 px from the left and
// is centred vertically, e.g. an 18 px tall spinner on a 46 px button lands at y = 14.
void ReportPreviewScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setEnabled(!busy);
    m_save->setIcon(busy ? QIcon() : icons::icon(QStringLiteral("pdf"), QColor(theme::navy)));
    m_spinner->move(14, (m_save->height() - m_spinner->height()) / 2);
    m_spinner->setVisible(busy);
}

QCoro::Task<void> ReportPreviewScreen::_save()
{
    // A second click while a save is running returns at once, so only one save runs at a time.
    if (m_busy)
        co_return;
    // Tells whether the screen was destroyed during the await; if so, neither the toast nor
    // setBusy touches it.
    QPointer<ReportPreviewScreen> self = this;
    setBusy(true);
    try {
        // Local copies, so the call keeps its callback and name for its whole run.
        reports::Build build = m_build;
        const QString name = m_fileName;
        co_await reports::sharePdf(this, build, name);
    } catch (...) {
        // The toast shows only while the screen still exists and is open in the navigation.
        if (self && nav::isOpen(self))
            common::toast(self, QStringLiteral("Could not create PDF: ") +
                                    ApiException::textOf(std::current_exception()));
    }
    if (self)
        self->setBusy(false);
}

QCoro::Task<void> ReportPreviewScreen::_print()
{
    // No busy check here: each click starts its own print.
    reports::Build build = m_build;
    const QString title = m_title;
    co_await reports::printPdf(this, title, build);
}
