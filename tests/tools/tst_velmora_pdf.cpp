// The velmora-pdf renderer as a program: documents from JSON files, no server needed, and a
// one-line reason for input it cannot read.

#include "../docs/pdf_check.h"

#include "testing.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test runs the built velmora-pdf program as a child process through run. It judges the
// result by four things: the exit code, the "velmora-pdf:" lines on standard error, the PDF
// written, and the fake server's request log. The log must stay empty whenever the tool is
// expected not to call out.
class TestVelmoraPdf : public QObject {
    Q_OBJECT
    testing::Env env;
    // Holds every file the tests write and every PDF the tool produces. A file written under a
    // name already used replaces the earlier one.
    QTemporaryDir dir;
    // Set once in initTestCase to the built program's path. Every run starts this path.
    QString tool;
    // The folder of sample JSON files, fixed by the build. The rendering rows prefix bare file
    // names with it.
    QString samples;

    // The exit code, standard output and standard error of one finished run.
    struct Run {
        // Stays -1 unless the process exited normally. A crash therefore never passes a code == 0
        // check, and it still counts as a failure for code != 0 checks.
        int code = -1;
        QString out;
        QString err;
    };
    // Runs the tool with a copy of this process's environment plus two variables. The first is the
    // fake server's URL, so any request the tool made would land in env->server.log(). The second
    // is the offscreen platform, so no display is needed. The wait polls for up to 60 seconds,
    // then both outputs are read whole as UTF-8.
    Run run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("VELMORA_API_URL"), env->server.url().toString());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(e);
        p.start(tool, args);
        // The fake server answers from this process's event loop.
        testing::waitUntil([&] { return p.state() == QProcess::NotRunning; }, 60000);
        Run r;
        // exitCode() means something only after a normal exit, so the exit status is checked
        // first.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // Writes bytes to name inside dir, truncating any earlier file of that name. Returns the full
    // path, ready to pass as an argument.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // The reason line, without the platform's own notices.
    static QStringList reasons(const QString &err)
    {
        // Splits on newlines, dropping empty lines, and keeps only lines that start with the
        // tool's prefix. Tests then expect exactly one such line for a refusal and none for
        // success.
        QStringList out;
        for (const QString &line : err.split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("velmora-pdf:")))
                out << line;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tool is looked for one level above this test's own directory, under
        // tools/velmora-pdf. If it is absent, the whole test case is skipped rather than failed.
        tool = QCoreApplication::applicationDirPath() +
               QStringLiteral("/../tools/velmora-pdf/velmora-pdf");
        // From the build, not from __FILE__: a compiler cache may record the source path
        // relative to the build directory.
        samples = QStringLiteral(VELMORA_PDF_SAMPLES);
        if (!QFileInfo::exists(tool))
            QSKIP("velmora-pdf is not built");
    }
    // Clears the fake server before each slot, so each slot's log check counts only its own runs.
    void init() { env->reset(); }

    // Each row gives the tool's arguments with sample names left bare, a text that must occur in
    // the PDF, and the page count. The expected texts carry no spaces because they are compared
    // against the squeezed text. The multipage bill must spill onto exactly 2 pages. The roll row
    // adds --thermal.
    void rendersTheSamplesWithoutTheServer_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expect");
        QTest::addColumn<int>("pages");
        QTest::newRow("A4") << QStringList{"invoice", "--bill", "bill-a4.json"} << "SMP/24-25/1187"
                            << 1;
        QTest::newRow("pages") << QStringList{"invoice", "--bill", "bill-multipage.json"}
                               << "DescriptionofGoods" << 2;
        QTest::newRow("roll") << QStringList{"invoice", "--bill", "bill-thermal.json", "--thermal"}
                              << "Thankyou!Visitagain." << 1;
        QTest::newRow("report") << QStringList{"report",     "--data",      "report-gst.json",
                                               "--title",    "GST Summary", "--from",
                                               "2024-11-01", "--to",        "2024-11-30"}
                                << "GSTSUMMARYREPORT" << 1;
    }
    void rendersTheSamplesWithoutTheServer()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expect);
        QFETCH(int, pages);
        // Only arguments ending in .json are treated as sample files. Titles, dates and --thermal
        // pass through unchanged.
        for (QString &a : args)
            if (a.endsWith(QLatin1String(".json")))
                a = samples + u'/' + a;
        const QString out = dir.filePath(QStringLiteral("out.pdf"));
        // Every row shares the same shop and meta samples and writes out.pdf in dir, replacing the
        // previous row's output.
        args << QStringLiteral("--shop") << samples + QStringLiteral("/shop.json")
             << QStringLiteral("--meta") << samples + QStringLiteral("/meta.json")
             << QStringLiteral("-o") << out;
        const Run r = run(args);
        // On failure, the tool's standard error is printed as the message.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(reasons(r.err).isEmpty());
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        pdfcheck::Pdf pdf(f.readAll());
        QCOMPARE(pdf.pages(), pages);
        QVERIFY(pdfcheck::squeeze(pdf.all()).contains(expect));
        // Rendering must rest on the files alone: not one request may reach the fake server.
        QCOMPARE(env->server.log().size(), qsizetype(0));
    }

    // The renderer has no network: a shop without payment details prints without them.
    void incompleteShopNeedsNoServer()
    {
        // A shop with only a name, and a bill with no items.
        const QString shop = write(QStringLiteral("shop.json"), R"({"shop_name":"Sai"})");
        const QString bill =
            write(QStringLiteral("bill.json"), R"({"invoice_no":"A1","total":10})");
        // The server is primed with settings that hold a payment detail. If the tool fetched them,
        // the log check below would count the request.
        env->server.on("GET", "/settings", fake::Reply::json(json::object{{"upi_id", "s@upi"}}));
        const Run r = run({"invoice", "--bill", bill, "--shop", shop, "-o", dir.filePath("a.pdf")});
        QCOMPARE(r.code, 0);
        QCOMPARE(env->server.log().size(), qsizetype(0));
    }

    // A bill whose terms are taller than a page cannot be laid out: the renderer says why on
    // its error output, ends with an error and writes no file.
    void aBillTooLongForAPageWritesNoFile()
    {
        // Each sentence is 36 characters, so 334 of them make 12,024 characters of terms. That is
        // enough for the A4 layout to refuse it.
        const QString terms = QStringLiteral("Goods once sold are not taken back. ").repeated(334);
        const QString shop =
            write(QStringLiteral("long-terms.json"),
                  json::serialize(json::object{{"shop_name", "Sai"},
                                               {"upi_id", "u@upi"},
                                               {"bank_details", "HDFC"},
                                               {"invoice_terms", json::js(terms)}}));
        const QString bill = write(QStringLiteral("one-line.json"),
                                   R"({"invoice_no":"A1","total":10,"items":[{"name":"Cover"}]})");
        const QString out = dir.filePath(QStringLiteral("long-terms.pdf"));
        const Run r = run({"invoice", "--bill", bill, "--shop", shop, "-o", out});
        // A refusal means three things: a nonzero exit, exactly one reason line naming the terms,
        // and no output file.
        QVERIFY(r.code != 0);
        const QStringList lines = reasons(r.err);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral("terms & conditions are too long")),
                 qPrintable(lines.first()));
        QVERIFY(!QFileInfo::exists(out));
        // The same terms on the roll, which has no page end, make a receipt.
        const Run roll = run({"invoice", "--bill", bill, "--shop", shop, "--thermal", "-o", out});
        QCOMPARE(roll.code, 0);
        QVERIFY(QFileInfo::exists(out));
    }

    // Each row gives arguments containing placeholder words and a text the single reason line must
    // contain. The test swaps each placeholder for a real path in both the arguments and the
    // reason, so a reason can quote the actual file name.
    void unreadableInputIsRefusedInOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no command") << QStringList{} << "usage";
        QTest::newRow("unknown command") << QStringList{"receipt"} << "unknown command";
        QTest::newRow("missing file")
            << QStringList{"invoice", "--bill", "/nonexistent/bill.json", "--shop", "SHOP",
                           "-o",      "OUT"}
            << "cannot read /nonexistent/bill.json";
        // An invoice whose bill is the given placeholder, with a valid shop and an output path.
        auto bill = [](const char *file) {
            return QStringList{"invoice", "--bill", file, "--shop", "SHOP", "-o", "OUT"};
        };
        // The file is the five bytes "[1, 2", so the text ends right after column 5. The reason
        // places the cut at column 6.
        QTest::newRow("truncated")
            << bill("BAD")
            << "BAD ends before its JSON is complete (truncated at line 1, column 6)";
        QTest::newRow("NaN") << bill("NAN")
                             << "NAN holds NaN at line 2, column 12, which JSON cannot hold";
        // The byte e9 sits in column 14, after `{"name": "Caf`. It is followed by a quote rather
        // than UTF-8 continuation bytes, so the text is not UTF-8.
        QTest::newRow("not UTF-8")
            << bill("LATIN1") << "LATIN1 is not UTF-8 text (byte e9 at line 1, column 14)";
        // Seventy opening brackets, then seventy closing ones. The brackets balance, but the
        // nesting passes the 64-level limit.
        QTest::newRow("too deep") << bill("DEEP") << "DEEP nests deeper than 64 levels";
        QTest::newRow("a list") << bill("LIST") << "LIST holds a list, not a JSON object";
        // A file holding only whitespace and a newline is reported as empty.
        QTest::newRow("empty") << bill("EMPTY") << "EMPTY is empty";
        QTest::newRow("syntax") << bill("COMMA")
                                << "COMMA is not valid JSON: syntax error at line 1";
        // ODD is valid JSON whose items the last row shows being refused. Expecting only the
        // shop's reason here pins down that the shop file is read and refused first.
        QTest::newRow("shop") << QStringList{"invoice", "--bill", "ODD", "--shop",
                                             "BAD",     "-o",     "OUT"}
                              << "BAD ends before its JSON is complete";
        // A valid object serves as both bill and shop, and the output goes into a folder that does
        // not exist. Only the text up to the colon is checked, since the system's own message
        // follows it.
        QTest::newRow("write error")
            << QStringList{"invoice", "--bill", "SHOP", "--shop", "SHOP", "-o", "NOWHERE"}
            << "cannot write NOWHERE: ";
        QTest::newRow("no output")
            << QStringList{"invoice", "--bill", "SHOP", "--shop", "SHOP"} << "-o is required";
        // --from is given as day/month/year and must be refused, while --to uses the form the tool
        // accepts.
        QTest::newRow("bad date") << QStringList{"report",     "--data",  "SHOP",       "--shop",
                                                 "SHOP",       "--title", "T",          "--from",
                                                 "01/11/2024", "--to",    "2024-11-30", "-o",
                                                 "OUT"}
                                  << "--from needs a date";
        // items holds a string rather than a list.
        QTest::newRow("items not a list")
            << QStringList{"invoice", "--bill", "ODD", "--shop", "SHOP", "-o", "OUT"}
            << "not a list";
    }
    void unreadableInputIsRefusedInOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        // A complete shop, rewritten for each row, so every row that uses SHOP passes the shop
        // checks.
        const QString shop =
            write(QStringLiteral("shop.json"),
                  R"({"shop_name":"Sai","upi_id":"u@upi","bank_details":"B","invoice_terms":"T"})");
        // Maps placeholder words to paths. The files are written afresh for each row. OUT is a
        // writable path, and NOWHERE points into folders that do not exist.
        const QHash<QString, QString> files{
            {"SHOP", shop},
            {"BAD", write(QStringLiteral("bad.json"), "[1, 2")},
            {"ODD", write(QStringLiteral("odd.json"), R"({"items":"Samsung"})")},
            {"NAN", write(QStringLiteral("nan.json"), "{\n  \"total\": NaN\n}")},
            {"LATIN1", write(QStringLiteral("latin1.json"), "{\"name\": \"Caf\xe9\"}")},
            {"DEEP", write(QStringLiteral("deep.json"), QByteArray(70, '[') + QByteArray(70, ']'))},
            {"LIST", write(QStringLiteral("list.json"), "[{\"invoice_no\": \"A1\"}]")},
            {"EMPTY", write(QStringLiteral("empty.json"), "  \n")},
            {"COMMA", write(QStringLiteral("comma.json"), "{\"items\": [1, 2,]}")},
            {"OUT", dir.filePath(QStringLiteral("x.pdf"))},
            {"NOWHERE", dir.filePath(QStringLiteral("no/such/folder/x.pdf"))}};
        // Arguments that are not placeholders, such as option names, stay as they are.
        for (QString &a : args)
            a = files.value(a, a);
        // Every placeholder occurring anywhere in the reason is replaced with its path.
        for (auto it = files.begin(); it != files.end(); ++it)
            reason.replace(it.key(), it.value());
        const Run r = run(args);
        QVERIFY(r.code != 0);
        const QStringList lines = reasons(r.err);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
        QVERIFY(!QFileInfo::exists(files.value(QStringLiteral("NOWHERE"))));
    }

    // Every option is in the usage text, which goes to the standard output with success.
    void helpNamesEveryOption()
    {
        // Both spellings must print the same usage. The "-o" option is checked together with its
        // argument name, FILE.
        for (const QString &flag : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const Run r = run({flag});
            QCOMPARE(r.code, 0);
            QVERIFY(reasons(r.err).isEmpty());
            for (const char *option :
                 {"invoice", "report", "--bill", "--shop", "--thermal", "--logo", "--data",
                  "--title", "--from", "--to", "--meta", "-o FILE", "--help"})
                QVERIFY2(r.out.contains(QLatin1String(option)), option);
        }
    }
};

QTEST_MAIN(TestVelmoraPdf)
#include "tst_velmora_pdf.moc"
