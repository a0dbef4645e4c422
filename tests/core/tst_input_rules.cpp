// What the input rules keep of a typed or pasted number, mobile, code or GSTIN.

#include "base/input_rules.h"

#include <QtTest>

// Each row of whatTheRulesKeep_data runs whatTheRulesKeep once under its own name.
class TestInputRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatTheRulesKeep_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("kept");
        const int text = int(inputs::Rule::Text);
        const int digits = int(inputs::Rule::Digits);
        const int mobile = int(inputs::Rule::Mobile);
        const int gst = int(inputs::Rule::Gstin);
        // With the Text rule the tab and the line break go, but the spaces around the name stay.
        QTest::newRow("text, its blanks kept") << text << "\t Ravi \r\n"
                                               << " Ravi ";
        QTest::newRow("digits of a message") << digits << "Your code is 123456"
                                             << "123456";
        // A letter inside the run of digits makes kept return an empty string, not the digits
        // around it.
        QTest::newRow("a letter inside a number keeps nothing") << digits << "4110O1"
                                                                << "";
        QTest::newRow("a word beside a number") << digits << "IMEI:354789123456014"
                                                << "354789123456014";
        QTest::newRow("mathematical digits")
            << digits << QString::fromUcs4(U"\U0001D7CF\U0001D7D0") << "12";
        QTest::newRow("Bengali digits") << digits << "১২৩"
                                        << "123";
        // The +91 and the hyphens go, leaving the ten digits of the number.
        QTest::newRow("mobile, +91") << mobile << "+91-98765-43210"
                                     << "9876543210";
        QTest::newRow("mobile, 0") << mobile << "098765 43210"
                                   << "9876543210";
        // Ten digits are a whole number already, so a 91 at their start is not taken for the
        // country code.
        QTest::newRow("mobile, 91 of a ten-digit number stays") << mobile << "9198765432"
                                                                << "9198765432";
        // Thirteen digits are kept as they are: with more than twelve, the 91 is not dropped.
        QTest::newRow("mobile, too many digits are kept") << mobile << "+91 98765 43210 9"
                                                          << "9198765432109";
        QTest::newRow("GSTIN, upper-cased") << gst << " 27aapfu-0939f1zv\n"
                                            << "27AAPFU0939F1ZV";
    }
    void whatTheRulesKeep()
    {
        QFETCH(int, rule);
        QFETCH(QString, brought);
        QFETCH(QString, kept);
        QCOMPARE(inputs::kept(inputs::Rule(rule), brought), kept);
    }

    // typed either gives the text to show or refuses the keystroke with std::nullopt, so a
    // full-width digit is converted while a letter or a space is turned away.
    void typingKeepsOrRefuses()
    {
        QCOMPARE(inputs::typed(inputs::Rule::Mobile, QStringLiteral("98７")),
                 QStringLiteral("987"));
        QCOMPARE(inputs::typed(inputs::Rule::Mobile, QStringLiteral("98a")), std::nullopt);
        QCOMPARE(inputs::typed(inputs::Rule::Gstin, QStringLiteral("27ab")),
                 QStringLiteral("27AB"));
        QCOMPARE(inputs::typed(inputs::Rule::Gstin, QStringLiteral("27 ab")), std::nullopt);
        QCOMPARE(inputs::latinDigits(QStringLiteral("IMEI ３５४")), QStringLiteral("IMEI 354"));
    }
};

QTEST_MAIN(TestInputRules)
#include "tst_input_rules.moc"
