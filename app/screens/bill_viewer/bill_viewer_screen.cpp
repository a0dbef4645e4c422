/*
 * Shows one sale as a paged PDF preview, with A4 and thermal tabs and Save, Share and Print
 * actions. m_thermal picks the layout. setThermal deletes the preview when the layout changes, and
 * redraw then makes a new one, sets the tab marks and shows or hides the busy look of Save. Every
 * document comes from a copy of m_sale and the Shop::data of the moment it is built. m_busy guards
 * only Save.
 */
#include "screens/bill_viewer/bill_viewer_screen.h"

#include "base/format.h"
#include "components/icons.h"
#include "components/pdf_preview.h"
#include "components/spinner.h"
#include "components/v_app_bar.h"
#include "invoice/invoice_pdf.h"
#include "net/api.h"
#include "session/shop.h"
#include "ui/keyboard.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Pages are drawn no wider than this: A4 at a readable size, the roll at receipt size.
constexpr int a4PreviewWidth = 820;
// Width cap for the thermal roll's preview, at receipt size.
constexpr int rollPreviewWidth = 360;

QIcon iconFor(const QString &name, const QColor &color)
{
    return icons::icon(name, color);
}

} // namespace

BillViewerScreen::BillViewerScreen(json::object sale, bool thermal, QWidget *parent)
    : QWidget(parent), m_sale(std::move(sale)), m_thermal(thermal)
{
    setObjectName(QStringLiteral("BillViewerScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const QString billNo = common::str(m_sale, "invoice_no");
    // Falls back to "Bill" when the sale has no invoice number.
    outer->addWidget(new VAppBar(billNo.isEmpty() ? QStringLiteral("Bill") : billNo, {}, this));

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("layoutTabs"));
    theme::mark(band, "band", QStringLiteral("white"));
    band->setAttribute(Qt::WA_StyledBackground);
    auto *tabs = new QHBoxLayout(band);
    tabs->setContentsMargins(12, 10, 12, 10);
    tabs->setSpacing(10);
    // The last argument is the layout the tab selects: false for A4, true for thermal.
    m_a4Tab = tab(QStringLiteral("a4Tab"), QStringLiteral("A4 Invoice"), QStringLiteral("document"),
                  false);
    m_thermalTab = tab(QStringLiteral("thermalTab"), QStringLiteral("Thermal 80mm"),
                       QStringLiteral("receipt"), true);
    tabs->addWidget(m_a4Tab, 1);
    tabs->addWidget(m_thermalTab, 1);
    outer->addWidget(band);

    auto *divider = new QFrame(this);
    divider->setProperty("divider", true);
    outer->addWidget(divider);

    // Starts empty; redraw puts the preview here.
    m_previewSlot = new QVBoxLayout();
    m_previewSlot->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_previewSlot, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("actionBand"));
    common::keepClearOfNotices(bottom);
    bottom->setAttribute(Qt::WA_StyledBackground);
    theme::surface(bottom, theme::Surface::Bar);
    auto *actions = new QHBoxLayout(bottom);
    actions->setContentsMargins(12, 10, 12, 12);
    actions->setSpacing(10);
    // Filled buttons get a white icon on navy; outline buttons get a navy icon.
    auto makeButton = [bottom](const QString &name, const QString &label, const QString &icon,
                               bool filled) {
        auto *b = new QPushButton(label, bottom);
        b->setObjectName(name);
        b->setMinimumHeight(46);
        b->setCursor(Qt::PointingHandCursor);
        b->setIconSize(QSize(20, 20));
        b->setIcon(iconFor(icon, filled ? QColor(Qt::white) : QColor::fromRgb(theme::navy)));
        theme::text(b, theme::Text::BodyStrong);
        theme::mark(b, "action", filled ? QStringLiteral("navy") : QStringLiteral("navyOutline"));
        return b;
    };
    m_save = makeButton(QStringLiteral("saveButton"), QStringLiteral("Save"),
                        QStringLiteral("download"), false);
    m_share = makeButton(QStringLiteral("shareButton"), QStringLiteral("Share"),
                         QStringLiteral("share"), false);
    m_print = makeButton(QStringLiteral("printButton"), QStringLiteral("Print"),
                         QStringLiteral("print"), true);
    // The busy look of "Save": a small progress ring in place of its icon.
    m_saveSpinner = new Spinner(18, QColor::fromRgb(theme::navy), m_save);
    m_saveSpinner->hide();
    connect(m_save, &QPushButton::clicked, this, [this] { _save(); });
    connect(m_share, &QPushButton::clicked, this, [this] { _share(); });
    connect(m_print, &QPushButton::clicked, this, [this] { _print(); });
    actions->addWidget(m_save, 1);
    actions->addWidget(m_share, 1);
    actions->addWidget(m_print, 1);
    outer->addWidget(bottom);
    // The bill is looked at, then printed: Enter prints, and the arrow and page keys scroll the
    // bill wherever the keyboard is.
    setFocusProxy(m_print);
    // Looked up on each key press, so after a tab switch the keys scroll the new preview, and
    // nothing scrolls when there is no preview.
    keyboard::scrollByKeys(this, [this]() -> QAbstractScrollArea * {
        return m_preview ? m_preview->pages() : nullptr;
    });

    // Makes the first preview for the layout given to the constructor.
    redraw();
}

