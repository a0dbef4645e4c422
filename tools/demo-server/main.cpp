// Serves the demo shop on a loopback port: `demo-server [--port N] [--port-file FILE]`.

#include "fixtures.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Some answers are pictures drawn with text (a ticket's attachment, an expense's receipt),
    // and text needs the fonts of a GUI application; a server shows no window, so it draws off
    // screen whatever display the shell that started it has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption portFile(QStringLiteral("port-file"),
                                QStringLiteral("Write the chosen port to this file."),
                                QStringLiteral("file"));
    parser.addOption(portOption);
    parser.addOption(portFile);
    parser.process(app);

    fake::FakeServer server;
    demo::serve(server);
    if (!server.start(quint16(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "demo-server: could not listen\n";
        return 1;
    }
    QTextStream(stdout) << "Demo server listening on " << server.url().toString() << "\n";
    if (parser.isSet(portFile)) {
        QFile f(parser.value(portFile));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray::number(server.port()));
    }
    return app.exec();
}
