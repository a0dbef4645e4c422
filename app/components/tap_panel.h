#pragma once
// The clickable card: a white panel that acts as one button (lists of stock, catalogue rows,
// the stock summary's rows).

#include "components/surface.h"

#include <QColor>
#include <functional>

// A panel that acts as one button: a click, Enter or Space runs its tap action; it takes the
// keyboard focus and shows the focus ring. Without a tap action it is a plain panel.
class TapPanel : public Surface {
    Q_OBJECT
public:
    explicit TapPanel(std::function<void()> onTap, QWidget *parent = nullptr);
    void setRestingBorder(const QColor &c);
    bool isTappable() const { return bool(m_onTap); }

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    std::function<void()> m_onTap;
    QColor m_border;
    bool m_pressed = false;
};
