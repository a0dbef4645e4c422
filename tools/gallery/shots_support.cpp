// The support desk: the ticket list (all and one status), the new-ticket form empty, with its
// own checks and filled in with a file, the conversation of an answered and of a closed ticket
// (with a reply file picked) and a picture attachment in the viewer (inside the desktop shell
// they are in shots_shell.cpp).

#include "gallery.h"

#include "components/field.h"
#include "screens/support/image_viewer_screen.h"
#include "screens/support/new_ticket_screen.h"
#include "screens/support/support_screen.h"
#include "screens/support/ticket_screen.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

namespace {

using gallery::wait;

// A screenshot-like picture in the temporary folder, for the picked-file looks.
QString sampleFile()
{
    // The file name is fixed, so every call draws the same picture again over one file in the
    // temporary folder, and the form and the ticket shots both pick that one path.
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("billing_screen_error.png"));
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor(0xFFF4F6FC));
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 640, 70), QColor(0xFF0A1A44));
    p.fillRect(QRect(40, 120, 560, 60), QColor(0xFFFEF2F2));
    // end() closes the painter on the image before save() writes it out.
    p.end();
    image.save(path);
    return path;
}

// Kept in memory rather than written to disk: the viewer shot encodes it to PNG bytes itself.
QPixmap samplePicture()
{
    QImage image(900, 600, QImage::Format_RGB32);
    image.fill(QColor(0xFFF4F6FC));
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 900, 80), QColor(0xFF0A1A44));
    // White bold 30-pixel text goes on the 80-pixel dark band, centred vertically in it; the
    // second line below is drawn with a dark pen on the light background.
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(30, 0, 800, 80), Qt::AlignVCenter, QStringLiteral("Settings > Shop details"));
    p.setPen(QColor(0xFF15203B));
    p.drawText(QRect(30, 140, 800, 50), Qt::AlignVCenter, QStringLiteral("GSTIN 27AAPFU0939F1ZV"));
    p.end();
    return QPixmap::fromImage(image);
}

// With an empty callback, the screen is shown as the factory makes it, with nothing changed after
// construction.
const gallery::Registrar list({QStringLiteral("SupportScreen"),
                               [] { return gallery::inNavigator(new SupportScreen()); },
                               900,
                               {}});

const gallery::Registrar replied({QStringLiteral("SupportScreenReplied"),
                                  [] { return gallery::inNavigator(new SupportScreen()); }, 600,
                                  [](QWidget *content) {
                                      // findChild searches the whole tree under content, so the
                                      // screen is found wherever inNavigator places it; if none is
                                      // found, only the wait runs.
                                      if (auto *s = content->findChild<SupportScreen *>())
                                          s->setStatus(QStringLiteral("answered"));
                                      wait(600);
                                  }});

const gallery::Registrar form({QStringLiteral("NewTicketScreen"),
                               [] { return gallery::inNavigator(new NewTicketScreen()); },
                               300,
                               {}});

const gallery::Registrar
    formErrors({QStringLiteral("NewTicketScreenErrors"),
                [] { return gallery::inNavigator(new NewTicketScreen()); }, 300,
                [](QWidget *content) {
                    // Clicking submit on the untouched form makes the form run its own checks. The
                    // button is found by object name, so if that name changes the click is skipped
                    // and the shot shows the plain form.
                    if (auto *b = content->findChild<QPushButton *>(QStringLiteral("submitButton")))
                        b->click();
                }});

const gallery::Registrar formFilled(
    {QStringLiteral("NewTicketScreenFilled"),
     [] { return gallery::inNavigator(new NewTicketScreen()); }, 300,
     [](QWidget *content) {
         auto *s = content->findChild<NewTicketScreen *>();
         // Without the screen there are no fields to fill, so the callback does nothing.
         if (!s)
             return;
         QComboBox *combo = s->findChild<QComboBox *>();
         if (combo) {
             // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
             // pick, so the signal is emitted by hand to reach whatever listens for a choice.
             combo->setCurrentIndex(1);
             Q_EMIT combo->activated(1);
         }
         // The priority pill is looked up by object name and clicked as a button, the way a user
         // would choose it.
         if (auto *b = s->findChild<QWidget *>(QStringLiteral("pill_high")))
             static_cast<QAbstractButton *>(b)->click();
         s->subjectField()->setText(QStringLiteral("Scanner adds the IMEI twice"));
         s->messageField()->setText(
             QStringLiteral("When I scan a Galaxy A15 box on the bill screen, the same IMEI "
                            "356789104512347 is added two times. Bill SM/25-26/0143."));
         s->_setFile(sampleFile());
         // Down to the file step.
         wait(200);
         // The maximum is read after the wait, once the filled fields and the file have had time
         // to be laid out, so the view lands on the last step.
         if (auto *scroll = s->findChild<QScrollArea *>(QStringLiteral("formScroll")))
             scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
     }});

const gallery::Registrar
    conversation({QStringLiteral("TicketScreen"),
                  [] { return gallery::inNavigator(new TicketScreen(json::value(1048))); },
                  900,
                  {}});

const gallery::Registrar closed(
    {QStringLiteral("TicketScreenClosed"),
     [] { return gallery::inNavigator(new TicketScreen(json::value(1046))); }, 900,
     [](QWidget *content) {
         // Fills the reply box and picks the sample file on this ticket, so the shot shows a reply
         // being written with an attachment.
         if (auto *s = content->findChild<TicketScreen *>()) {
             s->replyField()->setPlainText(QStringLiteral("The exchange was entered twice, how do "
                                                          "I remove one?"));
             s->_setAttachment(sampleFile());
         }
     }});

const gallery::Registrar viewer({QStringLiteral("ImageViewerScreen"),
                                 [] {
                                     // The picture is encoded to PNG in memory through a QBuffer
                                     // over bytes. The screen gets the file name and those bytes,
                                     // and the buffer goes away when the factory returns.
                                     QByteArray bytes;
                                     QBuffer buffer(&bytes);
                                     buffer.open(QIODevice::WriteOnly);
                                     samplePicture().save(&buffer, "PNG");
                                     return gallery::inNavigator(new ImageViewerScreen(
                                         QStringLiteral("settings_screenshot.png"), bytes));
                                 },
                                 300,
                                 {}});

} // namespace
