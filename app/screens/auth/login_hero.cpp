/*
 * Paints the sign-in header: a navy panel with glows, waves and dots, a floating logo with four
 * badges, the two-colour wordmark and a tagline pill. The still parts are painted once into a
 * cached pixmap for each size and pixel ratio. FloatingArt and HeroTitle cache their own pixmaps
 * and images. A QVariantAnimation holds a 0 to 1 value over a 6-second loop and is never started.
 * A timer instead sets its current time from an elapsed clock plus a saved phase, and each value
 * change lets FloatingArt repaint only when the rounded step changes. The timer runs only while
 * the header is visible and its window is neither hidden nor minimised, watched through an event
 * filter on the window.
 */
#include "screens/auth/login_hero.h"

#include "components/brand_logo.h"
#include "components/icons.h"
#include "components/ui.h"
#include "ui/theme.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <functional>

namespace {

constexpr QRgb orange = theme::amber;

// The logo with its ring and four drifting badges: the only part that moves. Its pieces are
// drawn once into pixmaps and only placed on each frame, and a frame is drawn only when the
// pieces have moved by a visible step.
class FloatingArt final : public QWidget {
public:
    FloatingArt(const LoginHero *hero, QWidget *parent) : QWidget(parent), m_hero(hero)
    {
        setObjectName(QStringLiteral("floatingArt"));
        setFixedSize(260, 170);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    // Asks for a frame when the pieces would stand elsewhere than on the last one.
    void follow()
    {
        // floatValue lies between 0 and 1, so the step runs from 0 to 16. For example, 0.5 gives
        // step 8.
        const int step = qRound(m_hero->floatValue() * kSteps);
        // m_step starts at -1, so the first call always asks for a frame.
        if (step != m_step) {
            m_step = step;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal dpr = devicePixelRatioF();
        // The pieces are redrawn on the first paint or when the widget moves to a screen with
        // another pixel ratio.
        if (m_pieces.isEmpty() || m_dpr != dpr)
            render(dpr);
        const double t = double(m_step) / kSteps;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Piece 0, the ring, is as large as the widget and never moves.
        p.drawPixmap(QPointF(0, 0), m_pieces.at(0));
        const QPointF c = QRectF(rect()).center();
        const double w = width(), h = height();
        // The 92-pixel logo is centred and rises by up to 3 pixels as t goes from 0 to 1.
        p.drawPixmap(QPointF(c.x() - 46, c.y() - 46 - 3 * t), m_pieces.at(1));
        // Badges: their pixmaps start a pixel before their boxes.
        const QPointF rim(1, 1);
        // The top-left badge rises by 6 and the top-right one sinks by 6. The bottom-left one goes
        // from h minus 40 to h minus 46, and the bottom-right one moves the other way.
        p.drawPixmap(QPointF(12, 18 - 6 * t) - rim, m_pieces.at(2));
        p.drawPixmap(QPointF(w - 10 - 44, 8 + 6 * t) - rim, m_pieces.at(3));
        p.drawPixmap(QPointF(26, h - 36 - (4 + 6 * t)) - rim, m_pieces.at(4));
        p.drawPixmap(QPointF(w - 24 - 36, h - 36 - (10 - 6 * t)) - rim, m_pieces.at(5));
    }

private:
    // Steps of the way there: the biggest move, 6 pixels, goes in steps under half a pixel.
    static constexpr int kSteps = 16;

    static QPixmap piece(QSizeF size, qreal dpr, const std::function<void(QPainter &)> &draw)
    {
        // The pixmap holds physical pixels, and the ratio set on it lets the drawing lambdas work
        // in logical units.
        QPixmap pm((size * dpr).toSize());
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        return pm;
    }

    void render(qreal dpr)
    {
        m_dpr = dpr;
        m_pieces.clear();
        const QSizeF size(width(), height());
        // Two rings around the centre, with radii 75 and 61. The outer one is 150 across, so it
        // fits the 170-pixel height.
        m_pieces << piece(size, dpr, [size](QPainter &p) {
            const QPointF c(size.width() / 2, size.height() / 2);
            p.setPen(QPen(ui::withAlpha(theme::white, 0.18), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 75, 75);
            p.setPen(QPen(QColor(theme::border), 1));
            p.setBrush(ui::withAlpha(theme::white, 0.10));
            p.drawEllipse(c, 61, 61);
        });
        m_pieces << piece(QSizeF(92, 92), dpr,
                          [](QPainter &p) { BrandLogo::paint(p, QRectF(0, 0, 92, 92)); });
        const struct {
            double side;
            const char *icon;
            QRgb fill;
        } badges[] = {{40, "receipt", theme::green},
                      {44, "rupee", theme::collect},
                      {36, "barcode", theme::violet},
                      {36, "smartphone", theme::teal}};
        for (const auto &b : badges) {
            // A pixel of room around it for the outline, drawn half outside the box.
            m_pieces << piece(QSizeF(b.side + 2, b.side + 2), dpr, [b](QPainter &p) {
                LoginHero::_badge(p, QRectF(1, 1, b.side, b.side), QString::fromLatin1(b.icon),
                                  QColor(b.fill));
            });
        }
    }

    const LoginHero *m_hero;
    QList<QPixmap> m_pieces;
    qreal m_dpr = 0;
    int m_step = -1;
};

// "Velmora": "Vel" white and "mora" orange, tinted by a white-to-pale-blue gradient.
class HeroTitle final : public QWidget {
public:
    explicit HeroTitle(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("heroTitle"));
        setAccessibleName(QStringLiteral("Velmora"));
        const QFontMetrics fm(titleFont());
        // Four pixels wider than the word, because the text is drawn from x = 2.
        setFixedSize(fm.horizontalAdvance(QStringLiteral("Velmora")) + 4, fm.height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal dpr = devicePixelRatioF();
        // Redrawn only on the first paint or a change of pixel ratio. The size is fixed, so no
        // other change needs a new image.
        if (m_image.isNull() || m_image.devicePixelRatio() != dpr)
            m_image = render(dpr);
        QPainter p(this);
        p.drawImage(QPointF(0, 0), m_image);
    }

private:
    static QFont titleFont()
    {
        QFont f(QStringLiteral("Noto Sans"));
        f.setPixelSize(40);
        f.setWeight(QFont::ExtraBold);
        return f;
    }
    QImage render(qreal dpr) const
    {
        QImage img(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setFont(titleFont());
            const QFontMetrics fm(titleFont());
            const QString first = QStringLiteral("Vel");
            p.setPen(Qt::white);
            p.drawText(QPointF(2, fm.ascent()), first);
            p.setPen(QColor(orange));
            p.drawText(QPointF(2 + fm.horizontalAdvance(first), fm.ascent()),
                       QStringLiteral("mora"));
        }
        // The tint multiplies every pixel by the gradient's colour at its column.
        const QColor to(theme::heroTint);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // The factor runs from 0 at the left column to 1 at the right. The width check
                // avoids dividing by zero for a one-pixel image.
                const double f = img.width() > 1 ? double(x) / (img.width() - 1) : 0;
                // Each channel is scaled by a value between the tint's fraction and 1. For
                // example, a red fraction of 0.8 at the middle column scales red by 0.9.
                const double r = 1 + (to.redF() - 1) * f, g = 1 + (to.greenF() - 1) * f,
                             b = 1 + (to.blueF() - 1) * f;
                const QRgb px = line[x];
                // The factors never go above 1 and alpha is kept, so the premultiplied colour
                // channels stay at or below alpha.
                line[x] =
                    qRgba(int(qRed(px) * r), int(qGreen(px) * g), int(qBlue(px) * b), qAlpha(px));
            }
        }
        return img;
    }
    mutable QImage m_image;
};

} // namespace

void HeaderWaves::paint(QPainter &p, const QSizeF &size) const
{
    const double w = size.width(), h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(theme::white, 0.07));
    for (int i = 0; i < 2; ++i) {
        // The two bands start at 50% and 70% of the height. Each is filled down to the bottom, so
        // where they overlap the translucent white builds up.
        const double y0 = (0.5 + 0.2 * i) * h;
        QPainterPath path(QPointF(0, y0));
        path.cubicTo(QPointF(0.3 * w, y0 - 30), QPointF(0.6 * w, y0 + 24), QPointF(w, y0 - 16));
        path.lineTo(w, h);
        path.lineTo(0, h);
        path.closeSubpath();
        p.drawPath(path);
    }
    p.restore();
}

