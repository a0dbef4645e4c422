#pragma once
// The desktop shell's menu items: the left menu, the entry bar, the reports list and
// the system groups of the right menu, the role filter, the lookups by id and by label, the
// one table of the shell's keys and the entry bar's width rule.
//
// An item names the screen it opens by the name under which the screen is registered
// (ui/screen_registry.h), with the arguments that screen takes; the dashboard item names none,
// the shell builds it itself.

#include "base/json.h"

#include <QColor>
#include <QKeyCombination>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace desktop {

struct Item {
    QString id;    // unique; "e_" for the entry bar, "r_" for the reports list
    QString icon;  // a name of the icon set
    QString label; // shown in menus, the entry bar, the title bar and tooltips
    QRgb accent = 0;
    QString shortcut; // "Ctrl+1", "Alt+S", "F2"; empty for none (from shellKeys())
    bool ownerOnly = false;
    QString screen; // the registered screen it opens ("" for the dashboard)
    json::object args{};
};

struct Group {
    QString title;
    QString icon; // only the right menu's groups show one
    QList<Item> items;
};

const QList<Group> &_menus();
const QList<Item> &_entries();
const QList<Item> &_reports();
const QList<Group> &_system();

// Every item: the entry bar, the left menu, the reports, the system groups.
QList<Item> _all();
// Whether the role may see and open the item.
bool _ok(const Item &item, bool owner);
// The item of that id the role may open, else the dashboard.
Item _cur(const QString &id, bool owner);
// The id of the first item the role may open whose label is exactly the text.
std::optional<QString> idOfLabel(const QString &label, bool owner);
// The item of that id, whatever the role.
std::optional<Item> byId(const QString &id);
// The items of a list the role may see, in table order.
QList<Item> visible(const QList<Item> &items, bool owner);

// An entry page is shown in the entry frame, except the IMEI search.
bool framed(const Item &item);
// The tooltip: the label, or the label, two spaces and the shortcut in parentheses.
QString tipOf(const Item &item);

// The targets of the shell's own keys, which open no item.
inline const QString refreshTarget = QStringLiteral("#refresh"); // the current item afresh
inline const QString backTarget = QStringLiteral("#back");       // back, then the dashboard

// One key of the shell and what it does: an item's id, or one of the targets above.
struct ShellKey {
    QString key; // "Ctrl+1", "Alt+S", "F2", "Esc"
    QString target;
};
// Every key of the shell, in one table: the items' shortcuts (an item's first key is the one
// its tooltip and key chip show), Ctrl+N for a sale, F5 and Esc. A key given twice leaves one of
// its actions dead, so keyClashes() of this table must stay empty.
const QList<ShellKey> &shellKeys();
// An item's shortcut as shown: its first key in the table; empty for none.
QString shortcutOf(const QString &id);
// Every key that stands twice in the table ("Alt+S: suppliers, stock"), two spellings of one
// combination included.
QStringList keyClashes(const QList<ShellKey> &keys);

// The key of a shortcut text ("Ctrl+" and "Alt+" prefixes, then a known key name); none for an
// unknown key name.
std::optional<QKeyCombination> keyOf(const QString &shortcut);

struct Binding {
    QKeyCombination key;
    QString id; // an item's id, or refreshTarget or backTarget
};
// Every key of the table whose name is known, bound for every role (opening refuses what the
// role may not open); of a key given twice, only its first action.
QList<Binding> bindings();

// The entry bar's look for a free width and a number of buttons: 2 icon, label and key chip;
// 1 icon and label; 0 icon alone.
int entryMode(int width, int count);

} // namespace desktop
