/*
 * Plays the loading GIF from resources, when it exists, in a widget of fixed size. Each new frame
 * triggers a repaint, and paintEvent scales the current frame to fit, keeping its aspect ratio,
 * and centres it. The movie starts when the widget is shown and pauses when it is hidden; without
 * the GIF the widget stays blank.
 */
#include "components/app_loader.h"

#include <QFile>
#include <QMovie>
#include <QPainter>

AppLoader::AppLoader(int size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setObjectName(QStringLiteral("appLoader"));
    setFixedSize(size, size);
    const QString gif = QStringLiteral(":/assets/images/loading_velmora.gif");
    if (QFile::exists(gif)) {
        m_movie = new QMovie(gif, {}, this);
        m_movie->setCacheMode(QMovie::CacheAll);
        connect(m_movie, &QMovie::frameChanged, this, [this] { update(); });
        // Showing frame 0 gives paintEvent a pixmap before the movie starts.
        m_movie->jumpToFrame(0);
    }
}

bool AppLoader::isAnimating() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}

void AppLoader::showEvent(QShowEvent *)
{
    if (m_movie && m_movie->state() != QMovie::Running)
        m_movie->start();
}

void AppLoader::hideEvent(QHideEvent *)
{
    if (m_movie)
        m_movie->setPaused(true);
}

void AppLoader::paintEvent(QPaintEvent *)
{
    if (!m_movie)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap frame = m_movie->currentPixmap();
    if (frame.isNull())
        return;
    const QSize s = frame.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), frame);
}