LoginHero::LoginHero(int topInset, bool otpStep, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_float(new QVariantAnimation(this)), m_frames(new QTimer(this)),
      m_onBack(std::move(onBack)), m_otp(otpStep)
{
    setObjectName(QStringLiteral("loginHero"));
    // The height is fixed, so the header keeps its layout height while the width follows the
    // window.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One loop is 3 s forwards and 3 s back; the easing is applied to each half in floatValue.
    // The animation holds the curve; the frames below move it along, at a modest rate rather
    // than the 60 per second an animation would run at.
    m_float->setStartValue(0.0);
    m_float->setEndValue(1.0);
    m_float->setDuration(6000);
    m_float->setLoopCount(-1);
    m_frames->setInterval(1000 / kFramesPerSecond);
    connect(m_frames, &QTimer::timeout, this,
            [this] { m_float->setCurrentTime(int((m_phaseMs + m_clock.elapsed()) % 6000)); });

    auto *column = new QVBoxLayout(this);
    // The 78-pixel bottom margin leaves room under the pill.
    column->setContentsMargins(16, topInset + 6, 16, 78);
    column->setSpacing(6);
    auto *backRow = new QWidget(this);
    // The row keeps its 44 pixels even when the back button is hidden, so the header is the same
    // height on both steps.
    backRow->setFixedHeight(44);
    auto *backLayout = new QHBoxLayout(backRow);
    backLayout->setContentsMargins(0, 0, 0, 0);
    m_back = new QToolButton(backRow);
    m_back->setObjectName(QStringLiteral("heroBack"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setFixedSize(40, 40);
    m_back->setIconSize(QSize(22, 22));
    m_back->setIcon(icons::icon(QStringLiteral("back"), Qt::white));
    m_back->setCursor(Qt::PointingHandCursor);
    theme::mark(m_back, "glassButton");
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_onBack)
            m_onBack();
    });
    backLayout->addWidget(m_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    backLayout->addStretch();
    column->addWidget(backRow);

    auto *art = new FloatingArt(this, this);
    column->addWidget(art, 0, Qt::AlignHCenter);
    // The connection's context is art, so it ends when the art widget is destroyed.
    connect(m_float, &QVariantAnimation::valueChanged, art, [art] { art->follow(); });
    column->addSpacing(2);
    column->addWidget(new HeroTitle(this), 0, Qt::AlignHCenter);
    column->addSpacing(4);

    auto *pill = new QWidget(this);
    pill->setObjectName(QStringLiteral("heroPill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    theme::mark(pill, "glass", QStringLiteral("pill"));
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(12, 6, 14, 6);
    pillRow->setSpacing(6);
    pillRow->addWidget(ui::iconLabel(QStringLiteral("sparkle"), 16, QColor(orange), pill));
    auto *tagline = ui::label(QStringLiteral("Smart billing & stock for mobile shops"),
                              theme::Text::DetailStrong, Qt::white, pill);
    tagline->setObjectName(QStringLiteral("heroTagline"));
    pillRow->addWidget(tagline);
    column->addWidget(pill, 0, Qt::AlignHCenter);

    setOtpStep(otpStep);
}

void LoginHero::setOtpStep(bool otpStep)
{
    m_otp = otpStep;
    m_back->setVisible(otpStep);
}

double LoginHero::floatValue() const
{
    const double raw = m_float->currentValue().toDouble();
    // Folds the loop into there and back. For example, raw 0.25 and raw 0.75 both give 0.5, and
    // raw 1.0 gives 0.
    const double there = raw < 0.5 ? raw * 2 : 2 - raw * 2;
    static const QEasingCurve curve(QEasingCurve::InOutCubic);
    // The clamp keeps the curve's input within 0 to 1. For example, raw 0.1 gives 0.2, which
    // InOutCubic eases to 0.032.
    return curve.valueForProgress(std::clamp(there, 0.0, 1.0));
}

void LoginHero::_badge(QPainter &p, const QRectF &box, const QString &icon, const QColor &fill)
{
    const double s = box.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::withAlpha(theme::white, 0.6), 1.5));
    p.setBrush(fill);
    // The corner radius is 32% of the side, so a 40-pixel badge has 12.8-pixel corners. The
    // 1.5-pixel outline straddles the box edge.
    p.drawRoundedRect(box, 0.32 * s, 0.32 * s);
    const double i = 0.5 * s;
    // The white icon is half the badge's side and centred, so a 40-pixel badge holds a 20-pixel
    // icon.
    icons::paint(p, icon, QRectF(box.center().x() - i / 2, box.center().y() - i / 2, i, i),
                 Qt::white);
    p.restore();
}

bool LoginHero::isMoving() const
{
    return m_frames->isActive();
}

void LoginHero::startMotion()
{
    QWidget *w = window();
    // Does nothing while the header is not visible, while its window is minimised or hidden, or
    // while the timer already runs.
    if (!isVisible() || (w && (w->isMinimized() || w->isHidden())) || m_frames->isActive())
        return;
    // The clock restarts from zero and m_phaseMs carries the earlier position, so motion resumes
    // where it stopped.
    m_clock.restart();
    m_frames->start();
}

void LoginHero::stopMotion()
{
    if (!m_frames->isActive())
        return;
    // Resumes where it stopped.
    m_phaseMs = (m_phaseMs + m_clock.elapsed()) % 6000;
    m_frames->stop();
}

void LoginHero::showEvent(QShowEvent *)
{
    // Minimising the window or hiding it does not hide the header itself: the window says so.
    if (m_watched != window()) {
        // When the header has moved to another window, the filter comes off the old window before
        // going on the new one.
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window();
        m_watched->installEventFilter(this);
    }
    startMotion();
}

void LoginHero::hideEvent(QHideEvent *)
{
    stopMotion();
}

bool LoginHero::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Show:
            // A restore or a show calls startMotion, which still checks the header's own
            // visibility.
            if (m_watched->isMinimized())
                stopMotion();
            else
                startMotion();
            break;
        case QEvent::Hide:
            stopMotion();
            break;
        default:
            break;
        }
    }
    // Events go on to the base handler, so the window still receives them.
    return QWidget::eventFilter(watched, event);
}

