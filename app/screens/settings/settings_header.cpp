/*
 * Builds the dark header of the settings form from three widgets. TwoLineLabel re-splits its full
 * text on every resize with QTextLayout: the first line is taken as it fits, and the rest is
 * elided onto a second line. LogoTile is a button that draws a rounded 72-pixel tile with a camera
 * badge on top. It paints the picked image or a shop-front icon itself, or hosts a NetImage child
 * for the server's logo. SettingsHeader lays these out with the mobile label, the "Remove logo"
 * link and a hidden error label. It forwards clicks as pickRequested and removeRequested and takes
 * all of its state through setters.
 */
#include "screens/settings/settings_header.h"

#include "components/icons.h"
#include "components/net_image.h"
#include "components/tap.h"
#include "components/ui.h"
#include "screens/settings/data/settings_form.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
// One corner radius shared by the painted tile, the NetImage over it and, plus two, the focus
// ring.
constexpr qreal kTileRadius = 14;
} // namespace

// ---- TwoLineLabel ----

TwoLineLabel::TwoLineLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The Ignored horizontal policy keeps the full text's width out of the size hint, so the label
    // never widens its row; relayout fits the text to whatever width it is given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TwoLineLabel::setFullText(const QString &text)
{
    m_full = text;
    relayout();
}

void TwoLineLabel::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    relayout();
}

void TwoLineLabel::relayout()
{
    const int width = contentsRect().width();
    // Before the first layout the width can be zero; the full text is shown until a resize brings
    // a real width.
    if (width <= 0) {
        setText(m_full);
        return;
    }
    const QFontMetrics fm(font());
    QTextLayout layout(m_full, font());
    layout.beginLayout();
    QTextLine first = layout.createLine();
    // An empty text gives no valid line.
    if (!first.isValid()) {
        layout.endLayout();
        setText(m_full);
        return;
    }
    // Only one line is laid out. Its textLength marks where the text breaks at this width, and
    // everything after that point goes on line two.
    first.setLineWidth(width);
    layout.endLayout();
    const QString line1 = m_full.left(first.textLength()).trimmed();
    const QString rest = m_full.mid(first.textLength()).trimmed();
    // line1 is elided as well, which cuts it if it is still wider than the label.
    if (rest.isEmpty())
        setText(fm.elidedText(line1, Qt::ElideRight, width));
    else
        setText(line1 + u'\n' + fm.elidedText(rest, Qt::ElideRight, width));
}

// ---- LogoTile ----

LogoTile::LogoTile(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("logoTile"));
    // The button is fixed at 84x84, while the tile sits at (3,3) with a size of 72. That leaves
    // room for the focus ring and for the badge, which hangs past the tile's bottom-right corner.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Choose the shop logo"));
    auto *badge = new Surface(this);
    badge->setObjectName(QStringLiteral("cameraBadge"));
    badge->setFill(QColor(theme::gold))->setBorder(QColor(theme::navy), 2)->setRadius(13);
    // The badge spans 56 to 82 and overlaps the tile's corner, since the tile ends at 75.
    badge->setGeometry(56, 56, 26, 26);
    auto *row = new QHBoxLayout(badge);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ui::iconLabel(QStringLiteral("photo_camera"), 14, QColor(theme::navy), badge), 0,
                   Qt::AlignCenter);
    // Clicks on the badge pass through to the button, so the whole tile opens the chooser.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge = badge;
}

void LogoTile::setLogo(const std::optional<QString> &file, const QString &url, bool removed)
{
    // The image is cleared on every call, so an old file image never lingers when the URL or the
    // icon is shown.
    m_image = QImage();
    if (file) {
        QImageReader reader(*file);
        reader.setAutoTransform(true);
        // A large photo is read scaled down: the tile is small.
        const QSize full = reader.size();
        // Images are capped at 512 pixels. A 4000x3000 photo is read at 512x384. A file whose size
        // cannot be read ahead is read at full size.
        if (full.isValid() && (full.width() > 512 || full.height() > 512))
            reader.setScaledSize(full.scaled(512, 512, Qt::KeepAspectRatio));
        m_image = reader.read();
    }
    // A picked file or a removal leaves wantUrl empty, so the server logo is not shown.
    const QString wantUrl = (!file && !removed) ? url.trimmed() : QString();
    m_shows = file ? Shows::File : (!wantUrl.isEmpty() ? Shows::Url : Shows::Icon);
    // The NetImage is replaced only when the wanted URL changes; repeated calls with the same URL
    // keep the existing child.
    if (wantUrl != m_url) {
        delete m_net;
        m_net = nullptr;
        m_url = wantUrl;
        if (!m_url.isEmpty()) {
            QWidget *placeholder =
                ui::iconLabel(QStringLiteral("storefront"), 34, QColor(theme::navy));
            // The child is sized 72 to match the tile, and Cover fills it edge to edge.
            m_net = new NetImage(m_url, 72, placeholder, NetImage::Fit::Cover, this);
            m_net->setRadius(kTileRadius);
            m_net->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_net->move(tileRect().topLeft());
        }
    }
    if (m_net) {
        // The child is kept but hidden while a file is picked, so dropping the file shows it again
        // without making a new one.
        m_net->setVisible(m_shows == Shows::Url);
        if (m_net->isVisible())
            m_net->lower();
    }
    // The badge is raised last so that it stays above the NetImage.
    m_badge->raise();
    update();
}

void LogoTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF tile(tileRect());
    QPainterPath path;
    path.addRoundedRect(tile, kTileRadius, kTileRadius);
    p.fillPath(path, Qt::white);
    // If a picked file could not be read, the image is null and the else branch paints the icon
    // instead.
    if (m_shows == Shows::File && !m_image.isNull()) {
        p.save();
        p.setClipPath(path);
        QSizeF s = m_image.size();
        // Expanding, centring and then clipping gives a cover crop. A 512x384 image becomes 96x72
        // centred in the tile, with 12 pixels cut off each side.
        s.scale(tile.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(tile.center().x() - s.width() / 2, tile.center().y() - s.height() / 2,
                           s.width(), s.height()),
                    m_image);
        p.restore();
    } else if (m_shows != Shows::Url) {
        // An inset of 19 on each side leaves a 34-pixel icon, the same size as the NetImage
        // placeholder.
        icons::paint(p, QStringLiteral("storefront"), tile.adjusted(19, 19, -19, -19),
                     QColor(theme::navy));
    }
    // The focus ring is drawn 2 pixels outside the tile, inside the margin the 84-pixel button
    // leaves.
    if (hasFocus()) {
        p.setPen(QPen(QColor(theme::focus), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tile.adjusted(-2, -2, 2, 2), kTileRadius + 2, kTileRadius + 2);
    }
}

// ---- SettingsHeader ----

SettingsHeader::SettingsHeader(QWidget *parent) : Surface(parent)
{
    setObjectName(QStringLiteral("settingsHeader"));
    setFill(QColor(theme::navy))->setRadius(12)->setBorder(QColor());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(6);
    auto *row = new QHBoxLayout();
    row->setSpacing(14);
    m_tile = new LogoTile(this);
    connect(m_tile, &QAbstractButton::clicked, this, &SettingsHeader::pickRequested);
    row->addWidget(m_tile, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(3);
    m_name = new TwoLineLabel(this);
    m_name->setObjectName(QStringLiteral("headerShopName"));
    theme::text(m_name, theme::Text::Title, Qt::white);
    m_mobile =
        ui::label(QString(), theme::Text::DetailStrong, ui::withAlpha(theme::white, 0.8), this);
    m_mobile->setObjectName(QStringLiteral("headerMobile"));
    m_mobile->setTextFormat(Qt::PlainText);
    m_remove = new Tap(QStringLiteral("Remove logo"), this);
    m_remove->setObjectName(QStringLiteral("removeLogoButton"));
    m_remove->setIcon(icons::icon(QStringLiteral("delete"), QColor(theme::redOnNavy)));
    m_remove->setCursor(Qt::PointingHandCursor);
    theme::text(m_remove, theme::Text::BodyStrong);
    theme::mark(m_remove, "link", QStringLiteral("onDark"));
    connect(m_remove, &QPushButton::clicked, this, &SettingsHeader::removeRequested);
    texts->addStretch(1);
    texts->addWidget(m_name);
    texts->addWidget(m_mobile);
    texts->addWidget(m_remove, 0, Qt::AlignLeft);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    column->addLayout(row);

    m_error = ui::label(QString(), theme::Text::DetailStrong, QColor(theme::redOnNavy), this);
    m_error->setObjectName(QStringLiteral("logoError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_error->hide();
    column->addWidget(m_error);
    // The header starts out showing "Your shop" until a name is set.
    setShopName({});
}

void SettingsHeader::setShopName(const QString &typed)
{
    m_name->setFullText(settings::headerName(typed));
}

void SettingsHeader::setMobile(const QString &mobile)
{
    // The prefix is added even to an empty mobile.
    m_mobile->setText(QStringLiteral("+91 ") + mobile);
}

void SettingsHeader::setLogo(const std::optional<QString> &file, const QString &url, bool removed)
{
    m_tile->setLogo(file, url, removed);
    // Remove is shown exactly when LogoTile shows a file or a URL, using the same rule as its
    // wantUrl.
    m_remove->setVisible(file.has_value() || (!removed && !url.trimmed().isEmpty()));
}

void SettingsHeader::setError(const QString &message)
{
    m_error->setText(message);
    // An empty message hides the label, and errorText then reports no error.
    m_error->setVisible(!message.isEmpty());
}

QString SettingsHeader::errorText() const
{
    // A hidden label reads as no error, even though it may still hold old text.
    return m_error->isHidden() ? QString() : m_error->text();
}
