// Times the purchase form with a distributor's consignment on one phone line: 5,000 dual-SIM
// phones in its IMEI field, then one more phone added the two ways a shop adds them, and the
// save's check of every IMEI. Each figure runs until the line's count and total, the items
// card's pieces, the totals panel and the save bar show the new phone, and then once more with
// the window painted again. Goal: a scan answered in under 50 ms (Release build). Not part of
// the test run.
//
//   bench_purchase_imeis [--phones N] [--rounds R]

#include "base/format.h"
#include "components/field.h"
#include "components/text_box.h"
#include "screens/purchases/purchase_form_parts.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchase_line_card.h"
#include "screens/scan/links.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace {

QString phoneLine(qint64 i)
{
    return QString::number(356789100000000LL + 2 * i) + QStringLiteral(", ") +
           QString::number(356789100000001LL + 2 * i);
}

json::object phone()
{
    return json::object{{"id", 201},
                        {"type", "mobile"},
                        {"name", "Galaxy A15 5G"},
                        {"brand_name", "Samsung"},
                        {"gst_percent", 18},
                        {"purchase_price", 15400}};
}

struct Figures {
    std::vector<double> shown;   // until the labels say it
    std::vector<double> painted; // and the window painted again

    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    static double most(const std::vector<double> &v)
    {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    }
};

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::Env env;
    QTextStream out(stdout);
    int phones = 5000;
    int rounds = 15;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--phones"))
            phones = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--rounds"))
            rounds = args.at(i + 1).toInt();
    }
    Meta::data = json::object{{"gst_rates", json::array{0, 5, 12, 18, 28}}};

    auto *navigator = new nav::Navigator();
    auto *screen = new PurchaseFormScreen();
    navigator->push(screen);
    QWidget *window = testing::showInWindow(navigator, 1366, 820);
    screen->addProduct(phone());
    PurchaseLineCard *card = screen->lineCard(0);
    Field *field = card->imeis();
    QStringList lines;
    for (int i = 0; i < phones; ++i)
        lines << phoneLine(i);
    {
        QElapsedTimer t;
        t.start();
        field->setText(lines.join(u'\n'));
        QCoreApplication::processEvents();
        out << "IMEI field of " << phones << " dual-SIM phones (" << field->text().size()
            << " characters) set in " << QString::number(msSince(t), 'f', 1) << " ms\n\n";
    }
    auto *summary = card->findChild<QLabel *>(QStringLiteral("lineSummary"));
    auto *subtitle = screen->findChild<QWidget *>(QStringLiteral("itemsCard"))
                         ->findChild<QLabel *>(QStringLiteral("formCardSubtitle"));
    auto *totals = screen->findChild<TotalsPanel *>(QStringLiteral("totalsPanel"));
    qint64 next = phones;
    auto showsCount = [&](qint64 n) {
        const QString pcs = QString::number(n) + QStringLiteral(" pcs");
        return summary->text().startsWith(pcs) && subtitle->text().endsWith(pcs) &&
               totals->value(QStringLiteral("items")) == common::money(double(n) * 15400 * 1.18);
    };
    bool right = true;

    // A scan from the camera, as the form hands it to the line.
    Figures scan;
    for (int r = 0; r < rounds; ++r) {
        const QString code = phoneLine(next).left(15);
        QElapsedTimer t;
        t.start();
        card->appendCode(code);
        scan.shown.push_back(msSince(t));
        right = right && showsCount(++next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->repaint();
        scan.painted.push_back(msSince(t));
        QCoreApplication::processEvents();
    }

    // A USB reader: fifteen digits and Enter, each a key of its own.
    Figures key;
    Figures code;
    // The reader's last code ended with Enter: its next one begins a line of its own.
    field->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(field->textEdit(), Qt::Key_Return);
    for (int r = 0; r < rounds; ++r) {
        const QString typed = phoneLine(next).left(15);
        QElapsedTimer whole;
        whole.start();
        for (int i = 0; i <= typed.size(); ++i) {
            QElapsedTimer t;
            t.start();
            if (i < typed.size())
                QTest::keyClick(field->textEdit(), typed.at(i).toLatin1());
            else
                QTest::keyClick(field->textEdit(), Qt::Key_Return);
            key.shown.push_back(msSince(t));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            window->repaint();
            key.painted.push_back(msSince(t));
        }
        code.shown.push_back(msSince(whole));
        right = right && showsCount(++next);
        QCoreApplication::processEvents();
    }

    // The save's check of every IMEI and the request body.
    Figures check;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const purchases::ImeiCheck c = screen->bill().checkImeis(scan::isImei);
        const json::object body = screen->bill().requestBody();
        check.shown.push_back(msSince(t));
        right = right && c.ok() && !body.empty();
    }

    auto row = [&](const char *what, const std::vector<double> &v) {
        out << qSetFieldWidth(44) << Qt::left << what << qSetFieldWidth(0) << "median "
            << QString::number(Figures::median(v), 'f', 2) << " ms, most "
            << QString::number(Figures::most(v), 'f', 2) << " ms\n";
    };
    out << "with " << phones << " phones on the line, " << rounds << " rounds each:\n";
    row("a scan appended, figures shown", scan.shown);
    row("a scan appended, window painted", scan.painted);
    row("a reader's key, figures shown", key.shown);
    row("a reader's key, window painted", key.painted);
    row("a reader's code (15 digits and Enter)", code.shown);
    row("the save's IMEI check and body", check.shown);
    out << "\nscan goal under 50 ms: " << (Figures::most(scan.painted) < 50 ? "met" : "NOT met")
        << '\n';
    if (!right)
        out << "WRONG: a figure shown did not follow the phones\n";
    out.flush();
    delete window;
    return right ? 0 : 1;
}
