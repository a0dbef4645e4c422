#include "components/chip_row.h"

#include "components/icons.h"
#include "ui/theme.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {

constexpr int arrowSize = 26;
// Room kept beside a chip shown whole, so that an arrow does not cover it.
constexpr int arrowRoom = arrowSize + 6;

QToolButton *arrow(const QString &icon, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icons::icon(icon, QColor(theme::ink)));
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(arrowSize, arrowSize);
    b->setCursor(Qt::PointingHandCursor);
    // The keyboard reaches every chip itself; the arrows are for the pointer.
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("chipArrow", true); // the theme's round white arrow
    b->hide();
    return b;
}

} // namespace

ChipRow::ChipRow(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("chipRow"));
    setProperty("scrollsSideways", true);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    m_strip = new QWidget();
    m_strip->setObjectName(QStringLiteral("chipStrip"));
    m_strip->setAutoFillBackground(false);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    setWidget(m_strip);
    m_back = arrow(QStringLiteral("chevron_left"), QStringLiteral("chipsBack"), this);
    m_forward = arrow(QStringLiteral("chevron_right"), QStringLiteral("chipsForward"), this);
    connect(m_back, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_forward, &QToolButton::clicked, this, [this] { step(+1); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeArrows(); });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        placeArrows();
        revealLater();
    });
}

void ChipRow::addChip(QWidget *chip)
{
    chip->setParent(m_strip);
    chip->installEventFilter(this);
    m_row->addWidget(chip);
}

void ChipRow::addStretch()
{
    m_row->addStretch(1);
}

bool ChipRow::cutAtStart() const
{
    return horizontalScrollBar()->value() > horizontalScrollBar()->minimum();
}

bool ChipRow::cutAtEnd() const
{
    return horizontalScrollBar()->value() < horizontalScrollBar()->maximum();
}

void ChipRow::showChip(QWidget *chip)
{
    if (!chip || !m_strip->isAncestorOf(chip))
        return;
    m_shown = chip;
    reveal();
    revealLater();
}

void ChipRow::reveal()
{
    // Before the row is laid out its width says nothing: the chip is shown again when the row
    // gets its width or its chips change.
    if (!m_shown || !isVisible() || viewport()->width() <= 0)
        return;
    QScrollBar *bar = horizontalScrollBar();
    const int left = m_shown->x();
    const int right = m_shown->x() + m_shown->width();
    const int seen = viewport()->width();
    const int from = bar->value();
    if (left - (left > 0 ? arrowRoom : 0) < from)
        bar->setValue(std::max(0, left - arrowRoom));
    else if (right + (right < m_strip->width() ? arrowRoom : 0) > from + seen)
        bar->setValue(std::min(bar->maximum(), right + arrowRoom - seen));
}

void ChipRow::step(int direction)
{
    QScrollBar *bar = horizontalScrollBar();
    bar->setValue(bar->value() + direction * std::max(40, viewport()->width() * 2 / 3));
}

void ChipRow::placeArrows()
{
    const int y = (height() - arrowSize) / 2;
    m_back->move(0, y);
    m_forward->move(width() - arrowSize, y);
    m_back->setVisible(cutAtStart());
    m_forward->setVisible(cutAtEnd());
    m_back->raise();
    m_forward->raise();
}

void ChipRow::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
    placeArrows();
    revealLater();
}

void ChipRow::showEvent(QShowEvent *e)
{
    QScrollArea::showEvent(e);
    placeArrows();
    revealLater();
}

void ChipRow::revealLater()
{
    // The strip places its chips after the row hears of its new size: look once they stand.
    if (m_revealQueued)
        return;
    m_revealQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_revealQueued = false;
            reveal();
        },
        Qt::QueuedConnection);
}

void ChipRow::wheelEvent(QWheelEvent *e)
{
    const int delta = e->angleDelta().y() ? e->angleDelta().y() : e->angleDelta().x();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta / 2);
    e->accept();
}

bool ChipRow::eventFilter(QObject *watched, QEvent *event)
{
    // A chip the keyboard reaches comes whole into view (the focus a window hands out as it
    // opens is no choice of the user's).
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
            why == Qt::ShortcutFocusReason || why == Qt::OtherFocusReason)
            if (auto *chip = qobject_cast<QWidget *>(watched))
                showChip(chip);
    }
    return QScrollArea::eventFilter(watched, event);
}
