#pragma once
// The list of customers or suppliers ("customers" / "suppliers", also the first path segment
// of every party endpoint). In pick mode a tapped or newly added party closes the list and goes
// back to the opener as its record; the bill screen picks its customer this way and the
// purchase form its supplier.

#include "base/json.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>
#include <utility>

class PagedList;
class AddButton;

// One party of the list on narrow windows and in pick mode (wide windows in browse mode show
// the parties as table rows, parties::listColumns).
class PartyCard : public QAbstractButton {
    Q_OBJECT
public:
    PartyCard(const json::object &party, bool supplier, bool pick, std::function<void()> onTap,
              QWidget *parent = nullptr);

    // "RK" for "ravi kumar singh", "S" for "sharma", "?" for nothing.
    static QString initials(const QString &name);
    // Index into the avatar colours: the name's first UTF-16 unit modulo 6, 0 when empty.
    static int colorIndex(const QString &name);
    // The avatar colour pairs, lighter then darker: blue, purple, green, amber, cyan, red.
    static const std::pair<QColor, QColor> &colors(int index);
    // A small rounded tag in a colour on a light tint of it.
    static QWidget *tag(const QString &text, const QColor &c = QColor(theme::slate));
    // A round tinted button that hands its link to the system.
    static QWidget *round(const QString &icon, const QColor &c, const QString &link,
                          const QString &name);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    bool m_hover = false;
};

class PartiesScreen : public QWidget {
    Q_OBJECT
public:
    PartiesScreen(QString kind, bool pick, QWidget *parent = nullptr);

    QString kind() const { return m_kind; }
    bool pick() const { return m_pick; }
    bool sup() const { return m_kind == QLatin1String("suppliers"); }
    PagedList *list() const { return m_list; }

    // Starts the list over from the first page.
    void reload();

private:
    QCoro::Task<void> _tap(json::object party);
    QCoro::Task<void> _add();

    QString m_kind;
    bool m_pick = false;
    PagedList *m_list = nullptr;
    AddButton *m_add = nullptr;
};
