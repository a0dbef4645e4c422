/*
 * Paints the sign-in widgets by hand with QPainter, using a shared set of theme colours and the
 * `mix` blend defined below. The primary button draws its own fill, focus ring and label, or a
 * spinning arc driven by a timer while busy. The code boxes put an invisible, mouse-transparent
 * QLineEdit across the widget to take the keyboard, paint six boxes from its text, and animate
 * each box from the look it had (`m_from`) to the one it should have (`m_to`). The step host shows
 * one child at a time and fades a grabbed picture of the old step over the new one as it slides
 * in.
 */
#include "screens/auth/auth_widgets.h"

#include "components/icons.h"
#include "components/ui.h"

#include "ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

const QColor kNavy(theme::navy);
const QColor kGrey(theme::disabled);
const QColor kBlue(theme::brand);
const QColor kIdleBorder(theme::borderFaint);
const QColor kBoxFill(theme::page);
const QColor kRed(theme::red);

// Blends each channel, alpha included, in floating point: t = 0 gives a, t = 1 gives b; a red of
// 0.2 blended toward 0.6 at t = 0.25 gives 0.3.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace

void slimScrollBar(QScrollArea *area)
{
    // Only the vertical bar gets the mark; the horizontal one is left as it was.
    theme::mark(area->verticalScrollBar(), "thin", QStringLiteral("auth"));
}

// ---- PrimaryButton ----

PrimaryButton::PrimaryButton(const QString &label, const QString &icon, bool iconFirst,
                             QWidget *parent)
    : QPushButton(label, parent), m_icon(icon), m_iconFirst(iconFirst), m_spin(new QTimer(this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Steps of 8 degrees every 16 ms give 45 ticks, about 0.72 s, per turn; the timer runs only
    // while busy.
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

QSize PrimaryButton::sizeHint() const
{
    // The height matches the fixed vertical policy; the 240 width is only a wish, since the
    // horizontal policy is Expanding.
    return {240, 54};
}

QSize PrimaryButton::minimumSizeHint() const
{
    return {120, 54};
}

void PrimaryButton::setProgressText(const QString &text)
{
    // An unchanged text returns early, so repeated progress reports cost no repaint.
    if (m_progress == text)
        return;
    m_progress = text;
    update();
}

void PrimaryButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    // Each change of busy drops the progress text, so a percentage from an earlier upload never
    // shows on the next spell.
    m_progress.clear();
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

void PrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A half-pixel inset keeps the antialiased edge inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = isEnabled() ? kNavy : kGrey;
    // A pressed button is lightened more than a hovered one; a disabled button ignores both.
    if (isEnabled() && isDown())
        fill = fill.lighter(130);
    else if (isEnabled() && underMouse())
        fill = fill.lighter(115);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, 8, 8);
    // The focus ring sits 2 px inside with radius 6, so it follows the outer radius of 8.
    if (hasFocus() && isEnabled()) {
        p.setPen(QPen(QColor(theme::focus), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 6, 6);
    }
    QFont f = theme::font(theme::Text::Section);
    p.setFont(f);
    const QFontMetrics fm(f);
    if (m_busy) {
        // The ring, and beside it how far an upload has gone.
        const int textWidth = m_progress.isEmpty() ? 0 : fm.horizontalAdvance(m_progress) + 10;
        // Ring and text are centred as one group: at width 240 with no text the ring starts at
        // (240 - 22) / 2 = 109; with 60 px of text, textWidth is 70 and the ring starts at 74, the
        // text at 74 + 22 + 10 = 106.
        const double left = (width() - 22 - textWidth) / 2.0;
        const QRectF ring(left, height() / 2.0 - 11, 22, 22);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree; the start moves clockwise as m_angle grows, and
        // the arc covers three quarters of the circle.
        p.drawArc(ring, -m_angle * 16, 270 * 16);
        if (textWidth) {
            p.setPen(Qt::white);
            p.drawText(
                QPointF(ring.right() + 10, height() / 2.0 + (fm.ascent() - fm.descent()) / 2.0),
                m_progress);
        }
        return;
    }
    const int iconSize = m_icon.isEmpty() ? 0 : 20;
    const int gap = iconSize ? 10 : 0;
    // The label gets the width minus 32 px of padding and the icon with its gap: at width 240 with
    // an icon, 240 - 32 - 20 - 10 = 178 px before eliding.
    const QString label = fm.elidedText(text(), Qt::ElideRight, width() - 32 - iconSize - gap);
    const int total = fm.horizontalAdvance(label) + gap + iconSize;
    double x = (width() - total) / 2.0;
    const double mid = height() / 2.0;
    auto drawIcon = [&](double at) {
        if (iconSize)
            icons::paint(p, m_icon, QRectF(at, mid - iconSize / 2.0, iconSize, iconSize),
                         Qt::white);
    };
    // The centring width includes icon and gap, so the pair stays centred whichever side the icon
    // is on.
    if (m_iconFirst) {
        drawIcon(x);
        x += iconSize + gap;
    }
    p.setPen(Qt::white);
    p.drawText(QPointF(x, mid + (fm.ascent() - fm.descent()) / 2.0), label);
    if (!m_iconFirst)
        drawIcon(x + fm.horizontalAdvance(label) + gap);
}

// ---- NumberBox ----

NumberBox::NumberBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("mobileBox"));
    // The field inside is bare: the box shows where the keyboard is, as every input box does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Either side of the move may be null; focus moving elsewhere in the window causes no
        // repaint here.
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now)))
            update();
    });
}

