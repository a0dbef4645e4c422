/*
 * Builds the page that asks the server to delete the account, and runs that deletion. The
 * constructor lays out a warning box, an optional reason with a character counter, a confirmation
 * checkbox, the delete button and a cancel link. The buttons, checkbox, reason field and spinner
 * follow two flags, m_understood and m_busy, only through refresh(), and setUnderstood and setBusy
 * are the only writers of those flags. A press on the delete button runs _delete(), which posts
 * the reason through common::busy. It then signs out locally, shows a dialog that only its OK
 * button closes, and sends the user to the sign-in screen. After each await it checks that the
 * screen still exists and is still open.
 */
#include "screens/support/delete_account_screen.h"

#include "base/format.h"
#include "components/field.h"
#include "components/icons.h"
#include "components/spinner.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "net/api.h"
#include "screens/home/links.h"

#include "screens/support/data/account_deletion.h"
#include "session/shop.h"
#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The widest the column grows on wide windows; on narrower windows resizeEvent lifts the cap so
// the column fills the page.
constexpr int kColumnWidth = 640;
const QString kDeletePath = QStringLiteral("/account/delete");
// Handed to common::busy as the text for a request that got no answer, since the deletion may
// already have happened on the server.
const QString kRequestMaybeReceived =
    QStringLiteral("No answer from the server. Your request may have been received; you can "
                   "send it again.");

// Lets a press on a label inside the delete button fall through to the button, so pressing the
// icon or the text still triggers it.
QLabel *passive(QLabel *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

namespace support {

// Pushes a fresh deletion screen onto the navigator found from context; the task ends when
// nav::push's task ends.
QCoro::Task<void> requestAccountDeletion(QWidget *context)
{
    co_await nav::push(context, new DeleteAccountScreen());
}

} // namespace support

DeleteAccountScreen::DeleteAccountScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DeleteAccountScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new VAppBar(QStringLiteral("Delete account"), {}, this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("deleteScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget();
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 18, 16, 24);
    m_column = new QWidget(content);
    auto *col = new QVBoxLayout(m_column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // Equal stretches on both sides centre the column, and its factor of 1000 gives it nearly all
    // the room until resizeEvent caps its width.
    row->addStretch(1);
    row->addWidget(m_column, 1000);
    row->addStretch(1);

    col->addWidget(warningBox());

    m_reason = new Field(QStringLiteral("Why are you leaving? (optional)"), 3, m_column);
    m_reason->setName(QStringLiteral("reason"));
    // The field's limit and the counter below both come from support::reasonLimit, so the
    // counter's second number matches what the field accepts.
    m_reason->setKind(Field::Kind::Multiline)->setMaxLength(support::reasonLimit);
    m_counter = ui::label(QStringLiteral("0/%1").arg(support::reasonLimit), theme::Text::Caption,
                          QColor(theme::muted), m_column);
    m_counter->setObjectName(QStringLiteral("reasonCounter"));
    m_counter->setAlignment(Qt::AlignRight);
    // The counter follows every edit: with 12 characters typed it reads "12/" followed by the
    // limit.
    connect(m_reason, &Field::textChanged, this, [this](const QString &t) {
        m_counter->setText(QStringLiteral("%1/%2").arg(t.size()).arg(support::reasonLimit));
    });
    auto *reasonBox = new QWidget(m_column);
    auto *reasonColumn = new QVBoxLayout(reasonBox);
    reasonColumn->setContentsMargins(0, 0, 0, 0);
    reasonColumn->setSpacing(0);
    reasonColumn->addWidget(m_reason);
    reasonColumn->addWidget(m_counter);
    col->addWidget(reasonBox);

    m_check = new QCheckBox(QStringLiteral("I understand this is permanent"), m_column);
    m_check->setObjectName(QStringLiteral("understoodCheck"));
    theme::text(m_check, theme::Text::Item, QColor(theme::ink));
    // Ticking or unticking goes through setUnderstood, so refresh can enable or disable the delete
    // button.
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) { setUnderstood(on); });
    col->addWidget(m_check);

    col->addWidget(deleteRow());

    m_cancel = new Tap(QStringLiteral("Cancel, keep my account"), m_column);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("ghost", true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    // Cancel leaves only when there is a page beneath to go back to; on a one-page stack the press
    // does nothing.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        nav::Navigator *n = nav::Navigator::of(this);
        if (n && n->depth() > 1)
            nav::leavePage(this, nullptr, nav::Entry::Drop);
    });
    col->addWidget(m_cancel, 0, Qt::AlignHCenter);
    col->addStretch(1);

    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    // Focus given to the screen as a whole lands in the reason editor.
    setFocusProxy(m_reason->editor());
    // Sets the starting state: delete disabled until the box is ticked, icon shown and spinner
    // stopped.
    refresh();
}

