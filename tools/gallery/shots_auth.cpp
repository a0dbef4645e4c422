// Sign-in (number and code steps), shop registration and the information pages.

#include "gallery.h"
#include "screens/auth/auth_routes.h"
#include "screens/auth/register_screen.h"
#include "screens/info/page_screen.h"
#include "screens/info/pages_screen.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

using gallery::wait;

// Puts a fixed ten-digit number in the field named mobileField. If no such field is found, it does
// nothing, so a renamed field gives a shot with an empty number instead of a crash.
void typeNumber(QWidget *root)
{
    if (auto *field = root->findChild<QLineEdit *>(QStringLiteral("mobileField")))
        field->setText(QStringLiteral("9876543210"));
}

// The login route inside a navigator, with the number already typed in.
const gallery::Registrar login({QStringLiteral("LoginScreen"),
                                [] { return gallery::inNavigator(auth::loginRoute()); }, 500,
                                typeNumber});

// This uses the same route as the login shot, then moves on to the code step.
const gallery::Registrar otp(
    {QStringLiteral("LoginScreenOtp"), [] { return gallery::inNavigator(auth::loginRoute()); }, 400,
     [](QWidget *root) {
         // The order matters. The number goes in before getOtpButton is clicked, and otpField is
         // looked up only after the wait, so anything the click creates in that time can be found.
         typeNumber(root);
         if (auto *b = root->findChild<QPushButton *>(QStringLiteral("getOtpButton")))
             b->click();
         wait(700);
         if (auto *f = root->findChild<QLineEdit *>(QStringLiteral("otpField")))
             f->setText(QStringLiteral("1234"));
     }});

// The registration screen is built directly from a string and the mobile number it ends in. It is
// wrapped by auth::framed before the navigator, and it has no setup step.
const gallery::Registrar registration({QStringLiteral("RegisterScreen"),
                                       [] {
                                           return gallery::inNavigator(auth::framed(
                                               new RegisterScreen(QStringLiteral("reg-9123456780"),
                                                                  QStringLiteral("9123456780"))));
                                       },
                                       400,
                                       {}});

const gallery::Registrar pages({QStringLiteral("PagesScreen"),
                                [] { return gallery::inNavigator(new PagesScreen()); },
                                700,
                                {}});

// The contact and FAQ shots differ only in the page key and the title passed to PageScreen.
const gallery::Registrar page({QStringLiteral("PageScreen"),
                               [] {
                                   return gallery::inNavigator(new PageScreen(
                                       QStringLiteral("contact"), QStringLiteral("Contact us")));
                               },
                               700,
                               {}});

const gallery::Registrar faq({QStringLiteral("PageScreenFaq"),
                              [] {
                                  return gallery::inNavigator(
                                      new PageScreen(QStringLiteral("faq"), QStringLiteral("FAQ")));
                              },
                              700,
                              {}});

} // namespace
