#pragma once
// The bottom navigation of the phone-style home: equal entries with an icon and a label; the
// selected one is marked by a short bar at its top, a filled icon, a bolder label and a small
// gold dot (the marks glide to a new entry). It keeps no selection of its own: the home tells
// it which index is selected, and it reports taps.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

class BottomNav final : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        int index;
        QString label;
        QString icon;
        QString selectedIcon;
    };

    BottomNav(int selected, std::function<void(int)> onTap, QWidget *parent = nullptr);

    // The entries the signed-in role sees (staff have no "Reports").
    static QList<Entry> entries(bool owner);

    void setSelected(int index);
    int selected() const { return m_selected; }
    QList<Entry> shown() const { return m_entries; }
    // Taps the entry of that index as a click would.
    void tapIndex(int index);
    QSize sizeHint() const override { return {412, 62}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    int slotOf(int index) const;

    QList<Entry> m_entries;
    int m_selected;
    std::function<void(int)> m_onTap;
    QVariantAnimation *m_slide;
    double m_markAt = 0; // the slot the marks are drawn at (between slots while moving)
};
