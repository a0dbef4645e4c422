// The form kit: the decimal field's reading of typed amounts, the parts of a field, where a
// form puts the messages of its keys, and the awaitable dialog helper.

#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "testing.h"
#include "ui/dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Tests the form kit: the decimal field's reading of amounts, the names a field gives its parts,
// where a form puts a message for a key, and the dialog helper's completion. Each `_data` slot
// feeds the slot of the same name one row at a time.
class TestFormKit : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    // Qt Test runs this before every test slot and every data row, so each row begins from the
    // state env's reset leaves behind.
    void init() { env->reset(); }

    // Rows pair typed text with the answer under the field and the JSON the request would carry. A
    // grouping comma or an exponent gives no number, so "1,500" sends null rather than 1500.
    void decimalFieldReadsPlainNumbersOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer"); // under the field, "" for none
        QTest::addColumn<QString>("sent");   // the request's number, "null" for none
        QTest::newRow("grouping comma") << "1,500"
                                        << "Enter a number"
                                        << "null";
        QTest::newRow("exponent") << "1e5"
                                  << "Enter a number"
                                  << "null";
        QTest::newRow("empty") << ""
                               << ""
                               << "null";
        // The blanks around the number are dropped, and the number is sent as read: " 12.50 " goes
        // out as 12.5.
        QTest::newRow("blanks around a decimal") << " 12.50 "
                                                 << ""
                                                 << "12.5";
        QTest::newRow("negative whole") << "-3"
                                        << ""
                                        << "-3";
        QTest::newRow("letters") << "abc"
                                 << "Enter a number"
                                 << "null";
        // A typographic minus (U+2212) is read as an ASCII minus, so "−250" sends -250.
        QTest::newRow("typographic minus") << "−250"
                                           << ""
                                           << "-250";
        // A code scanned into an amount is no price: above ₹99,99,99,999.99 it is refused.
        QTest::newRow("an IMEI scanned into an amount") << "354789123456014"
                                                        << "Enter at most ₹99,99,99,999.99"
                                                        << "354789123456014";
        // 999999999.99 is ₹99,99,99,999.99 in Indian grouping; the ceiling is inclusive, so this
        // row has no answer.
        QTest::newRow("the most an amount takes") << "999999999.99"
                                                  << ""
                                                  << "999999999.99";
        // 1000000000 is one paisa above the ceiling. It is refused, yet the number is still read
        // and sent; only the check fails.
        QTest::newRow("a paisa over it") << "1000000000"
                                         << "Enter at most ₹99,99,99,999.99"
                                         << "1000000000";
    }

    // A count (a quantity) is no money: it has no ceiling of rupees.
    void aCountHasNoCeilingOfRupees()
    {
        // The field is never shown; check() and errorText() are read straight after setText().
        DecimalField field(QStringLiteral("Qty"));
        // Without setMoney(false), the IMEI row above shows this same text is refused by a money
        // field.
        field.setMoney(false);
        field.setText(QStringLiteral("354789123456014"));
        QVERIFY(field.check());
        QCOMPARE(field.errorText(), QString());
    }
    // The same answer must appear after the text is inserted and again after check(). A refused
    // amount may still carry a number, as the two over-the-ceiling rows show.
    void decimalFieldReadsPlainNumbersOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, sent);
        auto *field = new DecimalField(QStringLiteral("Amount"));
        testing::showInWindow(field, 412, 200);
        field->lineEdit()->insert(typed); // as typed or pasted
        // Answered as it is typed, and again when the form checks it.
        QCOMPARE(field->errorText(), answer);
        // check() is true exactly when the row expects no answer, and it leaves that answer in
        // place.
        QCOMPARE(field->check(), answer.isEmpty());
        QCOMPARE(field->errorText(), answer);
        QCOMPARE(QString::fromUtf8(json::serialize(field->number())), sent);
        // value() holds a number exactly when number() does not serialize to null.
        QCOMPARE(field->value().has_value(), sent != QLatin1String("null"));
        // Mending the text takes the answer back.
        field->setText(QStringLiteral("1500"));
        QCOMPARE(field->errorText(), QString());
        QCOMPARE(field->value(), std::optional<double>(1500));
    }

    // -100 is refused and 0 is taken, so the bound set by setNonNegative() includes zero.
    void decimalFieldCanRefuseNegatives()
    {
        DecimalField field(QStringLiteral("Paid"));
        field.setNonNegative();
        field.setText(QStringLiteral("-100"));
        QVERIFY(!field.check());
        QCOMPARE(field.errorText(), QStringLiteral("Enter 0 or more"));
        field.setText(QStringLiteral("0"));
        QVERIFY(field.check());
        QCOMPARE(field.errorText(), QString());
    }

    void fieldPartsPrefixSuffixAndNames()
    {
        auto *field = new Field(QStringLiteral("Discount"));
        // One name, "discount", gives every part its name: the line edit "discount", the field
        // "discountField", the label "discountLabel" and the error line "discountError".
        field->setName(QStringLiteral("discount"))
            ->setPrefix(QStringLiteral("₹"))
            ->setSuffixText(QStringLiteral("%"));
        auto *unit = new QPushButton(QStringLiteral("₹"));
        // A widget set as the suffix after setSuffixText() is placed inside the box, as checked
        // below.
        field->setSuffix(unit);
        testing::showInWindow(field, 412, 200);
        QCOMPARE(field->objectName(), QStringLiteral("discountField"));
        QCOMPARE(field->lineEdit()->objectName(), QStringLiteral("discount"));
        QVERIFY(testing::find<QLabel>(field, QStringLiteral("discountLabel")));
        QVERIFY(field->box()->isAncestorOf(unit)); // the control sits inside the box
        field->setError(QStringLiteral("Too high"));
        QCOMPARE(testing::find<QLabel>(field, QStringLiteral("discountError"))->text(),
                 QStringLiteral("Too high"));
        QVERIFY(field->box()->property("error").toBool());
        // The box shows the focus ring while its text has the keyboard.
        field->lineEdit()->setFocus();
        // Focus reaches the box through the event loop, so the property is polled up to
        // testing::kPatience rather than read at once.
        QTRY_VERIFY_WITH_TIMEOUT(field->box()->property("focused").toBool(), testing::kPatience);
        field->setLabel(QStringLiteral("Discount %"));
        QCOMPARE(field->labelText(), QStringLiteral("Discount %"));
    }

    // Keys are matched as follows. An exact key, or any of an input's several keys, goes to that
    // input. A deeper key such as "items.1.discount.max" goes to its parent "items.1.discount". A
    // row key "payments.1" goes to the first input under it. Any other key is shown by no input.
    void formPlacesMessagesByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("place"); // the input that shows it, "" for none
        QTest::newRow("exact key") << "name"
                                   << "name";
        QTest::newRow("second key of one input") << "items.0.discount_percent"
                                                 << "items.0.discount";
        QTest::newRow("a sub-key finds its parent") << "items.1.discount.max"
                                                    << "items.1.discount";
        QTest::newRow("a row finds its first input") << "payments.1"
                                                     << "payments.1.amount";
        QTest::newRow("unknown key") << "invoice_date"
                                     << "";
    }
    void formPlacesMessagesByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, place);
        QWidget screen;
        Form form(&screen);
        QMap<QString, Field *> inputs;
        // form.field() makes and registers the "name" input in one call; the other three are bare
        // fields registered by add() below.
        inputs.insert(QStringLiteral("name"), form.field(QStringLiteral("name"), {}));
        for (const char *k : {"items.0.discount", "items.1.discount", "payments.1.amount"})
            inputs.insert(QString::fromLatin1(k), new Field(QString()));
        // This one input is registered under two keys, so "items.0.discount_percent" reaches it
        // too.
        form.add({QStringLiteral("items.0.discount"), QStringLiteral("items.0.discount_percent")},
                 inputs.value(QStringLiteral("items.0.discount")));
        form.add(QStringLiteral("items.1.discount"),
                 inputs.value(QStringLiteral("items.1.discount")));
        form.add(QStringLiteral("payments.1.amount"),
                 inputs.value(QStringLiteral("payments.1.amount")));
        form.setErrors({{key, QStringLiteral("Wrong")}});
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
            // errorText() reads only shown messages; these inputs are not on screen.
            const QString shown =
                testing::find<QLabel>(it.value(), QStringLiteral("error"))->text();
            // Only the input named in place shows "Wrong"; every other input's error line stays
            // empty.
            QCOMPARE(shown, it.key() == place ? QStringLiteral("Wrong") : QString());
        }
        // The form keeps the message under its key even when no input shows it, as in the "unknown
        // key" row.
        QCOMPARE(form.error(key), QStringLiteral("Wrong"));
        form.clearErrors();
        for (Field *f : std::as_const(inputs))
            QCOMPARE(testing::find<QLabel>(f, QStringLiteral("error"))->text(), QString());
        // The inputs are deleted here, before form and screen leave scope.
        qDeleteAll(inputs);
    }

    void formCheckFocusesTheFirstAnswer()
    {
        auto *screen = new QWidget();
        auto *column = new QVBoxLayout(screen);
        auto *form = new Form(screen);
        DecimalField *rate = form->decimal(QStringLiteral("rate"), QStringLiteral("Rate"));
        DecimalField *paid = form->decimal(QStringLiteral("paid"), QStringLiteral("Paid"));
        column->addWidget(rate);
        column->addWidget(paid);
        testing::showInWindow(screen, 412, 300);
        rate->setText(QStringLiteral("100"));
        paid->setText(QStringLiteral("1,500"));
        // rate is a number and paid is refused, so check() fails and moves focus to paid, the
        // first field with an answer.
        QVERIFY(!form->check());
        QTRY_VERIFY_WITH_TIMEOUT(paid->lineEdit()->hasFocus(), testing::kPatience);
        paid->setText(QStringLiteral("1500"));
        QVERIFY(form->check());
    }

    // ---- The dialog helper ----

    void dialogCompletesWithItsResult_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("code");
        QTest::newRow("accepted") << "accept" << int(QDialog::Accepted);
        QTest::newRow("rejected (Esc, Cancel)") << "reject" << int(QDialog::Rejected);
        // A dialog deleted before it finishes completes as Rejected.
        QTest::newRow("destroyed unfinished") << "delete" << int(QDialog::Rejected);
    }
    void dialogCompletesWithItsResult()
    {
        QFETCH(QString, how);
        QFETCH(int, code);
        auto *window = testing::showInWindow(new QWidget(), 412, 300);
        // A QPointer becomes null when the dialog is deleted, which the last check relies on.
        QPointer<QDialog> dialog = new QDialog(window);
        auto done = dialogs::open(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!done.isDone()); // no nested event loop: open() came back at once
        if (how == QLatin1String("accept"))
            dialog->accept();
        else if (how == QLatin1String("reject"))
            dialog->reject();
        else
            delete dialog.data();
        // done is complete as soon as accept(), reject() or the delete returns, with no turn of
        // the event loop in between.
        QVERIFY(done.isDone());
        // A small coroutine awaits the completion and returns its int, and testing::await drives
        // that coroutine to its end.
        const int got = testing::await(
            [](async::Completion<int> c) -> QCoro::Task<int> { co_return co_await c; }(done));
        QCOMPARE(got, code);
        QVERIFY(testing::waitUntil([&] { return dialog.isNull(); })); // deleted once closed
    }

    void dialogReadsItsInputsOnlyWhenAccepted()
    {
        auto *window = testing::showInWindow(new QWidget(), 412, 300);
        auto *dialog = new QDialog(window);
        auto *amount = new DecimalField(QStringLiteral("Amount"), dialog);
        auto *save = new QPushButton(QStringLiteral("Save"), dialog);
        // save accepts only when the predicate holds, so a refused amount keeps the dialog open
        // with its answer shown.
        dialogs::acceptWith(dialog, save, [amount] { return amount->check(); });
        std::function<QString()> read = [amount] { return amount->text(); };
        // Given read, the completion carries an optional QString, filled by read() when the dialog
        // is accepted.
        auto done = dialogs::open(dialog, read);
        amount->setText(QStringLiteral("1,500"));
        save->click();
        // The dialog answers under the field and stays open.
        QVERIFY(dialog->isVisible());
        QCOMPARE(amount->errorText(), QStringLiteral("Enter a number"));
        QVERIFY(!done.isDone());
        amount->setText(QStringLiteral("1500"));
        save->click();
        QVERIFY(done.isDone());
        const std::optional<QString> got = testing::await(
            [](async::Completion<std::optional<QString>> c) -> QCoro::Task<std::optional<QString>> {
                co_return co_await c;
            }(done));
        // got holds the text as it stood at acceptance, the mended "1500".
        QCOMPARE(got, std::optional<QString>(QStringLiteral("1500")));
    }
};

// QTEST_MAIN provides main(), which runs each private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFormKit)
#include "tst_form_kit.moc"
