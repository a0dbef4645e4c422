// The program started as the user starts it with a server address it refuses: the reason is
// printed on the terminal as well as shown, since under a virtual display (scripts/run.sh on a
// machine without a desktop) nobody sees the message box.

#include <QProcess>
#include <QtTest>

class TestServerAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedAddressIsPrinted()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELMORA_API_URL"), QStringLiteral("http://example.com"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELMORA_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        // The message box then waits for an answer that an unattended run never gives: the
        // terminal is read until the reason is there, or the program ends without it.
        QByteArray printed;
        QTRY_VERIFY_WITH_TIMEOUT(
            (printed += program.readAllStandardError()).contains("Velmora: ") ||
                program.state() == QProcess::NotRunning,
            120000);
        program.kill();
        program.waitForFinished();
        printed += program.readAllStandardError();
        QVERIFY2(printed.contains("Velmora: The server address must use https"),
                 printed.constData());
    }
};

QTEST_MAIN(TestServerAddress)
#include "tst_server_address.moc"
