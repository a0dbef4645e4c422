/*
 * Makes a white rounded panel run its tap action on a left click pressed and released inside it,
 * while keyboard presses come through keyboard::markPressable. Focus swaps the resting border for
 * a two-pixel focus border. The resting colour is kept in m_border so focus-out can restore it.
 */
#include "components/tap_panel.h"

#include "ui/keyboard.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>

TapPanel::TapPanel(std::function<void()> onTap, QWidget *parent)
    : Surface(parent), m_onTap(std::move(onTap)), m_border(QColor::fromRgb(theme::borderWide))
{
    setFill(Qt::white)->setBorder(m_border)->setRadius(10);
    if (m_onTap) {
        keyboard::markPressable(this, [this] { m_onTap(); });
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setHoverFill(QColor::fromRgb(theme::rowHover));
    }
}

void TapPanel::setRestingBorder(const QColor &c)
{
    m_border = c;
    // While the panel has focus, the focus border stays, and the new colour shows at the next
    // focus-out.
    if (!hasFocus())
        setBorder(c);
}

void TapPanel::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    Surface::mousePressEvent(e);
}

void TapPanel::mouseReleaseEvent(QMouseEvent *e)
{
    // A press that began elsewhere, or a release dragged outside the panel, runs nothing.
    const bool tap = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->pos());
    m_pressed = false;
    if (tap && m_onTap)
        m_onTap();
}

void TapPanel::focusInEvent(QFocusEvent *e)
{
    setBorder(QColor::fromRgb(theme::focus), 2);
    Surface::focusInEvent(e);
}

void TapPanel::focusOutEvent(QFocusEvent *e)
{
    setBorder(m_border);
    Surface::focusOutEvent(e);
}
