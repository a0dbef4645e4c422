// Times the program's first window against a bare Qt Widgets window's: each is started as a
// whole process, in turn, and the time from the start to its first painted window is taken
// (a probe loaded into the process reports it). Not part of the test run.
//
//   bench_first_window [--runs N] [PROGRAM]
//
// PROGRAM is the velmora program (by default the one of this build). The platform is
// QT_QPA_PLATFORM's (offscreen when unset); the program gets a server address on the loopback
// that answers nothing, so that no name is looked up.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <vector>

namespace {

qint64 now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Milliseconds from the start of the program to its first window, or -1.
double firstWindow(const QString &program, const QString &probe, const QString &out)
{
    QFile::remove(out);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), probe);
    env.insert(QStringLiteral("FIRST_WINDOW_OUT"), out);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_API_URL"), QStringLiteral("http://127.0.0.1:9"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 start = now();
    p.start(program, {});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return double(f.readAll().toLongLong() - start) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    QStringList args = app.arguments().mid(1);
    int runs = 15;
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs"));
        at >= 0 && at + 1 < args.size()) {
        runs = std::max(1, args.at(at + 1).toInt());
        args.remove(at, 2);
    }
    const QString program =
        args.value(0, QDir(here).filePath(QStringLiteral("../../host/velmora")));
    const QString bare = QDir(here).filePath(QStringLiteral("bare_window"));
    const QString probe = QDir(here).filePath(QStringLiteral("libfirst_window_probe.so"));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("t"));

    firstWindow(bare, probe, out); // warm the caches
    firstWindow(program, probe, out);
    std::vector<double> ours, yard;
    for (int i = 0; i < runs; ++i) {
        const double b = firstWindow(bare, probe, out);
        const double o = firstWindow(program, probe, out);
        if (b < 0 || o < 0) {
            QTextStream(stderr) << "a run gave no window\n";
            return 1;
        }
        yard.push_back(b);
        ours.push_back(o);
    }
    const double o = median(ours), b = median(yard);
    QTextStream(stdout) << "First window, median of " << runs << " runs each:\n"
                        << "  velmora:           " << QString::number(o, 'f', 1) << " ms\n"
                        << "  bare Qt window:    " << QString::number(b, 'f', 1) << " ms\n"
                        << "  ratio:             " << QString::number(o / b, 'f', 2) << "x\n";
    return 0;
}
