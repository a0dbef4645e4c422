// The shop settings (filled from the demo shop, and with the server's field errors after a
// save, a new logo picked), the notifications (all, unread only, and an empty list) and the
// account-deletion request of the owner and of a staff member.

#include "components/field.h"
#include "components/form_page.h"
#include "fake_server.h"
#include "gallery.h"
#include "net/api.h"
#include "screens/notifications/notifications_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/support/delete_account_screen.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The shot talks to a server of its own, with no notifications, while it lives.
class EmptyServer final : public QObject {
public:
    // The previous address is read before this shot's server takes over, and the destructor body
    // restores it before `m_server` is destroyed. The only route answers one empty page, page 1 of
    // 1, with no notifications.
    explicit EmptyServer(QObject *parent) : QObject(parent), m_previous(Api::server())
    {
        m_server.on("GET", "/notifications",
                    fake::Reply::json(json::object{
                        {"data", json::array{}}, {"current_page", 1}, {"last_page", 1}}));
        m_server.start();
        Api::setServer(m_server.url());
    }
    ~EmptyServer() override { Api::setServer(m_previous); }

private:
    fake::FakeServer m_server;
    QUrl m_previous;
};

// A logo as a shop would pick one: a round badge with the shop's initials.
QString logoFile()
{
    // The file in the temp directory is overwritten on each use. The image is a 256 px square with
    // a dark fill, a gold disc inset 28 px (200 px across) and the initials centred on it.
    const QString path = QDir::temp().filePath(QStringLiteral("velmora-gallery-logo.png"));
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(QColor(0xFF0A1A44));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xFFC9A04A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(28, 28, 200, 200));
    QFont f(QStringLiteral("Noto Sans"));
    f.setPixelSize(96);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xFF0A1A44));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("SM"));
    p.end();
    image.save(path);
    return path;
}

// `findChild` searches the whole subtree below the navigator. It yields `nullptr` when there is no
// such screen, which every caller checks.
template <typename T> T *screenIn(QWidget *content)
{
    return content->findChild<T *>();
}

// A key with no matching field is ignored.
void setText(SettingsScreen *s, const char *key, const QString &text)
{
    if (Field *f = s->field(QString::fromLatin1(key)))
        f->setText(text);
}

// The fields are, in order, name, builder, settle time and the optional step before capture. Here
// there is no step.
const gallery::Registrar settingsShot({QStringLiteral("SettingsScreen"),
                                       [] { return gallery::inNavigator(new SettingsScreen()); },
                                       900,
                                       {}});
// Picks a logo, fills values such as an empty shop name and a four-digit pincode, then saves. The
// settle that follows waits for the server's reply, so the capture shows its field errors.
const gallery::Registrar
    settingsErrors({QStringLiteral("SettingsScreenErrors"),
                    [] { return gallery::inNavigator(new SettingsScreen()); }, 900,
                    [](QWidget *c) {
                        auto *s = screenIn<SettingsScreen>(c);
                        if (!s)
                            return;
                        s->_pickedLogo(logoFile());
                        setText(s, "shop_name", QString());
                        setText(s, "gstin", QStringLiteral("29ABCDE1234F1ZW"));
                        setText(s, "pincode", QStringLiteral("4110"));
                        setText(s, "upi_id", QStringLiteral("saimobiles@okhdfcbank"));
                        setText(s, "invoice_prefix", QStringLiteral("sai"));
                        s->_save();
                    }});
// The lower part: payment details with the UPI note, the invoice preview and "Delete account".
const gallery::Registrar
    settingsLower({QStringLiteral("SettingsScreenLower"),
                   [] { return gallery::inNavigator(new SettingsScreen()); }, 900,
                   [](QWidget *c) {
                       // Scrolls the form to the bottom so the lower part of the settings is what
                       // gets captured.
                       auto *page = c->findChild<FormPage *>();
                       if (!page)
                           return;
                       QScrollBar *bar = page->scrollArea()->verticalScrollBar();
                       bar->setValue(bar->maximum());
                   }});

const gallery::Registrar
    notificationsShot({QStringLiteral("NotificationsScreen"),
                       [] { return gallery::inNavigator(new NotificationsScreen()); },
                       1200,
                       {}});
// Switches the filter after the list has loaded.
const gallery::Registrar
    notificationsUnread({QStringLiteral("NotificationsScreenUnread"),
                         [] { return gallery::inNavigator(new NotificationsScreen()); }, 900,
                         [](QWidget *c) {
                             if (auto *s = screenIn<NotificationsScreen>(c))
                                 s->setUnreadOnly(true);
                         }});
// The `EmptyServer` is parented to the navigator, so its server stays in use until `main` deletes
// the window.
const gallery::Registrar notificationsEmpty({QStringLiteral("NotificationsScreenEmpty"),
                                             [] {
                                                 QWidget *w = gallery::inNavigator(
                                                     new NotificationsScreen());
                                                 new EmptyServer(w);
                                                 return w;
                                             },
                                             600,
                                             {}});

// Fills the reason and ticks the confirmation box, so the screen is captured in its filled-in
// state.
const gallery::Registrar deleteAccount(
    {QStringLiteral("DeleteAccountScreen"),
     [] { return gallery::inNavigator(new DeleteAccountScreen()); }, 200,
     [](QWidget *c) {
         if (auto *s = screenIn<DeleteAccountScreen>(c)) {
             s->reasonField()->setText(QStringLiteral("Closing the shop at the end of the month."));
             s->understoodBox()->setChecked(true);
         }
     }});
// The staff session ends when the window that holds this navigator is deleted.
const gallery::Registrar deleteAccountStaff({QStringLiteral("DeleteAccountScreenStaff"),
                                             [] {
                                                 return gallery::asStaff([] {
                                                     return gallery::inNavigator(
                                                         new DeleteAccountScreen());
                                                 });
                                             },
                                             200,
                                             {}});

} // namespace