QWidget *DeleteAccountScreen::warningBox()
{
    // Whether the user owns the shop picks the title and text, and the shop name from the session
    // is passed in for the title.
    const bool owner = Shop::isOwner();
    auto *box = new Surface(m_column);
    box->setObjectName(QStringLiteral("warningBox"));
    box->setFill(QColor(theme::redTint))->setBorder(QColor(theme::red))->setRadius(10);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(ui::iconLabel(QStringLiteral("warning"), 28, QColor(theme::red), box), 0,
                   Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(6);
    m_title = ui::label(support::deletionTitle(owner, common::str(Shop::data, "shop_name")),
                        theme::Text::Section, QColor(theme::red), box);
    m_title->setObjectName(QStringLiteral("warningTitle"));
    m_title->setWordWrap(true);
    // Plain text, so a shop name containing markup characters shows literally.
    m_title->setTextFormat(Qt::PlainText);
    m_text = ui::label(support::deletionText(owner), theme::Text::Body, QColor(theme::ink), box);
    m_text->setObjectName(QStringLiteral("warningText"));
    m_text->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_text);
    row->addLayout(texts, 1);
    return box;
}

QWidget *DeleteAccountScreen::deleteRow()
{
    // The button gets no text of its own; an icon, a spinner and a label sit inside it in a
    // centred row, and the accessible name stands in for the text.
    m_delete = new Tap(m_column);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setAccessibleName(QStringLiteral("Delete my account"));
    m_delete->setFixedHeight(50);
    m_delete->setCursor(Qt::PointingHandCursor);
    theme::mark(m_delete, "action", QStringLiteral("delete"));
    auto *inside = new QHBoxLayout(m_delete);
    inside->setContentsMargins(12, 0, 12, 0);
    inside->setSpacing(8);
    inside->addStretch(1);
    m_deleteIcon = passive(ui::iconLabel(QStringLiteral("delete"), 20, Qt::white, m_delete));
    m_spinner = new Spinner(18, Qt::white, m_delete);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->setRunning(false);
    auto *label = passive(
        ui::label(QStringLiteral("Delete my account"), theme::Text::Item, Qt::white, m_delete));
    label->setObjectName(QStringLiteral("deleteLabel"));
    inside->addWidget(m_deleteIcon);
    inside->addWidget(m_spinner);
    inside->addWidget(label);
    inside->addStretch(1);
    // The coroutine returned by _delete is not awaited here; it runs on by itself after the click.
    connect(m_delete, &QPushButton::clicked, this, [this] { _delete(); });
    return m_delete;
}

QString DeleteAccountScreen::reason() const
{
    return m_reason->text();
}

QPushButton *DeleteAccountScreen::deleteButton() const
{
    return m_delete;
}

QString DeleteAccountScreen::warningTitle() const
{
    return m_title->text();
}

QString DeleteAccountScreen::warningText() const
{
    return m_text->text();
}

void DeleteAccountScreen::setUnderstood(bool on)
{
    m_understood = on;
    refresh();
}

void DeleteAccountScreen::setBusy(bool on)
{
    m_busy = on;
    refresh();
}