void NumberBox::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    update();
}

QColor NumberBox::borderColour() const
{
    // Idle returns the faint border; paintEvent swaps in the focus colour when the keyboard is
    // inside.
    switch (m_state) {
    case State::Error:
        return kRed;
    case State::Valid:
        return kBlue;
    default:
        return kIdleBorder;
    }
}

void NumberBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QWidget *focused = QApplication::focusWidget();
    // With the keyboard inside, the line is wider, and the focus colour while nothing is wrong.
    const bool ring = focused && isAncestorOf(focused);
    const double width = ring ? 2.0 : 1.5;
    p.setPen(QPen(ring && m_state == State::Idle ? QColor(theme::focus) : borderColour(), width));
    p.setBrush(kBoxFill);
    // Insetting by half the pen keeps the whole stroke, 1.5 or 2 px, inside the frame.
    p.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 8, 8);
}

// ---- OtpBoxes ----

OtpBoxes::OtpBoxes(QWidget *parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_caret(new QTimer(this))
{
    setObjectName(QStringLiteral("otpBoxes"));
    setCursor(Qt::IBeamCursor);
    // Focusing the widget hands the keyboard to the field.
    setFocusProxy(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_field->setObjectName(QStringLiteral("otpField"));
    // Room for a pasted "123 456"; the screen keeps the digits only, six at most.
    m_field->setMaxLength(12);
    m_field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    // Clicks pass through the field to mousePressEvent here, which forces the caret to the end.
    m_field->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_field->setContextMenuPolicy(Qt::NoContextMenu);
    // The field is there for the keyboard only: it draws nothing, the boxes show its text.
    auto *hide = new QGraphicsOpacityEffect(m_field);
    hide->setOpacity(0);
    m_field->setGraphicsEffect(hide);
    // The filter reports the field's focus changes, which drive the caret blink and the box looks.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        // Typing shows the caret at once instead of leaving it in the off phase of a blink.
        m_caretOn = true;
        restyle();
    });
    // Keep the caret at the end whatever keys move it, so each digit lands in the next box.
    connect(m_field, &QLineEdit::cursorPositionChanged, this, [this] {
        // Moving the caret re-emits this signal, but the positions then match, so it stops after
        // one round.
        if (m_field->cursorPosition() != m_field->text().size())
            m_field->setCursorPosition(int(m_field->text().size()));
    });
    // The animated value is the blend factor t read by restyle and paintEvent.
    m_anim.setDuration(150);
    m_anim.setStartValue(0.0);
    m_anim.setEndValue(1.0);
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_caret->setInterval(530);
    connect(m_caret, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        update();
    });
    // From and to start equal, so the first paint shows the resting look with no transition.
    for (int i = 0; i < 6; ++i)
        m_from[i] = m_to[i] = targetLook(i);
}

void OtpBoxes::setError(bool error)
{
    if (m_error == error)
        return;
    m_error = error;
    restyle();
}

