// A field judges what it keeps: what is pasted, dropped or typed into a one-line field goes in as
// one line (the tabs and line breaks at its ends go, each run inside is one blank); a mobile, a
// code, a PIN code, an IMEI or a GSTIN then loses whatever it never keeps (blanks, "+91", dashes,
// the words of a text message), while free text keeps its blanks; digits of other scripts are
// read as 0-9, and only then is it measured against the field's limit and refused whole, with the
// words of any refusal, when it does not fit.

#include "base/input_rules.h"
#include "components/field.h"
#include "components/input_limit.h"
#include "testing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

namespace {

// A field of one kind, as the screens make it.
Field *fieldOf(const QString &kind)
{
    auto *f = new Field(kind);
    if (kind == QLatin1String("mobile"))
        f->setKind(Field::Kind::Phone)->setMaxLength(10);
    else if (kind == QLatin1String("code"))
        f->setKind(Field::Kind::Code)->setMaxLength(6);
    else if (kind == QLatin1String("pincode"))
        f->setKind(Field::Kind::Number)->setDigitsOnly(6);
    else if (kind == QLatin1String("IMEI"))
        f->setRule(inputs::Rule::Digits)->setMaxLength(15);
    else if (kind == QLatin1String("GSTIN"))
        f->setRule(inputs::Rule::Gstin)->setMaxLength(inputs::gstinLength);
    return f;
}

// What stands under the field: what was left out, else its error.
QString said(Field *f)
{
    auto *line = f->findChild<QLabel *>(QStringLiteral("error"));
    return line && line->isVisibleTo(f) ? line->text() : QString();
}

void bring(QLineEdit *edit, const QString &text, bool dropped)
{
    if (!dropped) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        return;
    }
    QMimeData data;
    data.setText(text);
    const QPointF at(edit->width() - 2, edit->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
}

// A key that writes a text of its own (a digit of another script from an input method).
void typeText(QWidget *w, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

const QString kNotTaken = QStringLiteral("Not pasted: this field does not take that text.");

} // namespace

class TestFieldRules : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init() { env->reset(); }

    void aPasteIsJudgedByTheField_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("said");
        const QString mobile = QStringLiteral("9876543210");
        const QString m = QStringLiteral("mobile");
        QTest::newRow("mobile, clean") << m << mobile << mobile << QString();
        QTest::newRow("mobile, a cell's LF") << m << mobile + "\n" << mobile << QString();
        QTest::newRow("mobile, a cell's CR LF") << m << mobile + "\r\n" << mobile << QString();
        QTest::newRow("mobile, a lone CR") << m << mobile + "\r" << mobile << QString();
        QTest::newRow("mobile, blanks and a tab")
            << m << "\t " + mobile + " " << mobile << QString();
        QTest::newRow("mobile, +91") << m << "+91 98765 43210" << mobile << QString();
        QTest::newRow("mobile, 0") << m << "098765 43210" << mobile << QString();
        QTest::newRow("mobile, a dash") << m << "98765-43210" << mobile << QString();
        QTest::newRow("mobile, full-width digits")
            << m << "９８７６５４３２１０" << mobile << QString();
        QTest::newRow("mobile, Devanagari digits") << m << "९८७६५४३२१०" << mobile << QString();
        QTest::newRow("mobile, letters") << m << "abcdefghij" << QString() << kNotTaken;
        QTest::newRow("mobile, over the limit") << m << "98765 43210 12" << QString()
                                                << "Not pasted: 2 characters over the limit of 10.";

        const QString c = QStringLiteral("code");
        QTest::newRow("code, from a text message") << c << "Your code is 123456"
                                                   << "123456" << QString();
        QTest::newRow("code, a cell's CR LF") << c << "123456\r\n"
                                              << "123456" << QString();
        QTest::newRow("code, Devanagari digits") << c << "१२३४५६"
                                                 << "123456" << QString();
        QTest::newRow("code, over the limit")
            << c << "1234567" << QString() << "Not pasted: 1 character over the limit of 6.";
        QTest::newRow("code, letters") << c << "ABCDEF" << QString() << kNotTaken;
        QTest::newRow("code, tabs, blanks and CR LF") << c << "\t 123 456 \r\n"
                                                      << "123456" << QString();

        const QString p = QStringLiteral("pincode");
        QTest::newRow("pincode, a blank inside") << p << "411 001"
                                                 << "411001" << QString();
        QTest::newRow("pincode, full-width digits") << p << "４１１００１"
                                                    << "411001" << QString();
        QTest::newRow("pincode, a cell's LF") << p << "411001\n"
                                              << "411001" << QString();
        QTest::newRow("pincode, letters") << p << "PUNE" << QString() << kNotTaken;
        QTest::newRow("pincode, an O for a 0") << p << "4110O1" << QString() << kNotTaken;