QPushButton *BillViewerScreen::tab(const QString &name, const QString &label, const QString &icon,
                                   bool thermal)
{
    auto *b = new QPushButton(label, this);
    b->setObjectName(name);
    b->setMinimumHeight(42);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(18, 18));
    b->setProperty("iconName", icon);
    theme::text(b, theme::Text::BodyStrong);
    theme::mark(b, "layoutTab");
    // Clicking the current tab only redraws; it does not rebuild the preview.
    connect(b, &QPushButton::clicked, this, [this, thermal] { setThermal(thermal); });
    return b;
}

PageFormat BillViewerScreen::formatFor(bool thermal)
{
    return thermal ? PageFormat::roll80() : PageFormat::a4();
}

void BillViewerScreen::setThermal(bool thermal)
{
    const bool changed = thermal != m_thermal;
    m_thermal = thermal;
    // Deleting clears the QPointer, which makes redraw build a preview for the new layout.
    if (changed)
        delete m_preview.data();
    redraw();
}

void BillViewerScreen::redraw()
{
    for (QPushButton *t : {m_a4Tab, m_thermalTab}) {
        // A tab is current when its being the thermal tab matches m_thermal. For example, with A4
        // chosen, the A4 tab gives (false == false), which is current.
        const bool current = (t == m_thermalTab) == m_thermal;
        t->setProperty("current", current);
        t->setIcon(iconFor(t->property("iconName").toString(),
                           current ? QColor(Qt::white) : QColor::fromRgb(theme::navy)));
        // Re-polishing makes the stylesheet read the changed "current" property.
        t->style()->unpolish(t);
        t->style()->polish(t);
    }
    // A new layout gets a new preview, which builds its document afresh.
    if (!m_preview) {
        const json::object sale = m_sale;
        const bool thermal = m_thermal;
        // Captures copies, so rebuilds by the preview do not read this screen's members.
        m_preview = new PdfPreview([sale, thermal] { return document(sale, thermal); },
                                   thermal ? rollPreviewWidth : a4PreviewWidth, this);
        m_previewSlot->addWidget(m_preview);
    }
    m_save->setEnabled(!m_busy);
    m_save->setIcon(m_busy ? QIcon()
                           : icons::icon(QStringLiteral("download"), QColor::fromRgb(theme::navy)));
    m_saveSpinner->setVisible(m_busy);
    if (m_busy) {
        const QFontMetrics fm(m_save->font());
        const int textWidth = fm.horizontalAdvance(m_save->text());
        // Places the ring 8 px to the left of the centred text, but never nearer than 6 px to the
        // edge. For example, a 200 px button, 60 px of text and an 18 px ring give x = 70 − 18 − 8
        // = 44.
        const int x = (m_save->width() - textWidth) / 2 - m_saveSpinner->width() - 8;
        m_saveSpinner->move(std::max(6, x), (m_save->height() - m_saveSpinner->height()) / 2);
    }
}

void BillViewerScreen::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

QCoro::Task<QByteArray> BillViewerScreen::document(json::object sale, bool thermal)
{
    // Shop::data is read when the document is built, so every build has the settings of now.
    if (thermal)
        co_return co_await InvoicePdf::buildThermal(std::move(sale), Shop::data);
    co_return co_await InvoicePdf::build(std::move(sale), Shop::data);
}

QCoro::Task<void> BillViewerScreen::_save()
{
    // Ignores Save while a save is still running.
    if (m_busy)
        co_return;
    QPointer<BillViewerScreen> self = this;
    const json::object sale = m_sale;
    // The layout is fixed when the save starts; switching tabs meanwhile changes the preview.
    const bool thermal = m_thermal;
    setBusy(true);
    try {
        // Uses the sale and layout copied above, but reads Shop::data at this moment.
        const QString path = co_await InvoicePdf::saveToDownloads(sale, Shop::data, thermal);
        bool downloads = false;
        // Passes the flag's address to saveFolder; the toast then gives just the file name for
        // Downloads, or else the full path.
        InvoicePdf::saveFolder(&downloads);
        if (self)
            common::toast(self, downloads ? QStringLiteral("Saved to Downloads: ") +
                                                QFileInfo(path).fileName()
                                          : QStringLiteral("Saved: ") + path);
    } catch (...) {
        if (self)
            common::toast(self, QStringLiteral("Could not save: ") +
                                    ApiException::textOf(std::current_exception()));
    }
    // Clears busy on both the success and the failure path, unless the screen is gone.
    if (self)
        self->setBusy(false);
}

QCoro::Task<void> BillViewerScreen::_share()
{
    QPointer<BillViewerScreen> self = this;
    try {
        // Uses m_sale and m_thermal as they are at the tap; Share has no busy guard.
        co_await InvoicePdf::share(m_sale, Shop::data, m_thermal, this);
    } catch (...) {
        if (self)
            common::toast(self, QStringLiteral("Could not share: ") +
                                    ApiException::textOf(std::current_exception()));
    }
}

QCoro::Task<void> BillViewerScreen::_print()
{
    const json::object sale = m_sale;
    const bool thermal = m_thermal;
    // The document function is named first: a closure written inside a co_await expression is
    // destroyed twice by the compiler in use.
    PrintService::Document build = [sale, thermal] { return document(sale, thermal); };
    // The file name and the page format come from the same thermal value as the document.
    co_await PrintService::current().print(this, InvoicePdf::fileName(sale, thermal),
                                           formatFor(thermal), build);
}

PdfPreview *BillViewerScreen::preview() const
{
    return m_preview;
}
