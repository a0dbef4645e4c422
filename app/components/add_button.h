#pragma once
// The add action of a list screen ("Add Expense", "New Purchase"). At phone width it floats at the
// bottom right corner of the screen; on the desktop it stands in the screen's header or action
// row, since there a floating button would cover the figures of the rows under it and the
// table's scroll bar. It moves between the two when the screen's layout frame turns wide or
// narrow (common::isWide).
//
//   m_add = new AddButton(QStringLiteral("add"), QStringLiteral("Add Expense"), this,
//                         [bar](QWidget *b) { bar->addAction(b); });

#include "components/tap.h"

#include <functional>

class AddButton final : public Tap {
    Q_OBJECT
public:
    // `screen`: what it floats over at phone width. `dock` puts it in its place on the desktop
    // (adds it to the header's or the action row's layout). `margin`: its distance from the
    // screen's edges while it floats.
    AddButton(const QString &icon, const QString &text, QWidget *screen,
              std::function<void(QWidget *)> dock, int margin = 20);

    // Floating over the screen (phone width), rather than in its header or action row.
    bool isFloating() const { return m_floating; }
    // The room a list keeps free under its last row while the button floats over it.
    static constexpr int floatingRoom = 76;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the place the screen's width asks for, and floats into its corner.
    void settle();

    QWidget *m_screen;
    std::function<void(QWidget *)> m_dock;
    int m_margin;
    bool m_floating = true;
    bool m_placed = false;
    bool m_wanted = true; // shown unless the screen hides it
    bool m_moving = false;
};
