#pragma once
// The parts of the desktop shell's frame: hover tips with their own delay, the title bar, the
// entry bar with its buttons, the status bar and the frame around entry pages.

#include "screens/desktop/desk_items.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
#include <QMenu>

namespace desktop {

// Shows a tooltip after the pointer has rested on the widget for a while. The text is also kept
// in the widget's "tip" property.
class HoverTip final : public QObject {
    Q_OBJECT
public:
    HoverTip(QWidget *target, QString text, int delayMs);
    QString text() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_target;
    QString m_text;
    QTimer m_timer;
};

// A focusable painted control that acts on a click or on Enter / Space.
class Tappable : public QWidget {
    Q_OBJECT
public:
    explicit Tappable(std::function<void()> onTap, QWidget *parent = nullptr);
    void tap();

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    bool hovered() const { return m_hover; }
    // The focus ring every focusable control shows.
    void paintFocus(class QPainter &p, const QRectF &r, double radius, const QColor &c) const;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
    bool m_hover = false;
};

// One button of the entry bar.
class EntryButton final : public Tappable {
    Q_OBJECT
public:
    EntryButton(Item item, std::function<void()> onTap, QWidget *parent = nullptr);
    const Item &item() const { return m_item; }
    void setMode(int mode);
    int mode() const { return m_mode; }
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Item m_item;
    int m_mode = 2;
    bool m_current = false;
};

// The white bar of quick-entry buttons under the title bar.
class EntryBar final : public QWidget {
    Q_OBJECT
public:
    EntryBar(std::function<void(const QString &)> onOpen, QWidget *parent = nullptr);
    // Shows the entries the role may see and marks the current one.
    void refresh(bool owner, const QString &currentId);
    QList<EntryButton *> buttons() const { return m_buttons; }
    int mode() const { return m_mode; }
    // The width the buttons get.
    int freeWidth() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void applyMode();

    std::function<void(const QString &)> m_onOpen;
    QWidget *m_row;
    QList<EntryButton *> m_buttons;
    int m_owner = -1;
    int m_mode = 2;
};

// The bell with the unread count.
class BellButton final : public Tappable {
    Q_OBJECT
public:
    explicit BellButton(std::function<void()> onTap, QWidget *parent = nullptr);
    void setCount(int count);
    int count() const { return m_count; }
    // The badge text ("" when hidden).
    QString badgeText() const;
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_count = 0;
};

// The dark bar across the top: the product name, the current item, the shop, the bell and the
// account menu.
class TitleBar final : public QWidget {
    Q_OBJECT
public:
    TitleBar(std::function<void()> onBell, std::function<void(const QString &)> onAccount,
             QWidget *parent = nullptr);
    void refresh(const Item &current);
    QString itemLabel() const { return m_item.label; }
    QString shopText() const;
    QString accountText() const;
    BellButton *bell() const { return m_bell; }
    QWidget *accountChip() const { return m_account; }
    // Opens the account menu under the chip (tests read it back).
    QMenu *openAccountMenu();
    QMenu *accountMenu() const { return m_menu; }

    // Whether "Billing & Stock" shows beside the product name (a narrow window drops it).
    bool showsTagline() const { return m_tagline; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    // The width of the painted part at the left: the product name, the tagline when shown, the
    // separator and the current item.
    int paintedWidth(bool tagline) const;
    void reserve();

    std::function<void(const QString &)> m_onAccount;
    Item m_item;
    QLabel *m_shop;
    BellButton *m_bell;
    Tappable *m_account;
    QPointer<QMenu> m_menu;
    bool m_tagline = true;
};

// The dark bar at the bottom: GSTIN and role at the left; the main keys and today at the right.
class StatusBar final : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);
    void refresh();
    QString leftText() const { return m_left; }
    QString keysText() const;
    QString dateText() const { return m_date; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_left;
    QString m_date;
};

// The column an entry page is shown in: at most 1040 pixels wide, centred at the top of the
// content area, with thin lines left and right.
class EntryFrame final : public QWidget {
    Q_OBJECT
public:
    explicit EntryFrame(QWidget *page, QWidget *parent = nullptr);
    QWidget *page() const { return m_page; }

private:
    QWidget *m_page;
};

} // namespace desktop
