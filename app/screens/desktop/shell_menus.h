#pragma once
// The two menus of the desktop shell: the dark left menu of the working sections and the light
// right menu of reports and system items with its delete-account and log-out foot.

#include "screens/desktop/shell_parts.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace desktop {

// A row of the left menu.
class DarkItem final : public Tappable {
    Q_OBJECT
public:
    DarkItem(Item item, std::function<void()> onTap, QWidget *parent = nullptr);
    const Item &item() const { return m_item; }
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Item m_item;
    bool m_current = false;
};

// A tile of the right menu: the icon on a tint of its colour, then the label.
class LightTile final : public Tappable {
    Q_OBJECT
public:
    LightTile(QString icon, QString label, QRgb colour, std::function<void()> onTap,
              QWidget *parent = nullptr);
    QString label() const { return m_label; }
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QString m_label;
    QRgb m_colour;
    bool m_current = false;
};

// The dark menu at the left.
class LeftMenu final : public QWidget {
    Q_OBJECT
public:
    explicit LeftMenu(std::function<void(const QString &)> onOpen, QWidget *parent = nullptr);
    void refresh(bool owner, const QString &currentId);
    // The group titles and the item ids shown, in order.
    QStringList groupTitles() const { return m_titles; }
    QList<DarkItem *> items() const { return m_items; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild(bool owner);

    std::function<void(const QString &)> m_onOpen;
    QVBoxLayout *m_column;
    QWidget *m_content;
    QList<DarkItem *> m_items;
    QStringList m_titles;
    int m_owner = -1;
};

// The light menu at the right.
class RightMenu final : public QWidget {
    Q_OBJECT
public:
    RightMenu(std::function<void(const QString &)> onOpen, std::function<void()> onDelete,
              std::function<void()> onLogout, QWidget *parent = nullptr);
    void refresh(bool owner, const QString &currentId);
    QStringList headTitles() const { return m_titles; }
    // The item tiles by item id.
    const QHash<QString, LightTile *> &tiles() const { return m_tiles; }
    LightTile *deleteTile() const { return m_delete; }
    LightTile *logoutTile() const { return m_logout; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild(bool owner);

    std::function<void(const QString &)> m_onOpen;
    QVBoxLayout *m_column;
    QWidget *m_content;
    QHash<QString, LightTile *> m_tiles;
    QStringList m_titles;
    LightTile *m_delete;
    LightTile *m_logout;
    int m_owner = -1;
};

} // namespace desktop