OtpBoxes::Look OtpBoxes::targetLook(int i) const
{
    const int filled = int(m_field->text().size());
    Look look;
    // For text "12" with focus: boxes 0 and 1 are blue and tinted, box 2 is the next box with a 2
    // px blue border, boxes 3 to 5 are idle. With six digits no box matches filled, so none is
    // thickened.
    if (i < filled) {
        look.border = kBlue;
        look.fill = ui::withAlpha(theme::brand, 0.06);
    } else {
        look.border = kIdleBorder;
        look.fill = kBoxFill;
    }
    if (i == filled && m_field->hasFocus()) {
        look.border = kBlue;
        look.width = 2;
    }
    // An error recolours only the border; fill and width still show which boxes hold digits.
    if (m_error)
        look.border = kRed;
    return look;
}

void OtpBoxes::restyle()
{
    // Start from what is on screen now, so an animation cut short does not jump.
    const double t =
        m_anim.state() == QAbstractAnimation::Running ? m_anim.currentValue().toDouble() : 1.0;
    std::array<Look, 6> next{};
    bool changed = false;
    // Each box's current blend is frozen into m_from before the new target is computed, and the
    // animation restarts only if any target differs.
    for (int i = 0; i < 6; ++i) {
        Look now{mix(m_from[i].border, m_to[i].border, t), mix(m_from[i].fill, m_to[i].fill, t),
                 m_from[i].width + (m_to[i].width - m_from[i].width) * t};
        m_from[i] = now;
        next[i] = targetLook(i);
        changed = changed || next[i].border != m_to[i].border || next[i].fill != m_to[i].fill ||
                  next[i].width != m_to[i].width;
    }
    m_to = next;
    if (changed) {
        m_anim.stop();
        m_anim.start();
    }
    update();
}

QRectF OtpBoxes::boxRect(int i) const
{
    // Boxes are at most 44 wide with gaps of at least 4: at width 304, w = 44 and the gap is 8; at
    // width 236, w = 36 and the gap is 4; wider than 304 only the gaps grow.
    const double w = std::min(44.0, (width() - 5 * 4.0) / 6.0);
    const double gap = (width() - 6 * w) / 5.0;
    return {i * (w + gap), 0, w, 54};
}

void OtpBoxes::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t =
        m_anim.state() == QAbstractAnimation::Running ? m_anim.currentValue().toDouble() : 1.0;
    const QString text = m_field->text();
    QFont f = theme::font(theme::Text::Figure);
    p.setFont(f);
    for (int i = 0; i < 6; ++i) {
        const Look look{mix(m_from[i].border, m_to[i].border, t),
                        mix(m_from[i].fill, m_to[i].fill, t),
                        m_from[i].width + (m_to[i].width - m_from[i].width) * t};
        const QRectF r = boxRect(i);
        const double half = look.width / 2;
        p.setPen(QPen(look.border, look.width));
        p.setBrush(look.fill);
        p.drawRoundedRect(r.adjusted(half, half, -half, -half), 6, 6);
        // Only the first six characters are drawn, although the field holds up to twelve.
        if (i < text.size()) {
            p.setPen(QColor(theme::ink));
            p.drawText(r, Qt::AlignCenter, text.mid(i, 1));
        } else if (i == text.size() && m_field->hasFocus() && m_caretOn) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_error ? kRed : kBlue);
            p.drawRoundedRect(QRectF(r.center().x() - 1, r.center().y() - 11, 2, 22), 1, 1);
        }
    }
}

void OtpBoxes::mousePressEvent(QMouseEvent *e)
{
    m_field->setFocus(Qt::MouseFocusReason);
    m_field->setCursorPosition(int(m_field->text().size()));
    e->accept();
}

void OtpBoxes::resizeEvent(QResizeEvent *)
{
    // The field spans the whole widget, unseen and transparent to the mouse.
    m_field->setGeometry(rect());
}

bool OtpBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn)
            m_caret->start();
        else
            m_caret->stop();
        // Focus changes both blink state and the next box's look, so the caret is reset and the
        // boxes are restyled.
        m_caretOn = true;
        restyle();
    }
    // The base result is returned, so the field still receives its own focus events.
    return QWidget::eventFilter(watched, event);
}

// ---- CountdownRing ----

CountdownRing::CountdownRing(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("resendRing"));
    setFixedSize(18, 18);
}

