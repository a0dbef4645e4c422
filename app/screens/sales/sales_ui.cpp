/*
 * Builds the shared widgets of the sales screens. applyLook installs one style sheet whose
 * selectors match dynamic properties such as inputFrame, focused and error; the widgets here set
 * those properties and repolish so that the sheet applies again. FieldBox combines a label, a
 * framed edit row and an error line. Toggle and Spinner paint themselves. Tap adds Enter to a push
 * button, and iconTile makes a tinted square.
 */
#include "screens/sales/sales_ui.h"

#include "base/format.h"
#include "screens/sales/sales_icons.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace sales::ui {

// Because the sheet is set on the root, it reaches every descendant. It only takes effect on
// widgets that carry the matching properties, for example a QFrame with inputFrame set to true.
void applyLook(QWidget *root)
{
    root->setStyleSheet(QStringLiteral(R"(
QFrame[inputFrame="true"] { background: white; border: 1px solid #D6DCE6; border-radius: 8px; }
QFrame[inputFrame="true"][focused="true"] { border: 1px solid #1749D6; background: #FBFCFF; }
QFrame[inputFrame="true"][error="true"] { border: 1px solid #DC2626; }
QFrame[inputFrame="true"] QLineEdit { border: none; background: transparent; padding: 0px;
    min-height: 34px; font-size: 14px; }
QFrame[inputFrame="true"] QLabel { border: none; background: transparent; }
QLabel[prefix="true"] { color: #6B7489; font-weight: 600; }
QComboBox { min-height: 22px; border-radius: 8px; padding: 6px 10px; }
QComboBox[error="true"] { border: 1px solid #DC2626; }
QFrame[panel="true"] { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }
QLabel[sectionTitle="true"] { font-size: 15px; font-weight: 800; color: #15203B; }
QLabel[countBadge="true"] { background: #1749D6; color: white; border-radius: 9px;
    padding: 1px 8px; font-size: 12px; font-weight: 700; }
QLabel[note="true"] { color: #6B7489; font-size: 12px; }
QPushButton[ghost="true"] { border: none; background: transparent; color: #1749D6;
    font-weight: 700; padding: 4px 8px; }
QPushButton[ghost="true"]:hover { background: #EEF2FB; }
QPushButton[ghost="true"]:focus { background: #E3EAFB; }
QPushButton[iconButton="true"] { border: none; background: transparent; padding: 4px;
    border-radius: 6px; min-width: 0px; }
QPushButton[iconButton="true"]:hover { background: #EEF2FB; }
QPushButton[iconButton="true"]:focus { background: #E3EAFB; }
QPushButton[iconButton="true"]:disabled { background: transparent; }
QPushButton[outlinedBlue="true"] { border: 1px solid #1749D6; color: #1749D6; background: white;
    padding: 6px 12px; }
QPushButton[outlinedBlue="true"]:focus { background: #E3EAFB; }
QPushButton[chip="true"][ring="true"] { border: 2px solid #3D7BFF; }
)"));
}

// ---- FieldBox ----

FieldBox::FieldBox(const QString &label, const QString &icon, const QString &name, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_frame(new QFrame(this)),
      m_prefix(new QLabel(m_frame)), m_edit(new QLineEdit(m_frame)), m_error(new QLabel(this))
{
    // All object names derive from name. For example, "mobile" gives mobileField, mobileLabel,
    // mobileBox, mobile for the edit, and mobileError.
    setObjectName(name + QStringLiteral("Field"));
    m_label->setProperty("fieldLabel", true);
    m_label->setObjectName(name + QStringLiteral("Label"));
    m_frame->setProperty("inputFrame", true);
    m_frame->setObjectName(name + QStringLiteral("Box"));
    m_edit->setObjectName(name);
    // The filter follows the edit's focus so that the whole frame, not just the edit, shows the
    // focused look.
    m_edit->installEventFilter(this);
    m_prefix->setProperty("prefix", true);
    // The prefix stays hidden until setPrefix is given non-empty text.
    m_prefix->hide();
    m_error->setProperty("fieldError", true);
    m_error->setObjectName(name + QStringLiteral("Error"));
    m_error->setWordWrap(true);
    m_error->hide();

    auto *row = new QHBoxLayout(m_frame);
    row->setContentsMargins(10, 2, 6, 2);
    row->setSpacing(6);
    // An empty icon name adds no glyph, so the edit row begins with the prefix or the edit.
    if (!icon.isEmpty()) {
        auto *glyph = new QLabel(m_frame);
        glyph->setPixmap(icons::pixmap(icon, QColor(theme::muted), 18));
        row->addWidget(glyph);
    }
    row->addWidget(m_prefix);
    row->addWidget(m_edit, 1);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(m_label);
    col->addWidget(m_frame);
    col->addWidget(m_error);
    setFocusProxy(m_edit);
}

void FieldBox::setLabel(const QString &text)
{
    m_label->setText(text);
}

void FieldBox::setPrefix(const QString &prefix)
{
    m_prefix->setText(prefix);
    m_prefix->setVisible(!prefix.isEmpty());
}

// Relies on the frame's layout being the QHBoxLayout made in the constructor, and appends after
// the stretched edit.
void FieldBox::addTrailing(QWidget *widget)
{
    widget->setParent(m_frame);
    static_cast<QHBoxLayout *>(m_frame->layout())->addWidget(widget);
}

void FieldBox::setError(const QString &message)
{
    // Returns early when the text and visibility already match, which avoids a needless repolish
    // of the frame.
    if (m_error->text() == message && m_error->isVisible() == !message.isEmpty())
        return;
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    // The error look goes on the frame, not the FieldBox, because the sheet's error selector
    // targets the inputFrame QFrame.
    setErrorLook(m_frame, !message.isEmpty());
}

QString FieldBox::error() const
{
    return m_error->text();
}

bool FieldBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Style-sheet property selectors are not re-evaluated when a property changes, so the
        // frame is unpolished and polished again to pick up the focused rule.
        m_frame->setProperty("focused", event->type() == QEvent::FocusIn);
        m_frame->style()->unpolish(m_frame);
        m_frame->style()->polish(m_frame);
    }
    return QWidget::eventFilter(watched, event);
}

void setErrorLook(QWidget *w, bool error)
{
    // Returns early when the property already holds the value, so repeated calls cost no repolish.
    if (w->property("error").toBool() == error)
        return;
    w->setProperty("error", error);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

// ---- Toggle ----

Toggle::Toggle(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The size is fixed to the 44 x 26 sizeHint, which the paint geometry below assumes.
    setFixedSize(sizeHint());
}

void Toggle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track is inset to 42 x 20 at (1, 3), and half its height gives fully rounded ends.
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? QColor(theme::brand) : QColor(0xCB, 0xD2, 0xDE));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (hasFocus()) {
        p.setPen(QPen(QColor(theme::lightBlue), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), track.height() / 2 + 1,
                          track.height() / 2 + 1);
        p.setPen(Qt::NoPen);
    }
    // The knob is 4 less than the track's height, 16 here. It sits at x = 3 when off and at 43 -
    // 16 - 2 = 25 when on, leaving 2 px to each end.
    const qreal d = track.height() - 4;
    const qreal x = isChecked() ? track.right() - d - 2 : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

// ---- Spinner ----

Spinner::Spinner(QColor color, int size, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(size, size);
    // The arc moves 30 degrees every 40 ms, so a full turn takes 12 ticks, 480 ms.
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
    hide();
}

void Spinner::setRunning(bool running)
{
    m_running = running;
    setVisible(running);
    // The timer starts only if the spinner is actually visible, which is not the case while an
    // ancestor is hidden. showEvent starts it later, and isRunning reports false until then.
    if (running && isVisible())
        m_timer.start();
    else
        m_timer.stop();
}

void Spinner::showEvent(QShowEvent *)
{
    if (m_running)
        m_timer.start();
}

void Spinner::hideEvent(QHideEvent *)
{
    // Hiding always stops the timer, but m_running is kept, so showing the spinner again resumes
    // it.
    m_timer.stop();
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, 2.4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Qt angles are in sixteenths of a degree and count counter-clockwise, so a start that
    // decreases over time turns the 270-degree arc clockwise.
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

// ---- Tap ----

void Tap::keyPressEvent(QKeyEvent *e)
{
    // Return and Enter (the keypad key) click the button; every other key keeps QPushButton's
    // handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

QLabel *iconTile(const QString &icon, QColor tone, int side, int iconSize, QWidget *parent)
{
    auto *tile = new QLabel(parent);
    tile->setFixedSize(side, side);
    tile->setAlignment(Qt::AlignCenter);
    QColor bg = tone;
    // The background is the tone at 12% alpha behind the icon in the full tone. The corner radius
    // is a quarter of the side, so a side of 40 gives 10 px.
    bg.setAlphaF(0.12);
    tile->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: %5px;")
                            .arg(bg.red())
                            .arg(bg.green())
                            .arg(bg.blue())
                            .arg(bg.alphaF())
                            .arg(side / 4));
    tile->setPixmap(icons::pixmap(icon, tone, iconSize));
    return tile;
}

} // namespace sales::ui