void DeleteAccountScreen::refresh()
{
    // Deleting needs both the tick and no request in flight; while busy, every input is locked so
    // the reason and the tick cannot change mid-request.
    m_delete->setEnabled(m_understood && !m_busy);
    m_check->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    m_reason->setEnabled(!m_busy);
    // While busy, the icon gives way to the running spinner in the same place.
    m_deleteIcon->setVisible(!m_busy);
    m_spinner->setRunning(m_busy);
}

QCoro::Task<void> DeleteAccountScreen::_delete()
{
    // Without the tick the button does nothing; one press sends one request.
    if (m_busy || !m_understood)
        co_return;
    // Tested after every await: the screen may be destroyed while the request, the sign-out or the
    // dialog is pending.
    QPointer<DeleteAccountScreen> self = this;
    // The body is built once at the press, from the reason as typed then.
    const json::object body = support::deletionBody(reason());
    // Handed over as a callable that starts the post when called, capturing the body by value.
    std::function<QCoro::Task<json::value>()> send = [body] {
        return Api::post(kDeletePath, body);
    };
    // Busy from here until a failure: after the answer nothing on the screen acts any more.
    std::function<void(bool)> busyOn = [self](bool on) {
        if (self && on)
            self->setBusy(true);
    };
    auto request =
        common::busy(this, std::move(send), std::move(busyOn), {}, kRequestMaybeReceived);
    // An empty optional means the request failed.
    const std::optional<json::value> reply = co_await request;
    if (!reply) {
        // Shown by common::busy (nothing for 401 and 403); the reason and the tick stay.
        if (self)
            self->setBusy(false);
        co_return;
    }
    // The server's message is read from the reply before the sign-out.
    const QString message = support::deletionMessage(*reply);
    // The sign-out happens even if the screen is gone by now; the checks below only decide whether
    // the dialog and the move to the sign-in screen still follow.
    co_await home::signOutLocally();
    if (!self || !nav::isOpen(self))
        co_return;
    // Waits until the user closes the dialog with OK.
    co_await showDeleted(message);
    if (!self || !nav::isOpen(self))
        co_return;
    home::toLogin(self);
}

namespace {

// The box that tells that the account is gone: only its own button closes it. Esc and the
// window's close button both come here, and would let the message pass unread.
class DeletedBox : public QDialog {
public:
    using QDialog::QDialog;
    // Empty, so rejecting never closes the box.
    void reject() override {}
};

} // namespace

QCoro::Task<void> DeleteAccountScreen::showDeleted(QString message)
{
    auto *dialog = new DeletedBox(window());
    dialog->setObjectName(QStringLiteral("accountDeletedDialog"));
    dialog->setWindowTitle(QStringLiteral("Account deleted"));
    dialog->setModal(true);
    dialogs::keepOnSignOut(dialog); // it tells of the sign-out that closes the rest
    dialog->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 22, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(
        ui::iconLabel(QStringLiteral("check_circle"), 56, QColor(theme::green), dialog), 0,
        Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("Account deleted"), dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setAlignment(Qt::AlignHCenter);
    auto *text = new QLabel(message, dialog);
    text->setObjectName(QStringLiteral("dialogText"));
    // Plain text, so the server's message shows literally.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    auto *ok = new Tap(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setProperty("filled", true);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // OK accepts the dialog, which is the only way out since reject does nothing.
    dialogs::acceptWith(dialog, ok);
    auto closed = dialogs::open(dialog);
    // Focus moves to OK after the dialog opens, so Enter closes it right away.
    ok->setFocus();
    co_await closed;
}

void DeleteAccountScreen::resizeEvent(QResizeEvent *)
{
    // On wide windows the column is capped at kColumnWidth and centred by the stretches; otherwise
    // it has no cap.
    m_column->setMaximumWidth(common::isWide(this) ? kColumnWidth : QWIDGETSIZE_MAX);
}

void DeleteAccountScreen::showEvent(QShowEvent *)
{
    // Focuses the reason editor only on the first show, so coming back to the page does not move
    // focus.
    if (m_focused)
        return;
    m_focused = true;
    m_reason->editor()->setFocus();
}
