// Amounts in Indian words, as the bills print them.

#include "invoice/invoice_pdf.h"
#include "invoice/invoice_values.h"

#include <QtTest>
#include <limits>

// Qt test of how bills spell amounts in Indian words: rounding to whole paise, grouping into
// crore, lakh, thousand and hundred, and the sign. Each `_data` slot fills a table of rows, and
// the slot of the same name fetches its columns by name and compares the output against them. One
// table also checks `InvoiceValues::n2` against `_inWords`, so the printed figure and the words
// must come from the same paise. The last pair checks the two- and three-digit helpers directly.
class TestAmountWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << "Zero";
        // A zero rupee part is still spelled out when paise follow it, so 0.5 reads "Zero and
        // Fifty Paise" and not just the paise.
        QTest::newRow("half rupee") << 0.5 << "Zero and Fifty Paise";
        QTest::newRow("105") << 105.0 << "One Hundred Five";
        QTest::newRow("one lakh") << 100000.0 << "One Lakh";
        QTest::newRow("lakhs with paise")
            << 1234567.89
            << "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven and Eighty Nine Paise";
        QTest::newRow("crore with paise") << 12345678.5
                                          << "One Crore Twenty Three Lakh Forty Five Thousand Six "
                                             "Hundred Seventy Eight and Fifty Paise";
        // Past 99 crore, the count of crores is spelled as a number of its own: 1e9 is 100 crore,
        // 1.5e12 is 1,50,000 crore, and 1e14 is 1,00,00,000 crore, read "One Crore Crore".
        QTest::newRow("hundred crore") << 1000000000.0 << "One Hundred Crore";
        QTest::newRow("lakh crore") << 1500000000000.0 << "One Lakh Fifty Thousand Crore";
        // The words carry no sign; only the magnitude is spelled.
        QTest::newRow("negative") << -1500.0 << "One Thousand Five Hundred";
        // 99.995 rounds to 10000 paise, which carries into a whole hundred with no paise left.
        QTest::newRow("paise carry") << 99.995 << "One Hundred";
        // Under half a paisa rounds to 0 paise, so no "and … Paise" part is added.
        QTest::newRow("below half a paisa") << 0.004 << "Zero";
        QTest::newRow("one paisa") << 0.01 << "Zero and One Paise";
        QTest::newRow("twenty") << 20.0 << "Twenty";
        QTest::newRow("ninety") << 90.0 << "Ninety";
        QTest::newRow("twenty one") << 21.0 << "Twenty One";
        QTest::newRow("nineteen") << 19.0 << "Nineteen";
        QTest::newRow("hundred") << 100.0 << "One Hundred";
        QTest::newRow("thousand") << 1000.0 << "One Thousand";
        QTest::newRow("one crore") << 10000000.0 << "One Crore";
        QTest::newRow("grand total") << 1180.0 << "One Thousand One Hundred Eighty";
        QTest::newRow("no and between hundreds and tens") << 115.0 << "One Hundred Fifteen";
        QTest::newRow("thousands and units") << 1001.0 << "One Thousand One";
        QTest::newRow("crore of crores") << 1.0e14 << "One Crore Crore";
        // 2^32 checks that amounts past the 32-bit integer range are not truncated or wrapped.
        QTest::newRow("past 32 bits") << 4294967296.0
                                      << "Four Hundred Twenty Nine Crore Forty Nine Lakh Sixty "
                                         "Seven Thousand Two Hundred Ninety Six";
    }
    void inWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(InvoicePdf::_inWords(amount), words);
    }

    // The printed figure and the words come from one rounding to whole paise.
    void figureAndWordsAgree_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("words");
        // 2.675 gives 2.68 but 1.005 gives 1.00; whatever rounding each double meets, figure and
        // words must name the same paise.
        QTest::newRow("2.675") << 2.675 << "2.68"
                               << "Two and Sixty Eight Paise";
        QTest::newRow("100.005") << 100.005 << "100.01"
                                 << "One Hundred and One Paise";
        QTest::newRow("99.995") << 99.995 << "100.00"
                                << "One Hundred";
        QTest::newRow("1.005") << 1.005 << "1.00"
                               << "One";
        QTest::newRow("0.125") << 0.125 << "0.13"
                               << "Zero and Thirteen Paise";
        // The figure keeps the minus sign and lakh-style commas, while the words drop the sign.
        QTest::newRow("negative") << -1180.5 << "-1,180.50"
                                  << "One Thousand One Hundred Eighty and Fifty Paise";
        // 1e19 rupees is 1e21 paise, beyond a 64-bit integer, yet both outputs stay exact: 1e12
        // crore reads "One Lakh Crore Crore".
        QTest::newRow("beyond 64 bits of paise") << 1e19 << "1,00,00,00,00,00,00,00,00,000.00"
                                                 << "One Lakh Crore Crore";
        // Infinity comes out as zero in both the figure and the words.
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "0.00"
                                    << "Zero";
    }
    void figureAndWordsAgree()
    {
        QFETCH(double, amount);
        QFETCH(QString, figure);
        QFETCH(QString, words);
        QCOMPARE(InvoiceValues::n2(amount), figure);
        QCOMPARE(InvoicePdf::_inWords(amount), words);
    }

    void twoAndThree_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("two");
        QTest::addColumn<QString>("three");
        // Zero gives empty text from both helpers, so an empty group adds no word.
        QTest::newRow("0") << 0 << ""
                           << "";
        QTest::newRow("7") << 7 << "Seven"
                           << "Seven";
        QTest::newRow("40") << 40 << "Forty"
                            << "Forty";
        QTest::newRow("99") << 99 << "Ninety Nine"
                            << "Ninety Nine";
        // For n of 100 or more the `two` column is unused, because `_two` is checked only below
        // 100.
        QTest::newRow("100") << 100 << ""
                             << "One Hundred";
        QTest::newRow("909") << 909 << ""
                             << "Nine Hundred Nine";
        QTest::newRow("999") << 999 << ""
                             << "Nine Hundred Ninety Nine";
    }
    void twoAndThree()
    {
        QFETCH(int, n);
        QFETCH(QString, two);
        QFETCH(QString, three);
        if (n < 100)
            QCOMPARE(InvoicePdf::_two(n), two);
        QCOMPARE(InvoicePdf::_three(n), three);
    }
};

QTEST_MAIN(TestAmountWords)
#include "tst_amount_words.moc"