void CountdownRing::setFraction(double f)
{
    // Values outside 0 to 1 are clamped, so the arc never wraps or runs backward.
    m_fraction = std::clamp(f, 0.0, 1.0);
    update();
}

void CountdownRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(kIdleBorder, 2.2));
    p.drawEllipse(r);
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The arc starts at twelve o'clock and a negative span runs clockwise: a fraction of 0.25
    // gives -1440, a quarter turn.
    p.drawArc(r, 90 * 16, -int(m_fraction * 360 * 16));
}

// ---- StepHost ----

StepHost::StepHost(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stepHost"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets layouts ask how tall the current step is at a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_anim.setDuration(260);
    m_anim.setStartValue(0.0);
    m_anim.setEndValue(1.0);
    m_anim.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this] {
        // Each frame moves and fades the new step, and repaints the fading picture of the old one.
        place();
        update();
    });
    connect(&m_anim, &QVariantAnimation::finished, this, [this] {
        // When the animation ends, the old step's picture and the new step's opacity effect are
        // dropped, leaving it plain.
        m_ghost = QPixmap();
        if (m_current)
            m_current->setGraphicsEffect(nullptr);
        place();
        update();
    });
}

void StepHost::addStep(QWidget *step)
{
    step->setParent(this);
    step->hide();
    m_steps.append(step);
    // The first step added becomes current with no animation; later steps stay hidden until
    // chosen.
    if (!m_current)
        setCurrent(step, false);
}

void StepHost::setCurrent(QWidget *step, bool animate)
{
    if (step == m_current)
        return;
    QWidget *old = m_current;
    // The change is animated only with an old step, a visible host and a real width; otherwise it
    // is instant.
    const bool run = animate && old && isVisible() && width() > 0;
    if (run)
        m_ghost = old->grab();
    if (old) {
        old->setGraphicsEffect(nullptr);
        old->hide();
    }
    m_current = step;
    step->show();
    if (run) {
        // The new step starts fully transparent; place() raises its opacity with t.
        auto *fade = new QGraphicsOpacityEffect(step);
        fade->setOpacity(0);
        step->setGraphicsEffect(fade);
        m_anim.stop();
        m_anim.start();
    } else {
        m_ghost = QPixmap();
        step->setGraphicsEffect(nullptr);
    }
    place();
    updateGeometry();
    update();
}

int StepHost::heightForWidth(int w) const
{
    if (!m_current)
        return 0;
    // A height-for-width layout in the step gives its height at that width; otherwise the step's
    // size hint is used, and 0 with no step.
    if (QLayout *l = m_current->layout(); l && l->hasHeightForWidth())
        return l->totalHeightForWidth(w);
    return m_current->sizeHint().height();
}

QSize StepHost::sizeHint() const
{
    // Before the first resize the width is 0, so 376 is used instead.
    const int w = width() > 0 ? width() : 376;
    return {w, heightForWidth(w)};
}

void StepHost::place()
{
    if (!m_current)
        return;
    const bool running = m_anim.state() == QAbstractAnimation::Running;
    const double t = running ? m_anim.currentValue().toDouble() : 1.0;
    // The slide offset shrinks to nothing: at width 400 it is 32 px at t = 0, 16 px at t = 0.5, 0
    // at t = 1, with t already eased by the OutCubic curve.
    const int dx = int(width() * 0.08 * (1 - t));
    m_current->setGeometry(dx, 0, width(), height());
    if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_current->graphicsEffect()))
        fade->setOpacity(t);
}

void StepHost::resizeEvent(QResizeEvent *)
{
    place();
}

void StepHost::paintEvent(QPaintEvent *)
{
    // The old step's picture is painted on the host, under the child, fading by 1 - t.
    if (m_ghost.isNull() || m_anim.state() != QAbstractAnimation::Running)
        return;
    QPainter p(this);
    p.setOpacity(1 - m_anim.currentValue().toDouble());
    p.drawPixmap(0, 0, m_ghost);
}

bool StepHost::event(QEvent *e)
{
    // A step whose content changed size asks its parent to lay out again.
    if (e->type() == QEvent::LayoutRequest) {
        // Asking the parent layout again picks up the step's new height, and place() resizes the
        // step to match.
        updateGeometry();
        place();
    }
    return QWidget::event(e);
}
