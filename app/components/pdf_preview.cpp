/*
 * Shows a PDF that is built on demand. A stacked layout holds the loading animation, the page view
 * and an error label. load awaits the document function's bytes, reads them through a QBuffer into
 * a QPdfDocument, and switches the stack to the view or to the error. fitZoom runs on each resize,
 * so the first page fills the view up to maxPageWidth. BorderedPdfView works out the page
 * rectangles from the same margins, spacing and zoom, and outlines each page after QPdfView
 * paints.
 */
#include "components/pdf_preview.h"

#include "components/app_loader.h"
#include "ui/theme.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
constexpr int margin = 20;
constexpr int spacing = 16;
const QColor ground(0xE9, 0xED, 0xF4);
const QColor pageBorder(0xC9, 0xD1, 0xDE);
} // namespace

// QPdfView paints white pages on the palette's dark brush; this adds a thin border round each
// page, placed the way QPdfView lays pages out: centred, one under the other, at a custom zoom.
class BorderedPdfView final : public QPdfView {
public:
    explicit BorderedPdfView(QWidget *parent) : QPdfView(parent) {}

    // Mirrors QPdfView's layout: each page's point size times screen scale and zoom, centred
    // within the wider of content and viewport, stacked down from the top margin with pageSpacing
    // between, then shifted by the scroll positions into viewport coordinates. Returns an empty
    // list until the document is Ready.
    QList<QRect> pageRects() const
    {
        QList<QRect> out;
        QPdfDocument *doc = document();
        if (!doc || doc->status() != QPdfDocument::Status::Ready)
            return out;
        const qreal res = screenResolution();
        QList<QSize> sizes;
        int widest = 0;
        for (int i = 0; i < doc->pageCount(); ++i) {
            const QSize s = (doc->pagePointSize(i) * res * zoomFactor()).toSize();
            sizes << s;
            widest = std::max(widest, s.width());
        }
        const QMargins m = documentMargins();
        const int total = widest + m.left() + m.right();
        const int vw = viewport()->width();
        int y = m.top();
        for (const QSize &s : sizes) {
            // Example: a widest page of 600 with 20-pixel margins gives a total of 640. In a
            // 900-pixel viewport that page starts at (900 − 600) / 2 = 150. In a 500-pixel
            // viewport it starts at (640 − 600) / 2 = 20, the left margin.
            const int x = (std::max(total, vw) - s.width()) / 2;
            out << QRect(QPoint(x, y), s)
                       .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
            y += s.height() + pageSpacing();
        }
        return out;
    }

    // Converts PDF points to logical pixels. With no primary screen it assumes 96 dpi, giving 96 /
    // 72 ≈ 1.333.
    static qreal screenResolution()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPdfView::paintEvent(event);
        QPainter p(viewport());
        p.setPen(QPen(pageBorder, 1));
        p.setBrush(Qt::NoBrush);
        for (const QRect &r : pageRects())
            p.drawRect(r.adjusted(-1, -1, 0, 0));
    }
};

PdfPreview::PdfPreview(Document document, int maxPageWidth, QWidget *parent)
    : QWidget(parent), m_pdf(new QPdfDocument(this)), m_buffer(new QBuffer(this)),
      m_maxPageWidth(maxPageWidth)
{
    setObjectName(QStringLiteral("PdfPreview"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ground);
    pal.setColor(QPalette::Dark, ground);
    setPalette(pal);

    m_stack = new QStackedLayout(this);
    auto *loading = new QWidget(this);
    auto *lv = new QVBoxLayout(loading);
    lv->addStretch();
    lv->addWidget(new AppLoader(90, loading), 0, Qt::AlignCenter);
    lv->addStretch();
    m_stack->addWidget(loading);

    m_view = new BorderedPdfView(this);
    m_view->setObjectName(QStringLiteral("pdfView"));
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setPalette(pal);
    m_view->viewport()->setPalette(pal);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setDocumentMargins(QMargins(margin, margin, margin, margin));
    m_view->setPageSpacing(spacing);
    m_stack->addWidget(m_view);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("previewError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    theme::text(m_error, theme::Text::Body, QColor(theme::muted));
    theme::mark(m_error, "roomy");
    m_stack->addWidget(m_error);

    load(std::move(document));
}

PdfPreview::~PdfPreview()
{
    // The view must let go of the document before the document and its bytes go.
    m_view->setDocument(nullptr);
}

QString PdfPreview::errorText() const
{
    return m_error->text();
}

int PdfPreview::pageCount() const
{
    return m_state == State::Ready ? m_pdf->pageCount() : 0;
}

QList<QRect> PdfPreview::pageRects() const
{
    return m_view->pageRects();
}

QAbstractScrollArea *PdfPreview::pages() const
{
    return m_view;
}

QCoro::Task<void> PdfPreview::load(Document document)
{
    // If the widget is destroyed during the await, the QPointer goes null and the check below
    // returns before any member is touched.
    QPointer<PdfPreview> self = this;
    QString failure;
    QByteArray bytes;
    try {
        bytes = co_await document();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        m_buffer->setData(bytes);
        m_buffer->open(QIODevice::ReadOnly);
        m_pdf->load(m_buffer);
        // A readable document with no pages also counts as a failure, so whenever the state is
        // Ready, page 0 exists for fitZoom.
        if (m_pdf->status() == QPdfDocument::Status::Ready && m_pdf->pageCount() > 0) {
            m_view->setDocument(m_pdf);
            m_state = State::Ready;
            m_stack->setCurrentWidget(m_view);
            fitZoom();
            Q_EMIT finished();
            co_return;
        }
        failure = QStringLiteral("The document could not be read.");
    }
    m_state = State::Failed;
    m_error->setText(QStringLiteral("Could not build the bill.\n") + failure);
    m_stack->setCurrentWidget(m_error);
    Q_EMIT finished();
}

// Example: a view 800 wide with a 15-pixel scroll bar hint leaves room 785 and available 745. With
// maxPageWidth 600 and a 595-point page at 96 dpi, zoom = 600 / (595 × 1.333) ≈ 0.756.
void PdfPreview::fitZoom()
{
    if (m_state != State::Ready)
        return;
    const double widthPt = m_pdf->pagePointSize(0).width();
    if (widthPt <= 0)
        return;
    // The scroll bar's room is kept free so that its coming and going does not change the zoom.
    const int room = m_view->width() - m_view->verticalScrollBar()->sizeHint().width();
    // The floor of 120 keeps a tiny or not yet laid out view from getting a zero or negative zoom.
    const int available = std::max(120, room - 2 * margin);
    const int target = std::min(available, m_maxPageWidth);
    m_view->setZoomFactor(target / (widthPt * BorderedPdfView::screenResolution()));
}

void PdfPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitZoom();
}
