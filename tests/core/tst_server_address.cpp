// The program started as the user starts it with a server address it refuses: the reason is
// printed on the terminal, and where nobody could see a message box (a platform that draws
// nowhere, or the virtual display scripts/run.sh starts on a machine without one) the program
// ends at once with status 2 instead of waiting on one. Where a display is, the box stays
// (x11_window_title).

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class TestServerAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedAddressIsPrintedAndEnds_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("runCommandsDisplay");
        QTest::newRow("no display: offscreen") << QStringLiteral("offscreen") << false;
        QTest::newRow("no display: minimal") << QStringLiteral("minimal") << false;
        QTest::newRow("the run command's virtual display") << QStringLiteral("xcb") << true;
    }
    void refusedAddressIsPrintedAndEnds()
    {
        QFETCH(QString, platform);
        QFETCH(bool, runCommandsDisplay);
        QString command = QStringLiteral(VELMORA_PROGRAM);
        QStringList arguments;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VELMORA_VIRTUAL_DISPLAY"));
        if (runCommandsDisplay) {
            // As scripts/run.sh starts it where the machine has no display of its own.
            const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
            if (xvfbRun.isEmpty())
                QSKIP("needs xvfb-run");
            environment.insert(QStringLiteral("VELMORA_VIRTUAL_DISPLAY"), QStringLiteral("1"));
            // Display numbers of its own: other tests start virtual displays at the same time.
            const int first = 300 + int(QCoreApplication::applicationPid() % 3000);
            arguments = {QStringLiteral("-a"),
                         QStringLiteral("-n"),
                         QString::number(first),
                         QStringLiteral("-s"),
                         QStringLiteral("-screen 0 1400x900x24"),
                         command};
            command = xvfbRun;
        }
        environment.insert(QStringLiteral("VELMORA_API_URL"), QStringLiteral("http://example.com"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(command, arguments);
        QVERIFY(program.waitForStarted());
        // The program ends by itself; the bound only keeps a program that waits on a box nobody
        // sees from holding the test for ever.
        const bool ended = program.waitForFinished(300000);
        const QByteArray printed = program.readAllStandardError();
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, printed.constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        QVERIFY2(printed.contains("Velmora: The server address must use https"),
                 printed.constData());
    }
};

QTEST_MAIN(TestServerAddress)
#include "tst_server_address.moc"
