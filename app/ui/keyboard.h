#pragma once
// Keyboard conventions of the whole program that no single widget keeps by itself:
// - Enter and Return press the focused button, as Space does (Qt's buttons answer only Space
//   outside dialogs); a tool button with a menu opens it. Held keys press once. Controls code
//   none of this themselves: a painted card that acts as one button but is no QAbstractButton
//   is marked pressable and is pressed by Enter, Return and Space alike.
// - Scrolling pages do not take the keyboard; the controls in them do.
// - The mouse wheel scrolls the page: over a closed drop-down (or a box of numbers) it goes on
//   to the page around it, whether or not that control has the keyboard, so that a value never
//   changes as it passes under the pointer. Values change by their open list or by keys.
// - Where the keyboard goes when a screen opens (nav::Navigator calls focusEntry).
// - While a change is on its way for a screen (ui/hold), nothing on it acts on a key or a press;
//   install() tells the holds the window each press or key of the user goes to.

#include <QList>
#include <functional>

class QAbstractScrollArea;
class QApplication;
class QShortcut;
class QWidget;

namespace keyboard {

// Installs these on the application; again is harmless.
void install(QApplication &app);

// Marks a card that acts as one button (a painted panel, no QAbstractButton): Enter, Return and
// Space on it run `press`, once for a held key. Mark only a card that has an action.
void markPressable(QWidget *widget, std::function<void()> press);

// Where the user types first on a screen: its focus proxy when it names one; else the first
// text input, list or drop-down of its Tab chain; else its first focusable control outside its
// app bar. Null when it has none.
QWidget *entryOf(QWidget *screen);

// The screen that holds the widget: the page of its nearest screen stack, else its window.
QWidget *screenOf(QWidget *widget);

// Gives the screen's entry the keyboard, unless the keyboard already is on an input of the
// screen (a screen whose content arrives later calls it again then). A screen without a focus
// proxy is first given the keyboard itself, so that its focusInEvent may place it.
void focusEntry(QWidget *screen);

// A page read rather than filled in scrolls by Up, Down, Page Up, Page Down, Home and End
// wherever the keyboard is on the screen: these keys, as shortcuts of the screen, scroll the area
// `scroll` gives at the time (none: nothing). The keys are returned, for a screen that switches
// them off where a control moves by them itself.
QList<QShortcut *> scrollByKeys(QWidget *screen, std::function<QAbstractScrollArea *()> scroll);

} // namespace keyboard
