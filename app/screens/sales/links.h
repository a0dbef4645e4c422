#pragma once
// How other areas reach the sales screens: a new bill, a sale's invoice, a sale in a list (the
// bill card of narrow windows), and the links that the sales screens open outside the program
// (calling a customer, chatting with a customer on the messaging service, links the server
// supplies). Only web, telephone and mail links leave the program; a mobile number is reduced to
// its digits before it goes into a link, so that nothing typed into a customer record can change
// what the link does.
//
// The counter and the invoice also open each other through here, so neither screen's code
// depends on the other's.

#include "base/json.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace sales {

// A new PosScreen.
QWidget *newBillScreen();
// An InvoiceScreen of the sale with the id; justCreated shows the "Bill created" banner.
QWidget *invoiceScreen(const json::value &id, bool justCreated);

// One sale of a list on narrow windows: a bill card. A tap opens the invoice detail and, once it
// closes, calls onChanged. flat: without the card's own frame (inside a panel).
QWidget *saleTile(json::object sale, std::function<void()> onChanged = {}, bool flat = false,
                  QWidget *parent = nullptr);
// Opens the invoice detail of a sale over the screen of `from`; when it closes, whatever its
// result, calls onChanged unless that screen has closed meanwhile.
QCoro::Task<void> openSale(QWidget *from, json::object sale, std::function<void()> onChanged);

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
