#pragma once
// Screen operations every screen uses: the short notice, errors shown as notices, the yes/no
// dialog, the width rule of the two layouts and the image chooser (the busy wrapper around saves,
// common::busy, is the save runner's: ui/save_runner.h). A context is any widget of the screen
// that acts.

#include "base/json.h"
#include "net/api.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace common {

// The short notice at the bottom of the window, for a few seconds. Every notice goes when the
// sign-in ends: none stands over the sign-in screen.
void toast(QWidget *context, const QString &text);
// The same notice, for one part of the window (a screen, a hold on it): it goes as soon as
// `owner` goes or, being a widget, is hidden (its screen closed or covered), and is not shown
// for a widget that is not shown.
void toast(QWidget *context, const QString &text, QObject *owner);
// Takes down the notice in the context's window while it still says `text` (a notice that holds
// only as long as what it tells of: "Saving… wait for the answer").
void withdrawToast(QWidget *context, const QString &text);
// Notices stand above this widget when it is near the bottom of the window: a bar of actions
// or totals, a row of links.
void keepClearOfNotices(QWidget *widget);
void showError(QWidget *context, std::exception_ptr error);
void showError(QWidget *context, const std::exception &error);
QCoro::Task<bool> confirm(QWidget *context, QString title, QString text);
// The same dialog with buttons of its own words, the one that declines (`no`, left) being the
// default where `noByDefault` holds: Enter then declines as Esc does ("Stay" before leaving an
// entry).
struct Choice {
    QString yes = QStringLiteral("Yes");
    QString no = QStringLiteral("Cancel");
    bool noByDefault = false;
    // Where the question names what is on its way (a save not yet answered) or what would be
    // lost, its text read again each time a change starts or ends its way and each time an entry
    // goes by the program's own course (ui/leave's Entries), so that it never says what is no
    // longer so; the box then takes the size of its new text.
    std::function<QString()> live;
};
QCoro::Task<bool> confirm(QWidget *context, QString title, QString text, Choice choice);

// The desktop layout: the nearest layout frame (else the window) is as wide as its wide
// layouts need: 1000 logical pixels, or what the frame was marked with.
bool isWide(const QWidget *context);
// Marks a widget as a layout frame whose width isWide() reads; the frame counts as wide from
// the given width (the desktop shell's content area is a desktop place at any width it has).
void markLayoutFrame(QWidget *frame, int wideFrom = 1000);
// The width of the nearest layout frame, else of the window: the room a screen is given.
int frameWidth(const QWidget *context);

} // namespace common

// Asks for one image (an open-file dialog filtered to images on the desktop); the chosen
// file's path, or nullopt when the user cancels.
QCoro::Task<std::optional<QString>> pickLogoImage(QWidget *context);
