// The form and page-frame components, driven through their widgets.

#include "base/format.h"
#include "components/drop.h"
#include "components/error_view.h"
#include "components/field.h"
#include "components/form_banner.h"
#include "components/form_card.h"
#include "components/kv.h"
#include "components/pill_choice.h"
#include "components/save_bar.h"
#include "components/section_title.h"
#include "components/spinner.h"
#include "components/status_chip.h"
#include "components/surface.h"
#include "components/v_app_bar.h"
#include "net/api.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

class TestFormParts : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    // QtTest runs init before every test function and before every data row, so each test starts
    // after env->reset() and none sees state left by an earlier one.
    void init() { env->reset(); }

    // The rows sit on both sides of the switch: 999 px still expects the narrow look and 1000 px
    // the wide one, so the wide look begins at exactly 1000. The row named phone at 412 is well
    // inside the narrow range.
    void appBarLooksFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("phone") << 412 << false;
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << true;
    }
    // The bar goes into a vertical layout with a stretch below it, so the bar keeps its own height
    // instead of filling the 700 px window.
    void appBarLooksFollowTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        auto *bar = new VAppBar(QStringLiteral("Sales"), {VAppBar::refreshAction([] {})});
        auto *page = new QWidget();
        auto *l = new QVBoxLayout(page);
        l->addWidget(bar);
        l->addStretch();
        testing::showInWindow(page, width, 700);
        // Both looks must give the same 52 px height; only the colours change with the width.
        QCOMPARE(bar->height(), 52);
        QCOMPARE(bar->isWideLook(), wide);
        QCOMPARE(bar->title(), QStringLiteral("Sales"));
        // No navigator: nothing to go back to.
        QVERIFY(!bar->backButton()->isVisible());
        // The bar paints itself: navy in narrow windows, the light desktop page colour in wide.
        const QImage img = bar->grab().toImage();
        // The pixel at (2,2) lies inside the bar in either look, and the row's wide flag picks
        // which of the two expected colours it must be.
        const QColor corner = img.pixelColor(2, 2);
        QCOMPARE(corner, wide ? QColor(0xFFF4F7FB) : QColor(0xFF0A1A44));
    }

    // The navigator is shown at 412 px before anything is pushed. The first screen pushed is at
    // depth 1 and has no screen below it, so its bar must hide the back button.
    void appBarShowsBackOnlyAboveTheFirstScreen()
    {
        auto *navigator = new nav::Navigator();
        testing::showInWindow(navigator, 412, 800);
        auto *first = new QWidget();
        auto *firstBar = new VAppBar(QStringLiteral("Home"), {}, first);
        navigator->push(first);
        // Pending events are processed once, and the first check is not polled, so the hidden
        // state must hold as soon as the first push has settled.
        QCoreApplication::processEvents();
        QVERIFY(!firstBar->backButton()->isVisible());
        auto *second = new QWidget();
        auto *secondBar = new VAppBar(QStringLiteral("Detail"), {}, second);
        (void)navigator->push(second);
        // The check polls instead of testing once, because the second bar's back button need not
        // be visible when push returns.
        QVERIFY(testing::waitUntil([&] { return secondBar->backButton()->isVisible(); }));
        // Clicking back must pop the second screen, leaving only the first, so the depth goes from
        // 2 to 1.
        secondBar->backButton()->click();
        QCOMPARE(navigator->depth(), 1);
    }

    // presses is captured by reference, and each click of the button found by the object name
    // refreshButton must add exactly one to it.
    void appBarActionsRunTheirCallbacks()
    {
        int presses = 0;
        auto *bar =
            new VAppBar(QStringLiteral("Stock"), {VAppBar::refreshAction([&] { ++presses; })});
        testing::showInWindow(bar, 412, 100);
        auto *refresh = testing::find<QToolButton>(bar, QStringLiteral("refreshButton"));
        QVERIFY(refresh);
        refresh->click();
        QCOMPARE(presses, 1);
    }

    void bannerShowsTitleAndSubtitle()
    {
        // The first argument is passed through untouched; the test reads only the title, the
        // subtitle and the fill colour.
        FormBanner banner(QStringLiteral("receipt"), QStringLiteral("New purchase"),
                          QStringLiteral("Record a supplier bill"));
        QCOMPARE(banner.title(), QStringLiteral("New purchase"));
        QCOMPARE(banner.subtitle(), QStringLiteral("Record a supplier bill"));
        // The banner's fill is the same navy that the narrow app bar paints.
        QCOMPARE(banner.fill(), QColor(0xFF0A1A44));
    }

    // Each row gives a window width and the radius and border colour expected for it: 8 and the
    // first colour when narrow, 10 and the second when wide.
    void formCardIsCentredAndCappedInWideWindows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QRgb>("border");
        QTest::newRow("narrow") << 412 << 8 << QRgb(0xFFD6DCE6);
        QTest::newRow("wide") << 1366 << 10 << QRgb(0xFFE2E8F0);
    }
    // The card carries one Field and an action button. At any width the inner card is at most 1000
    // px wide, and above 1000 px it is centred.
    void formCardIsCentredAndCappedInWideWindows()
    {
        QFETCH(int, width);
        QFETCH(int, radius);
        QFETCH(QRgb, border);
        auto *action = new QPushButton(QStringLiteral("Add"));
        auto *card = new FormCard(QStringLiteral("person"), QStringLiteral("Customer"),
                                  QStringLiteral("Who is buying"),
                                  {new Field(QStringLiteral("Name"))}, action);
        testing::showInWindow(card, width, 600);
        QCOMPARE(card->title(), QStringLiteral("Customer"));
        QCOMPARE(int(card->card()->radius()), radius);
        QCOMPARE(card->card()->border().rgba(), border);
        QVERIFY(card->card()->width() <= 1000);
        if (width > 1000) {
            const int left = card->card()->x();
            // geometry().right() is x + width − 1, so the space on the right is the outer width
            // minus right() minus 1. For example, in a 1366 px window with an inner card at x 183
            // that is 1000 wide, right() is 1182 and the right gap is 1366 − 1182 − 1 = 183, the
            // same as the left.
            const int right = card->width() - card->card()->geometry().right() - 1;
            // A difference of 1 px is allowed because an odd amount of space cannot be split
            // evenly; 365 spare pixels give 182 on one side and 183 on the other.
            QVERIFY(qAbs(left - right) <= 1);
        } else {
            // At 1000 px or less, no cap applies and the inner card spans the whole outer width.
            QCOMPARE(card->card()->width(), card->width());
        }
        // The action button and the field must end up inside the card's widget tree; the field is
        // found under the object name field.
        QVERIFY(card->isAncestorOf(action));
        QVERIFY(testing::find<Field>(card, QStringLiteral("field")));
    }

    void fieldLabelErrorAndChanges()
    {
        QStringList seen;
        auto *field = new Field(QStringLiteral("Mobile"));
        // Each setter returns the field, so the settings chain. onChanged records every text the
        // field reports, in order.
        field->setRequired(true)
            ->setKind(Field::Kind::Phone)
            ->setMaxLength(10)
            ->setIcon(QStringLiteral("phone"))
            ->onChanged([&](const QString &t) { seen << t; });
        testing::showInWindow(field, 412, 200);
        // A required field shows " *" after its label; the multi-line field below is not required
        // and shows its label bare.
        QCOMPARE(field->labelText(), QStringLiteral("Mobile *"));
        QVERIFY(field->errorText().isEmpty());
        // Fourteen digits are typed against a maximum of 10. The first ten are kept and each of
        // them reports one change, so seen holds 10 entries. The four refused keys report nothing.
        QTest::keyClicks(field->lineEdit(), QStringLiteral("98765432101234"));
        QCOMPARE(field->text(), QStringLiteral("9876543210"));
        QCOMPARE(seen.size(), 10);
        QCOMPARE(seen.last(), QStringLiteral("9876543210"));
        // Setting an error shows the field's QLabel named error; setting an empty text clears it
        // again.
        field->setError(QStringLiteral("Enter a valid mobile number"));
        QCOMPARE(field->errorText(), QStringLiteral("Enter a valid mobile number"));
        QVERIFY(testing::find<QLabel>(field, QStringLiteral("error"))->isVisible());
        field->setError({});
        QVERIFY(field->errorText().isEmpty());
    }

    void fieldWithSeveralLinesIsMultiLine()
    {
        // The second constructor argument 3 gives a field with a text edit instead of a line edit,
        // so lineEdit() returns null.
        auto *field = new Field(QStringLiteral("Address"), 3);
        field->setMaxLength(12);
        testing::showInWindow(field, 412, 300);
        QVERIFY(!field->lineEdit());
        QVERIFY(field->textEdit());
        QCOMPARE(field->labelText(), QStringLiteral("Address"));
        // The typed text is 16 characters long and the maximum is 12, so typing stops after "12 MG
        // Road, " with its trailing space.
        QTest::keyClicks(field->textEdit(), QStringLiteral("12 MG Road, Pune"));
        QCOMPARE(field->text(), QStringLiteral("12 MG Road, "));
    }

    void fieldDigitFilter()
    {
        auto *field = new Field(QStringLiteral("OTP"));
        // Only digits are kept, at most 6 of them. In "12a3b4567" the letters are dropped, the
        // digits 1 to 6 fill the field, and the 7 finds it full.
        field->setDigitsOnly(6);
        testing::showInWindow(field, 412, 200);
        QTest::keyClicks(field->lineEdit(), QStringLiteral("12a3b4567"));
        QCOMPARE(field->text(), QStringLiteral("123456"));
    }

    void dropShowsOnlyCarriedValuesAndReportsChoices()
    {
        QList<json::value> chosen;
        // Each item is a value, a label and an empty third part. The starting value 12 matches
        // none of the values 0, 5 and 18.
        auto *drop = new Drop(QStringLiteral("GST rate"),
                              {{json::value(0), QStringLiteral("0%"), {}},
                               {json::value(5), QStringLiteral("5%"), {}},
                               {json::value(18), QStringLiteral("18%"), {}}},
                              json::value(12));
        drop->onChanged([&](const json::value &v) { chosen << v; });
        testing::showInWindow(drop, 412, 200);
        // 12 is carried by no item: no selection instead of a failure.
        QCOMPARE(drop->currentIndex(), -1);
        QVERIFY(drop->value().is_null());
        // A real number equal to an item's whole number selects that item.
        drop->setValue(json::value(18.0));
        QCOMPARE(drop->combo()->currentText(), QStringLiteral("18%"));
        // Setting the value in code selects the item but does not call onChanged; only an
        // activation is reported.
        QVERIFY(chosen.isEmpty());
        // Emitting activated(1) stands for a user choosing the second item, so the callback
        // receives that item's value, 5.
        Q_EMIT drop->combo()->activated(1);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first(), json::value(5));
        drop->setError(QStringLiteral("Choose a rate"));
        QCOMPARE(drop->errorText(), QStringLiteral("Choose a rate"));
    }

    void dropOfTexts()
    {
        // Values can be texts too. The starting "upi" selects the second item, and setting "bank",
        // which no item carries, clears the selection to −1.
        Drop drop(QStringLiteral("Mode"),
                  {{json::value("cash"), QStringLiteral("Cash"), {}},
                   {json::value("upi"), QStringLiteral("UPI"), {}}},
                  json::value("upi"));
        QCOMPARE(drop.combo()->currentText(), QStringLiteral("UPI"));
        QCOMPARE(drop.value(), json::value("upi"));
        drop.setValue(json::value("bank"));
        QCOMPARE(drop.currentIndex(), -1);
    }

    void saveBarWithoutCallbackIsGreyAndDoesNothing()
    {
        // Without a callback the button is disabled, so the mouse click does nothing. The pixel in
        // the middle of its top rows is grey.
        auto *bar = new SaveBar(QStringLiteral("Save bill"), QStringLiteral("save"));
        testing::showInWindow(bar, 412, 120);
        // The button is 54 px high.
        QCOMPARE(bar->button()->height(), 54);
        QVERIFY(!bar->button()->isEnabled());
        QTest::mouseClick(bar->button(), Qt::LeftButton);
        const QImage img = bar->button()->grab().toImage();
        QCOMPARE(img.pixelColor(img.width() / 2, 3), QColor(0xFF9E9E9E));
    }

    void saveBarBusyShowsSpinnerAndIgnoresPresses()
    {
        int presses = 0;
        // Here a callback is passed as the fourth argument, which enables the button; the false
        // before it is passed through as it stands.
        auto *bar =
            new SaveBar(QStringLiteral("Save"), QStringLiteral("save"), false, [&] { ++presses; });
        testing::showInWindow(bar, 412, 120);
        QVERIFY(bar->button()->isEnabled());
        QTest::mouseClick(bar->button(), Qt::LeftButton);
        QCOMPARE(presses, 1);
        // An enabled button paints navy at the same spot where a disabled one paints grey.
        QCOMPARE(bar->button()->grab().toImage().pixelColor(bar->button()->width() / 2, 3),
                 QColor(0xFF0A1A44));
        // Busy disables the button and shows its spinner, so both the mouse click and the clicked
        // signal that follows must leave presses at 1.
        bar->setBusy(true);
        QVERIFY(!bar->button()->isEnabled());
        QVERIFY(bar->button()->spinner()->isVisible());
        QTest::mouseClick(bar->button(), Qt::LeftButton);
        Q_EMIT bar->button()->clicked(); // even a click that slips through is ignored
        QCOMPARE(presses, 1);
        // Clearing busy hides the spinner and enables the button again.
        bar->setBusy(false);
        QVERIFY(!bar->button()->spinner()->isVisible());
        QVERIFY(bar->button()->isEnabled());
    }

    void kvAndSectionTitle()
    {
        KV plain(QStringLiteral("Taxable"), QStringLiteral("₹1,000.00"));
        // The third argument true gives a bold KV; the test tells the two apart by the textStyle
        // and ink properties of the value label.
        KV bold(QStringLiteral("Total"), QStringLiteral("₹1,180.00"), true);
        QCOMPARE(plain.label(), QStringLiteral("Taxable"));
        QCOMPARE(bold.value(), QStringLiteral("₹1,180.00"));
        // The bold value is the section style in the key figure's navy; the plain one body text.
        QCOMPARE(bold.valueLabel()->property("textStyle").toString(), QStringLiteral("section"));
        QCOMPARE(bold.valueLabel()->property("ink").toString(), theme::roleName(theme::figureNavy));
        QCOMPARE(plain.valueLabel()->property("textStyle").toString(),
                 QStringLiteral("bodyStrong"));
        // setValue replaces the shown value, and value() reads back the new text.
        bold.setValue(QStringLiteral("₹2,000.00"));
        QCOMPARE(bold.value(), QStringLiteral("₹2,000.00"));
        SectionTitle title(QStringLiteral("Payments"));
        QCOMPARE(title.text(), QStringLiteral("Payments"));
    }

    void errorViewTextAndRetry_data()
    {
        // kind chooses the exception: 0 builds an ApiException with status 503 and 1 a
        // std::runtime_error. In both cases the view must show the exception's text unchanged.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("api") << 0 << QStringLiteral("Server is busy");
        QTest::newRow("other") << 1 << QStringLiteral("disk full");
    }
    void errorViewTextAndRetry()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        // A std::exception_ptr lets either exception type reach ErrorView through the same
        // parameter.
        std::exception_ptr error =
            kind == 0 ? std::make_exception_ptr(ApiException(503, text))
                      : std::make_exception_ptr(std::runtime_error(text.toStdString()));
        int retries = 0;
        auto *view = new ErrorView(error, [&] { ++retries; });
        testing::showInWindow(view, 412, 400);
        QCOMPARE(view->message(), text);
        QCOMPARE(view->retryButton()->text(), QStringLiteral("Retry"));
        // One click on the Retry button must call the retry callback exactly once.
        view->retryButton()->click();
        QCOMPARE(retries, 1);
    }

    void statusChipTones_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QRgb>("tone");
        QTest::addColumn<QString>("shown");
        // The four tones are shared by the rows. Each status key is shown with its first letter
        // capitalised and underscores turned into spaces, so partially_paid becomes "Partially
        // paid". "PAID" in capitals gets the same green as paid but keeps its capitals when shown.
        const QRgb green = 0xFF4CAF50, orange = 0xFFFF9800, red = 0xFFF44336, grey = 0xFF607D8B;
        QTest::newRow("paid") << "paid" << green << "Paid";
        QTest::newRow("partially_paid") << "partially_paid" << orange << "Partially paid";
        QTest::newRow("unpaid") << "unpaid" << red << "Unpaid";
        QTest::newRow("due") << "due" << orange << "Due";
        QTest::newRow("pending") << "pending" << orange << "Pending";
        QTest::newRow("returned") << "returned" << red << "Returned";
        QTest::newRow("in_stock") << "in_stock" << green << "In stock";
        QTest::newRow("sold") << "sold" << grey << "Sold";
        QTest::newRow("cancelled") << "cancelled" << grey << "Cancelled";
        QTest::newRow("Paid capital") << "PAID" << green << "PAID";
        QTest::newRow("failed") << "failed" << red << "Failed";
        QTest::newRow("active") << "active" << green << "Active";
    }
    void statusChipTones()
    {
        QFETCH(QString, status);
        QFETCH(QRgb, tone);
        QFETCH(QString, shown);
        // The chip is built from the status key alone; its tone colour and its text must both
        // match the row.
        StatusChip chip(status);
        QCOMPARE(chip.toneColor().rgba(), tone);
        QCOMPARE(chip.text(), shown);
    }

    void pillChoiceReportsEveryPressAndFollowsTheValue()
    {
        QStringList pressed;
        // The starting value is mobile. Each option is a value, a label and an icon name, and the
        // callback records the value of every option pressed.
        auto *pill = new PillChoice(
            QStringLiteral("mobile"),
            {{QStringLiteral("mobile"), QStringLiteral("Mobile"), QStringLiteral("smartphone")},
             {QStringLiteral("accessory"), QStringLiteral("Accessory"),
              QStringLiteral("headphones")}},
            [&](const QString &v) { pressed << v; });
        testing::showInWindow(pill, 412, 100);
        QVERIFY(pill->option(QStringLiteral("mobile"))->isSelected());
        QVERIFY(!pill->option(QStringLiteral("accessory"))->isSelected());
        // Both options must be equally wide, even though their labels differ in length.
        QCOMPARE(pill->option(QStringLiteral("mobile"))->width(),
                 pill->option(QStringLiteral("accessory"))->width());
        // The buttons are found by object name, "pill_" followed by the option's value. Pressing
        // mobile, which is already selected, is still reported.
        QTest::mouseClick(testing::find<PillOptionButton>(pill, QStringLiteral("pill_mobile")),
                          Qt::LeftButton);
        QTest::mouseClick(testing::find<PillOptionButton>(pill, QStringLiteral("pill_accessory")),
                          Qt::LeftButton);
        QCOMPARE(pressed, (QStringList{QStringLiteral("mobile"), QStringLiteral("accessory")}));
        // setValue selects at once, but the fill level reaches 1.0 only after a wait, so the test
        // polls. Once it does, the option no longer selected is at 0.0.
        pill->setValue(QStringLiteral("accessory"));
        QVERIFY(pill->option(QStringLiteral("accessory"))->isSelected());
        QVERIFY(testing::waitUntil(
            [&] { return pill->option(QStringLiteral("accessory"))->fillLevel() == 1.0; }));
        QCOMPARE(pill->option(QStringLiteral("mobile"))->fillLevel(), 0.0);
    }
};

// QTEST_MAIN provides main. The moc include is needed because this Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestFormParts)
#include "tst_form_parts.moc"
