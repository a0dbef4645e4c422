/*
 * Shows one picture, decoded from raw bytes, under a black bar with a back button and a title. The
 * constructor decodes the bytes; when they are no picture it shows an error line and builds no
 * view. In that case m_view stays null, so fit, zoom and the event filter return early. Otherwise
 * the picture sits in a graphics scene, and fit() scales it to the viewport until zoom() sets
 * m_zoomed; after that, resizes leave the scale alone. Wheel events on the viewport and the +, =
 * and - keys all go through zoom().
 */
#include "screens/support/image_viewer_screen.h"

#include "components/icons.h"
#include "components/ui.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

ImageViewerScreen::ImageViewerScreen(QString title, const QByteArray &bytes, QWidget *parent)
    : QWidget(parent), m_title(std::move(title))
{
    setObjectName(QStringLiteral("ImageViewerScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    theme::mark(this, "band", QStringLiteral("black"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("viewerBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    theme::mark(bar, "band", QStringLiteral("black"));
    bar->setFixedHeight(52);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 12, 0);
    row->setSpacing(12);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setToolTip(QStringLiteral("Back"));
    back->setIcon(icons::icon(QStringLiteral("back"), Qt::white));
    back->setIconSize(QSize(22, 22));
    back->setFixedSize(40, 40);
    back->setCursor(Qt::PointingHandCursor);
    theme::mark(back, "barButton", QStringLiteral("narrow"));
    connect(back, &QToolButton::clicked, this, [this] {
        // Back does nothing when no navigator is found.
        if (auto *n = nav::Navigator::of(this))
            n->back();
    });
    row->addWidget(back);
    auto *titleLabel = ui::label(m_title, theme::Text::Heading, Qt::white, bar);
    titleLabel->setObjectName(QStringLiteral("viewerTitle"));
    row->addWidget(titleLabel, 1);
    col->addWidget(bar);

    QPixmap pixmap;
    // Both tests: a failed decode and an empty result each count as no picture.
    m_ok = pixmap.loadFromData(bytes) && !pixmap.isNull();
    if (!m_ok) {
        auto *none = ui::label(QStringLiteral("This file cannot be shown as a picture."),
                               theme::Text::Body, QColor(theme::faint), this);
        none->setObjectName(QStringLiteral("viewerError"));
        none->setAlignment(Qt::AlignCenter);
        col->addWidget(none, 1);
        // Without a view to act as focus proxy, the page takes focus itself so it still gets keys.
        setFocusPolicy(Qt::StrongFocus);
        return;
    }
    auto *scene = new QGraphicsScene(this);
    auto *item = scene->addPixmap(pixmap);
    item->setTransformationMode(Qt::SmoothTransformation);
    m_view = new QGraphicsView(scene, this);
    m_view->setObjectName(QStringLiteral("imageView"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(Qt::black);
    // Dragging pans, and zooming keeps the point under the mouse in place.
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    m_view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_view->setAlignment(Qt::AlignCenter);
    theme::mark(m_view, "band", QStringLiteral("black"));
    // No scroll bars: the picture is panned only by dragging.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Filtered on the viewport, where wheel and resize events arrive.
    m_view->viewport()->installEventFilter(this);
    col->addWidget(m_view, 1);
    setFocusProxy(m_view);
}

void ImageViewerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

void ImageViewerScreen::fit()
{
    if (!m_view || m_zoomed)
        return;
    const QRectF picture = m_view->scene()->itemsBoundingRect();
    const QSize room = m_view->viewport()->size();
    if (picture.isEmpty() || room.isEmpty())
        return;
    // The smallest of 1 and the two ratios, so the picture is never enlarged: 2000×1000 in an
    // 800×600 room gives min(1, 0.4, 0.6) = 0.4.
    const double scale =
        std::min({1.0, room.width() / picture.width(), room.height() / picture.height()});
    m_view->setTransform(QTransform::fromScale(scale, scale));
    m_view->centerOn(picture.center());
}

void ImageViewerScreen::zoom(double factor)
{
    if (!m_view)
        return;
    m_zoomed = true;
    // m11 is the current scale; every transform set here is uniform, so it stands for both axes.
    const double now = m_view->transform().m11();
    // Clamped to 0.05–20, and scaling by next/now lands exactly on the clamped value: at 18 with
    // factor 1.25, next is 20, so the view scales by 20/18.
    const double next = std::clamp(now * factor, 0.05, 20.0);
    m_view->scale(next / now, next / now);
}

bool ImageViewerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize)
        fit();
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // A standard wheel notch is 120; two notches up zoom by 1.15² ≈ 1.32, and smaller deltas
        // round to 0 steps.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0)
            zoom(std::pow(1.15, steps));
        // The wheel event is consumed even at 0 steps, so the view never scrolls with the wheel.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ImageViewerScreen::keyPressEvent(QKeyEvent *event)
{
    // = zooms in as well, so zooming in works without Shift on layouts where + needs it.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
        zoom(1.25);
        return;
    }
    if (event->key() == Qt::Key_Minus) {
        // 0.8 undoes 1.25, so one press of each returns to the same scale unless the clamp
        // intervened.
        zoom(0.8);
        return;
    }
    QWidget::keyPressEvent(event);
}