void LoginHero::resizeEvent(QResizeEvent *)
{
    // Drops the cached background so the next paint rebuilds it at the new size.
    m_background = QPixmap();
}

void LoginHero::paintEvent(QPaintEvent *event)
{
    // The header stands still; only the art moves, and where it moves the header is placed
    // again from this picture rather than painted anew.
    const qreal dpr = devicePixelRatioF();
    if (m_background.isNull() || m_background.devicePixelRatio() != dpr) {
        m_background = QPixmap(size() * dpr);
        m_background.setDevicePixelRatio(dpr);
        m_background.fill(Qt::transparent);
        QPainter p(&m_background);
        paintBackground(p);
    }
    QPainter p(this);
    const QRect area = event->rect();
    // Copies only the exposed area. The source rectangle is in physical pixels, so at dpr 2 the
    // area (10, 20, 30, 40) reads from (20, 40, 60, 80).
    p.drawPixmap(area, m_background,
                 QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
}

void LoginHero::paintBackground(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // Navy, lower corners rounded; everything below is clipped to that shape.
    QPainterPath shape;
    shape.moveTo(r.topLeft());
    shape.lineTo(r.topRight());
    shape.lineTo(r.right(), r.bottom() - 8);
    // Each bottom corner is a quarter arc of a 16-pixel square, which gives an 8-pixel radius.
    shape.arcTo(QRectF(r.right() - 16, r.bottom() - 16, 16, 16), 0, -90);
    shape.lineTo(r.left() + 8, r.bottom());
    shape.arcTo(QRectF(r.left(), r.bottom() - 16, 16, 16), 270, -90);
    shape.closeSubpath();
    p.fillPath(shape, QColor(theme::navy));
    // The glows below run past the widget's edges, and the clip cuts them to the panel's shape.
    p.setClipPath(shape);

    auto glow = [&p](const QRectF &square, QRgb centre, double opacity) {
        QRadialGradient g(square.center(), square.width() / 2);
        g.setColorAt(0, ui::withAlpha(centre, opacity));
        g.setColorAt(1, ui::withAlpha(centre, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(square);
    };
    // This square reaches 50 pixels past the right edge and 60 above the top, so only part of the
    // blue glow shows, near the top-right corner.
    glow(QRectF(r.right() + 50 - 220, r.top() - 60, 220, 220), theme::glowBlue, 0.45);
    // The violet glow sits 60 pixels left of the panel and 40 below it, so its glow shows only at
    // the lower-left corner.
    glow(QRectF(r.left() - 60, r.bottom() + 40 - 200, 200, 200), theme::glowViolet, 0.40);

    HeaderWaves().paint(p, r.size());

    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(theme::white, 0.7));
    const struct {
        double fx, fy, d;
    } dots[] = {
        {0.12, 0.30, 4}, {0.86, 0.22, 3}, {0.78, 0.62, 5}, {0.18, 0.70, 3}, {0.50, 0.12, 3}};
    for (const auto &dot : dots) {
        // A fraction f places the dot like an alignment of 2f - 1: 0 at one edge, 1 at the other.
        const double x = dot.fx * (r.width() - dot.d);
        const double y = dot.fy * (r.height() - dot.d);
        // For example, at a width of 412 the first 4-pixel dot sits at x = 0.12 × 408 = 48.96.
        p.drawEllipse(QRectF(x, y, dot.d, dot.d));
    }
}
