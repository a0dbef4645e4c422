/*
 * Fetches a stored expense receipt and either shares it or shows it. openExpenseReceipt downloads
 * the file, hands a PDF to the document sharer under the name from receiptFileName, and otherwise
 * opens a ReceiptDialog on the bytes. The dialog decodes them with readImage and hosts a
 * ReceiptImageView, a QGraphicsView over one pixmap item whose zoom is read from the view
 * transform's horizontal scale. The view follows its own size while m_fitted is set; any wheel or
 * key zoom clears it, and "0" fits the image again and resumes following.
 */
#include "screens/expenses/receipt.h"

#include "components/tap.h"
#include "components/ui.h"
#include "doc/services.h"
#include "net/api.h"
#include "screens/expenses/data/expense_record.h"
#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QBuffer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <stdexcept>

namespace {

// The bounds of the view's scale: from one twentieth of the image's size to twelve times it.
constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 12.0;

QImage readImage(const QByteArray &bytes)
{
    // The bytes are read from memory; bytes no reader can decode give a null image.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // phone photos carry their rotation
    return reader.read();
}

} // namespace

namespace expenses {

QCoro::Task<void> openExpenseReceipt(QWidget *context, json::value id)
{
    // A guarded pointer, so that after each await the code can tell whether the context widget was
    // destroyed; nav::isOpen further requires its screen to still be open.
    QPointer<QWidget> ctx = context;
    try {
        auto fetch =
            Api::download(QStringLiteral("/expenses/") + Api::seg(id) + QStringLiteral("/receipt"));
        const Download file = co_await fetch;
        if (!ctx || !nav::isOpen(ctx))
            co_return;
        // The content type is lowercased and any occurrence of "pdf" counts, so "application/PDF"
        // goes to the sharer.
        const QString type = QString::fromLatin1(file.headers.value("content-type")).toLower();
        if (type.contains(QLatin1String("pdf"))) {
            doc::Sharer *sharer = doc::sharer();
            if (!sharer)
                throw std::runtime_error("Sharing is not available.");
            co_await sharer->share(file.body, receiptFileName(id), ctx.data());
            co_return;
        }
        auto *dialog = new ReceiptDialog(file.body, ctx->window());
        // Awaited, so the task lasts until the dialog is closed.
        auto closed = dialogs::open(dialog);
        co_await closed;
    } catch (const ApiException &e) {
        // A download's 401 or 403 signs nobody out, so the notices' silence about those (the
        // sign-out speaks for them elsewhere) would leave the press without any answer.
        if (ctx && nav::isOpen(ctx)) {
            if (e.status == 401 || e.status == 403)
                common::toast(ctx, e.full());
            else
                common::showError(ctx, e);
        }
    } catch (...) {
        if (ctx && nav::isOpen(ctx))
            common::showError(ctx, std::current_exception());
    }
}

} // namespace expenses

// ---- ReceiptImageView ----

ReceiptImageView::ReceiptImageView(const QImage &image, QWidget *parent) : QGraphicsView(parent)
{
    setObjectName(QStringLiteral("receiptImage"));
    auto *scene = new QGraphicsScene(this);
    m_item = scene->addPixmap(QPixmap::fromImage(image));
    m_item->setTransformationMode(Qt::SmoothTransformation);
    scene->setSceneRect(m_item->boundingRect());
    setScene(scene);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(QColor(theme::page));
    setFocusPolicy(Qt::StrongFocus);
}

double ReceiptImageView::zoom() const
{
    return transform().m11();
}

void ReceiptImageView::zoomBy(double factor)
{
    // The target is clamped, then the view is scaled by its ratio to the current zoom. For
    // example, at zoom 10 a factor of 1.25 asks for 12.5, which is clamped to 12, giving a scale
    // of 1.2.
    const double next = std::clamp(zoom() * factor, kMinZoom, kMaxZoom);
    // A zero scale would make the ratio a division by zero.
    if (zoom() <= 0)
        return;
    const double f = next / zoom();
    scale(f, f);
    m_fitted = false;
}

void ReceiptImageView::fit()
{
    // Reset first so fitInView works from the identity transform; an empty image keeps that
    // identity.
    resetTransform();
    if (!m_item->boundingRect().isEmpty())
        fitInView(m_item, Qt::KeepAspectRatio);
    // Never blown up beyond the image's own size when it fits.
    if (zoom() > 1)
        resetTransform();
    // Set even when the reset kept the image at its own size, so later resizes keep refitting.
    m_fitted = true;
}

void ReceiptImageView::wheelEvent(QWheelEvent *e)
{
    const int steps = e->angleDelta().y();
    // A purely horizontal wheel has no vertical delta and goes to the base class to scroll; any
    // vertical delta zooms by one fixed step, however large it is.
    if (steps == 0) {
        QGraphicsView::wheelEvent(e);
        return;
    }
    zoomBy(steps > 0 ? 1.2 : 1 / 1.2);
    e->accept();
}

void ReceiptImageView::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Plus:
    // Equal zooms in as well, since "+" is usually shifted on the same key.
    case Qt::Key_Equal:
        zoomBy(1.25);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / 1.25);
        break;
    case Qt::Key_0:
        fit();
        break;
    default:
        QGraphicsView::keyPressEvent(e);
        return;
    }
    e->accept();
}

void ReceiptImageView::resizeEvent(QResizeEvent *e)
{
    QGraphicsView::resizeEvent(e);
    // A view the user has zoomed keeps its scale when resized.
    if (m_fitted)
        fit();
}

// ---- ReceiptDialog ----

ReceiptDialog::ReceiptDialog(const QByteArray &bytes, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("receiptDialog"));
    setWindowTitle(QStringLiteral("Receipt"));
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    // Undecodable bytes give a note in place of the image, and no view, so showsImage is false.
    const QImage image = readImage(bytes);
    if (!image.isNull()) {
        m_view = new ReceiptImageView(image, this);
        column->addWidget(m_view, 1);
    } else {
        auto *note = ui::label(QStringLiteral("The receipt image could not be read."),
                               theme::Text::Body, QColor(theme::muted), this);
        note->setObjectName(QStringLiteral("unreadableReceipt"));
        note->setAlignment(Qt::AlignCenter);
        note->setMinimumSize(280, 120);
        column->addWidget(note, 1);
    }

    auto *row = new QHBoxLayout();
    row->addStretch(1);
    auto *close = new Tap(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("filled", true);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    column->addLayout(row);

    // As large as the image, within most of the window.
    QSize room(900, 700);
    if (parent && parent->window())
        room = parent->window()->size() * 0.86;
    const QSize wanted = image.isNull() ? QSize(320, 200) : image.size() + QSize(24, 70);
    resize(wanted.boundedTo(room).expandedTo(QSize(300, 200)));
    // Focus on the image lets the zoom keys work at once.
    if (m_view)
        m_view->setFocus();
}
