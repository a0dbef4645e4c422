#pragma once
// Links that the sales screens open outside the program: calling a customer, chatting with a
// customer on the messaging service, and links the server supplies. Only web, telephone and
// mail links leave the program; a mobile number is reduced to its digits before it goes into a
// link, so that nothing typed into a customer record can change what the link does.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace sales {

// The messaging service's click-to-chat host.
inline constexpr const char *chatHost = "wa.me";

// The national number of a stored mobile: its digits only, without a leading 91 country code
// or trunk 0 when the rest is a ten-digit number.
QString mobileDigits(const QString &mobile);
// "tel:" and the digits; "" when the mobile holds no digits.
QString telLink(const QString &mobile);
// The chat link "https://<chatHost>/91<digits>"; "" when the mobile holds no digits.
QString chatLink(const QString &mobile);

// Whether a link may be handed to the system: http, https, tel and mailto only.
bool isOpenable(const QUrl &url);

// Opens a link in the application that handles it. An empty link gives the notice "Link not
// available"; a link that is refused or that the system did not open gives "Could not open
// link".
void openUrl(QWidget *context, const QString &link);

// What hands a link to the system; tests put a recorder in its place. Returns whether the link
// was opened. An empty function restores the system launcher.
using Launcher = std::function<bool(const QUrl &)>;
void setLauncher(Launcher launcher);

} // namespace sales
