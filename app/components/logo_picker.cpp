/*
 * Shows a chosen logo in a 64 x 64 preview beside a button that runs an asynchronous image
 * chooser. setFile stores the path, mirrors it on the entryValue property and decodes a reduced
 * copy, which the preview paints through an event filter. setError shows the error label only
 * while its text is not empty. pick awaits pickLogoImage and calls setFile before the onPicked
 * callback, so the callback runs with the preview already updated.
 */
#include "components/logo_picker.h"

#include "components/icons.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

LogoPicker::LogoPicker(std::optional<QString> file, std::function<void(const QString &)> onPicked,
                       const QString &error, QWidget *parent)
    : QWidget(parent), m_onPicked(std::move(onPicked))
{
    setObjectName(QStringLiteral("logoPicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(14);
    m_preview = new QWidget(this);
    m_preview->setObjectName(QStringLiteral("logoPreview"));
    m_preview->setFixedSize(64, 64);
    // The preview has no paint code of its own; this filter sends its Paint events to eventFilter
    // below.
    m_preview->installEventFilter(this);
    row->addWidget(m_preview, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout();
    column->setSpacing(6);
    m_button = new QPushButton(QStringLiteral("Shop logo"), this);
    m_button->setObjectName(QStringLiteral("logoButton"));
    m_button->setIcon(icons::icon(QStringLiteral("image"), QColor(theme::brand)));
    m_button->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setProperty("fieldError", true);
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    column->addStretch();
    row->addLayout(column, 1);
    connect(m_button, &QPushButton::clicked, this, [this] { pick(); });
    // The error label's visibility comes from the given text, so an empty error starts hidden.
    setFile(file);
    setError(error);
}

void LogoPicker::setFile(std::optional<QString> file)
{
    m_file = file;
    // What it holds, for a form that asks before a picked logo is lost.
    setProperty("entryValue", m_file.value_or(QString()));
    // Cleared first, so a missing file or one the reader cannot decode leaves a null image and the
    // preview falls back to the storefront icon.
    m_image = QImage();
    if (file) {
        QImageReader reader(*file);
        // Applies the orientation stored in the file, so a photo taken sideways shows upright.
        reader.setAutoTransform(true);
        // Large photos are read scaled down: the preview is small.
        const QSize full = reader.size();
        // Example: a 4000 x 3000 photo is read as 512 x 384; an image of 512 or less on both sides
        // is read at full size, and an invalid size skips scaling.
        if (full.isValid() && (full.width() > 512 || full.height() > 512))
            reader.setScaledSize(full.scaled(512, 512, Qt::KeepAspectRatio));
        m_image = reader.read();
    }
    m_preview->update();
}

void LogoPicker::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

QString LogoPicker::errorText() const
{
    // A hidden label counts as no error, even if it still holds old text.
    return m_error->isHidden() ? QString() : m_error->text();
}

QCoro::Task<void> LogoPicker::pick()
{
    // The widget may be destroyed while the chooser is open; the guarded pointer is then null and
    // the check below returns before any member is touched.
    QPointer<LogoPicker> self = this;
    const std::optional<QString> path = co_await pickLogoImage(this);
    if (!self || !nav::isOpen(self) || !path)
        co_return;
    setFile(*path);
    if (m_onPicked)
        m_onPicked(*path);
}

bool LogoPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_preview && event->type() == QEvent::Paint) {
        QPainter p(m_preview);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.addRoundedRect(QRectF(m_preview->rect()), 8, 8);
        p.fillPath(path, QColor(theme::pictureEmpty));
        if (!m_image.isNull()) {
            // Cropped to the rounded square.
            p.setClipPath(path);
            QSizeF s = m_image.size();
            // Cover scaling: a 512 x 384 image becomes about 85.3 x 64, drawn from x about -10.7,
            // so the overflow is clipped and no empty band shows.
            s.scale(m_preview->size(), Qt::KeepAspectRatioByExpanding);
            // The 64 here matches the fixed preview size set in the constructor.
            p.drawImage(QRectF((64 - s.width()) / 2, (64 - s.height()) / 2, s.width(), s.height()),
                        m_image);
        } else {
            // A 40 x 40 icon at 12, 12 sits centred in the 64 square.
            icons::paint(p, QStringLiteral("storefront"), QRectF(12, 12, 40, 40),
                         QColor(theme::muted));
        }
        // Returning true stops the preview's own paint handling.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
