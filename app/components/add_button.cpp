/*
 * Keeps one button in one of two places, chosen by common::isWide on the screen: floating in the
 * screen's bottom-right corner at phone width, or handed to the dock callback on the desktop. The
 * constructor watches the screen's events and settles the button once, and every resize, show or
 * parent change of the screen settles it again. setVisible records the visibility the screen asks
 * for, and settle restores that visibility after reparenting.
 */
#include "components/add_button.h"

#include "components/icons.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QEvent>

AddButton::AddButton(const QString &icon, const QString &text, QWidget *screen,
                     std::function<void(QWidget *)> dock, int margin)
    : Tap(text, screen), m_screen(screen), m_dock(std::move(dock)), m_margin(margin)
{
    setCursor(Qt::PointingHandCursor);
    setIcon(icons::icon(icon, QColor(theme::white)));
    theme::text(this, theme::Text::BodyStrong);
    // A notice rises above it rather than over it while it floats at the bottom.
    common::keepClearOfNotices(this);
    screen->installEventFilter(this);
    settle();
}

void AddButton::setVisible(bool visible)
{
    // Calls made while settle is reparenting are not taken as the screen's request.
    if (!m_moving)
        m_wanted = visible;
    Tap::setVisible(visible);
}

bool AddButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                                event->type() == QEvent::ParentChange))
        settle();
    return false;
}

void AddButton::settle()
{
    const bool floating = !common::isWide(m_screen);
    // Restyling and reparenting happen only on the first call or when the layout flips; later
    // calls only reposition the button.
    if (!m_placed || floating != m_floating) {
        m_placed = true;
        m_floating = floating;
        m_moving = true;
        if (floating) {
            setParent(m_screen);
            setIconSize(QSize(20, 20));
            theme::mark(this, "action", QVariant());
            theme::mark(this, "fab", true);
            theme::mark(this, "bigAction", true);
        } else {
            setIconSize(QSize(18, 18));
            theme::mark(this, "fab", QVariant());
            theme::mark(this, "bigAction", QVariant());
            theme::mark(this, "action", QStringLiteral("navySmall"));
            if (m_dock)
                m_dock(this);
        }
        // Reparenting hides a widget, so the visibility the screen wants is put back.
        Tap::setVisible(m_wanted);
        m_moving = false;
    }
    if (m_floating) {
        adjustSize();
        move(m_screen->width() - width() - m_margin, m_screen->height() - height() - m_margin);
        raise();
    }
}
