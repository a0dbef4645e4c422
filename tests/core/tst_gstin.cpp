// The GSTIN: its form and its check character, the state it names, and what the input rules keep
// of a typed or pasted number.

#include "base/gstin.h"
#include "base/input_rules.h"

#include <QtTest>

// Each row of a data function runs its test once, so every case below is one named row that a
// failure reports by name.
class TestGstin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a candidate with the one message gstin::problem must return for it; an empty
    // QString means the GSTIN is accepted.
    void checkCharacters_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("problem");
        const QString mismatch = QStringLiteral(
            "The last character of this GSTIN does not match the others: check it for a typing "
            "mistake.");
        QTest::newRow("valid, Maharashtra") << "27AAPFU0939F1ZV" << QString();
        QTest::newRow("valid, Karnataka") << "29AAGCD2468M1Z4" << QString();
        QTest::newRow("valid, the demo shop") << "27ABCDE1234F1Z0" << QString();
        // The same number as the demo shop's with only the last character changed, so its form is
        // sound and only the check character can reject it.
        QTest::newRow("a wrong check character") << "27ABCDE1234F1Z5" << mismatch;
        // Characters 8 and 9 are swapped (0939 becomes 9039): both are still digits where the PAN
        // wants digits, so it is the check character that catches the swap.
        QTest::newRow("two characters swapped") << "27AAPFU9039F1ZV" << mismatch;
        // The message carries the count it found: 5 here, 16 in the next row.
        QTest::newRow("too short") << "29ABC"
                                   << "A GSTIN has 15 characters: this one has 5.";
        QTest::newRow("too long") << "27AAPFU0939F1ZV1"
                                  << "A GSTIN has 15 characters: this one has 16.";
        // Two digits are not enough: 00 gets the same message as the letters MH in the row after
        // it.
        QTest::newRow("no state code") << "00AAPFU0939F1ZV"
                                       << "A GSTIN begins with the 2 digits of a state code.";
        QTest::newRow("letters for the state") << "MHAAPFU0939F1ZV"
                                               << "A GSTIN begins with the 2 digits of a state "
                                                  "code.";
        // The 1 sits at character 7, where the PAN wants its fifth letter.
        QTest::newRow("a digit in the PAN's letters")
            << "27AAPF10939F1ZV"
            << "Characters 3 to 12 of a GSTIN are a PAN: 5 letters, 4 digits, a letter.";
        // Lower-case letters fail the PAN's form, so a typed number has to be upper-cased first,
        // as the GSTIN rule below does.
        QTest::newRow("lower case") << "27aapfu0939f1zv"
                                    << "Characters 3 to 12 of a GSTIN are a PAN: 5 letters, 4 "
                                       "digits, a letter.";
        QTest::newRow("entity 0") << "27AAPFU0939F0ZV"
                                  << "The 13th character of a GSTIN is 1-9 or a letter.";
        QTest::newRow("no Z") << "27AAPFU0939F1YV"
                              << "The 14th character of a GSTIN is Z.";
    }
    void checkCharacters()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, problem);
        QCOMPARE(gstin::problem(gstin), problem);
    }

    // checkCharacter works from the first fourteen characters: for 27AAPFU0939F1Z it gives V, the
    // last character of the valid Maharashtra row; a lower-case z or too few characters give a
    // null QChar.
    void theCheckCharacterOfFourteen()
    {
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU0939F1Z")), QChar(u'V'));
        QCOMPARE(gstin::checkCharacter(QStringLiteral("29ABCDE1234F1Z")), QChar(u'W'));
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU0939F1z")), QChar());
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU")), QChar());
    }

    // state is the code stateOf reads from the GSTIN, chosen is the state picked beside it, and
    // problem is what stateProblem must say about the two.
    void aGstinNamesItsState_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("problem");
        QTest::newRow("the same state") << "29AAGCD2468M1Z4"
                                        << "29"
                                        << "29" << QString();
        QTest::newRow("another state") << "29AAGCD2468M1Z4"
                                       << "29"
                                       << "27"
                                       << "The GSTIN is of Karnataka (29): choose that state.";
        // An empty choice is met with the same message as a different state.
        QTest::newRow("no state chosen")
            << "29AAGCD2468M1Z4"
            << "29" << QString() << "The GSTIN is of Karnataka (29): choose that state.";
        // When stateOf names no state there is nothing to compare, so even a chosen 27 gives no
        // problem.
        QTest::newRow("none named") << "GSTIN" << QString() << "27" << QString();
    }
    void aGstinNamesItsState()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, state);
        QFETCH(QString, chosen);
        QFETCH(QString, problem);
        QCOMPARE(gstin::stateOf(gstin), state);
        // The third argument is only the name put into the message, as in "Karnataka (29)".
        QCOMPARE(gstin::stateProblem(gstin, chosen, QStringLiteral("Karnataka")), problem);
    }

    void whatTheRulesKeep_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("kept");
        const int text = int(inputs::Rule::Text);
        const int digits = int(inputs::Rule::Digits);
        const int mobile = int(inputs::Rule::Mobile);
        const int gst = int(inputs::Rule::Gstin);
        QTest::newRow("text, trimmed") << text << "\t Ravi \r\n"
                                       << "Ravi";
        QTest::newRow("digits of a message") << digits << "Your code is 123456"
                                             << "123456";
        // The letter O in the middle makes the whole run refused: the digits on either side of it
        // are not kept.
        QTest::newRow("a letter inside a number keeps nothing") << digits << "4110O1"
                                                                << "";
        QTest::newRow("a word beside a number") << digits << "IMEI:354789123456014"
                                                << "354789123456014";
        // Code points beyond the 16-bit range, hence fromUcs4; they come out as the Latin 1 and 2.
        QTest::newRow("mathematical digits")
            << digits << QString::fromUcs4(U"\U0001D7CF\U0001D7D0") << "12";
        QTest::newRow("Bengali digits") << digits << "১২৩"
                                        << "123";
        QTest::newRow("mobile, +91") << mobile << "+91-98765-43210"
                                     << "9876543210";
        QTest::newRow("mobile, 0") << mobile << "098765 43210"
                                   << "9876543210";
        // By these rows, a leading 91 or 0 goes only when ten digits remain: 12 digits lose their
        // 91 and 11 lose their 0, while 10 or 13 are kept whole.
        QTest::newRow("mobile, 91 of a ten-digit number stays") << mobile << "9198765432"
                                                                << "9198765432";
        QTest::newRow("mobile, too many digits are kept") << mobile << "+91 98765 43210 9"
                                                          << "9198765432109";
        // The blanks, the hyphen and the line break go, and the letters are upper-cased.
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

    // typed gives the text to show after a keystroke, or std::nullopt to refuse it; a full-width 7
    // becomes 7, but a letter in a mobile number or a space in a GSTIN is refused, where kept
    // would drop it.
    void typingKeepsOrRefuses()
    {
        QCOMPARE(inputs::typed(inputs::Rule::Mobile, QStringLiteral("98７")),
                 QStringLiteral("987"));
        QCOMPARE(inputs::typed(inputs::Rule::Mobile, QStringLiteral("98a")), std::nullopt);
        QCOMPARE(inputs::typed(inputs::Rule::Gstin, QStringLiteral("27ab")),
                 QStringLiteral("27AB"));
        QCOMPARE(inputs::typed(inputs::Rule::Gstin, QStringLiteral("27 ab")), std::nullopt);
        // Only digits change, the full-width 3 and 5 and the Devanagari 4 alike; the letters and
        // the space stay.
        QCOMPARE(inputs::latinDigits(QStringLiteral("IMEI ３５४")), QStringLiteral("IMEI 354"));
    }
};

QTEST_MAIN(TestGstin)
#include "tst_gstin.moc"