        const QString i = QStringLiteral("IMEI");
        const QString imei = QStringLiteral("354789123456014");
        QTest::newRow("IMEI, a cell's CR LF") << i << imei + "\r\n" << imei << QString();
        QTest::newRow("IMEI, with its label") << i << "IMEI: " + imei << imei << QString();
        QTest::newRow("IMEI, Arabic-Indic digit") << i << "35478912345601٤" << imei << QString();
        QTest::newRow("IMEI, over the limit")
            << i << imei + "1" << QString() << "Not pasted: 1 character over the limit of 15.";

        const QString g = QStringLiteral("GSTIN");
        const QString gstin = QStringLiteral("27AAPFU0939F1ZV");
        QTest::newRow("GSTIN, a cell's LF") << g << gstin + "\n" << gstin << QString();
        QTest::newRow("GSTIN, lower case and blanks")
            << g << " 27aapfu0939f1zv " << gstin << QString();
        QTest::newRow("GSTIN, over the limit")
            << g << gstin + "1" << QString() << "Not pasted: 1 character over the limit of 15.";
        // Kept as it is, for the server to judge: the field only bounds the typing.
        QTest::newRow("GSTIN, a wrong check character") << g << "27AAPFU0939F1ZW"
                                                        << "27AAPFU0939F1ZW" << QString();

        // Free text goes in as copied, but for what one line cannot hold: tabs and line breaks go
        // at the ends, and each run of them inside is one blank.
        const QString t = QStringLiteral("name");
        QTest::newRow("name, a cell's CR LF") << t << " Ravi Kumar\r\n"
                                              << " Ravi Kumar" << QString();
        QTest::newRow("name, blanks kept") << t << "  Ravi  Kumar "
                                           << "  Ravi  Kumar " << QString();
        QTest::newRow("name, a spreadsheet row") << t << "Ravi Kumar\tMG Road\tPune\r\n"
                                                 << "Ravi Kumar MG Road Pune" << QString();
        QTest::newRow("name, runs of breaks inside") << t << "\r\n\tRavi\r\n\r\n\t Kumar\n"
                                                     << "Ravi  Kumar" << QString();
        QTest::newRow("name, only breaks") << t << "\r\n\t" << QString() << QString();
    }
    void aPasteIsJudgedByTheField()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pasted);
        QFETCH(QString, held);
        QFETCH(QString, said);
        for (const bool dropped : {false, true}) {
            Field *f = fieldOf(kind);
            testing::showInWindow(f, 412, 200);
            f->lineEdit()->setFocus();
            bring(f->lineEdit(), pasted, dropped);
            QCOMPARE(f->text(), held);
            QString expected = said;
            if (dropped)
                expected.replace(QStringLiteral("Not pasted"), QStringLiteral("Not dropped"));
            QCOMPARE(::said(f), expected);
        }
    }

    // Typing keeps what the field keeps: a digit of another script as its digit 0-9, a GSTIN's
    // letter in upper case; a key the field never keeps does nothing.
    void typingIsJudgedByTheField_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("held");
        QTest::newRow("mobile, full-width digits")
            << "mobile" << QStringList{"9", "８", "7", "６"} << "9876";
        QTest::newRow("mobile, letters and a plus")
            << "mobile" << QStringList{"9", "a", "+", "8"} << "98";
        QTest::newRow("pincode, Devanagari digits")
            << "pincode" << QStringList{"४", "1", "१"} << "411";
        QTest::newRow("GSTIN, lower case")
            << "GSTIN" << QStringList{"2", "7", "a", "b", " "} << "27AB";
        QTest::newRow("name, as typed") << "name" << QStringList{"R", "a", "१"} << "Ra१";
    }
    void typingIsJudgedByTheField()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, keys);
        QFETCH(QString, held);
        Field *f = fieldOf(kind);
        testing::showInWindow(f, 412, 200);
        f->lineEdit()->setFocus();
        for (const QString &key : keys)
            typeText(f->lineEdit(), key);
        QCOMPARE(f->text(), held);
    }

    // A GSTIN is not judged by its field, half typed or whole: the server says what is wrong.
    void aGstinIsNotJudgedAsItIsTyped()
    {
        Field *f = fieldOf(QStringLiteral("GSTIN"));
        testing::showInWindow(f, 412, 200);
        f->lineEdit()->setFocus();
        QTest::keyClicks(f->lineEdit(), QStringLiteral("29abc"));
        QCOMPARE(f->text(), QStringLiteral("29ABC"));
        QCOMPARE(said(f), QString());
        QTest::keyClicks(f->lineEdit(), QStringLiteral("de1234f1zw"));
        QCOMPARE(f->text(), QStringLiteral("29ABCDE1234F1ZW"));
        QCOMPARE(said(f), QString());
        // The sixteenth key is refused: the field holds fifteen.
        QTest::keyClicks(f->lineEdit(), QStringLiteral("1"));
        QCOMPARE(f->text(), QStringLiteral("29ABCDE1234F1ZW"));
    }
};

QTEST_MAIN(TestFieldRules)
#include "tst_field_rules.moc"
