/*
 * Reacts to the requests the REST client reports as rejected. A 401, or a 403 whose message does
 * not mention the owner, clears the token and resets the root navigator to "/login"; a 403 shows
 * the modal "Shop blocked" dialog first. The _redirecting flag, shared through the header, makes
 * any rejection that arrives during that sequence do nothing.
 */
#include "ui/session_guard.h"

#include "net/api.h"
#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sessionGuard {

QPointer<nav::Navigator> root;
bool _redirecting = false;

namespace {

QCoro::Task<void> blockedDialog(QString message)
{
    QWidget *parent = root ? root->window() : nullptr;
    // Held by QPointer because WA_DeleteOnClose deletes the dialog as soon as it closes.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("shopBlockedDialog"));
    dialog->setWindowTitle(QStringLiteral("Shop blocked"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialogs::keepOnSignOut(dialog);
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new QLabel(QStringLiteral("Shop blocked"), dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    auto *text = new QLabel(message, dialog);
    text->setObjectName(QStringLiteral("dialogText"));
    text->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(dialog);
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->setModal(true);
    // The coroutine resumes only once the dialog has closed, so the redirect in _react waits for
    // the user's OK.
    auto closed = dialogs::open(dialog);
    co_await closed;
}

} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(Api::events(), &ApiEvents::rejected, Api::events(),
                     [](int status, const QString &message) { _react(status, message); });
    // Whatever ended the sign-in (401, a blocked shop, logging out, deleting the account), its
    // dialogs, sheets and menus go with it. On the next turn of the event loop: the closing
    // resumes whoever awaited them, which must not run inside the sign-out itself.
    QObject::connect(Api::events(), &ApiEvents::signedOut, Api::events(), &dialogs::closeAll,
                     Qt::QueuedConnection);
}

QCoro::Task<void> _react(int status, QString message)
{
    // Copied into a local QPointer before any await, so a navigator destroyed while this coroutine
    // is suspended reads as null rather than dangling.
    QPointer<nav::Navigator> navigator = root;
    if (!navigator || _redirecting)
        co_return;
    // The match ignores case, so "Owner" in the message counts too. This test comes before the
    // 401/403 filter but after the redirect check, so such a notice is dropped while a sign-out
    // runs.
    if (status == 403 && message.toLower().contains(QLatin1String("owner"))) {
        common::toast(navigator, message);
        co_return;
    }
    if (status != 401 && status != 403)
        co_return;
    // Set before the first await, so rejections from other requests that fail meanwhile return at
    // the check above. It is cleared after the block even when an await throws (the catch swallows
    // it), so later rejections are handled again.
    _redirecting = true;
    try {
        co_await Api::clearToken();
        if (status == 403)
            co_await blockedDialog(message);
        if (navigator)
            navigator->clearToByProgram(QStringLiteral("/login"));
    } catch (...) {
    }
    _redirecting = false;
}

} // namespace sessionGuard
