// The forms of co_await that the build's check lets through, run on the compiler that built this
// test: every object made for an awaited call is destroyed exactly once, and a coroutine whose
// first statement awaits (the case where an await inside an if condition crashes GCC 12) resumes
// where it should. The suite runs this on GCC and on Clang, both with AddressSanitizer, which
// would also report a second destruction as a double free.

// moc cannot parse the standard library's concepts, which these bring in.
#ifndef Q_MOC_RUN
#include "base/aside.h"
#include "base/async.h"
#endif
#include "testing.h"

#include <QThreadPool>
#include <QTimer>
#include <QtTest>
#include <qcoro/qcorotask.h>

namespace {

int made = 0;
int unmade = 0;

// Owns memory, as a closure's captures or a string do.
struct Counted {
    Counted() : value(new int(1)) { ++made; }
    Counted(const Counted &other) : value(new int(*other.value)) { ++made; }
    Counted &operator=(const Counted &) = delete;
    ~Counted()
    {
        delete value;
        ++unmade;
    }
    int *value;
};

// Resumes from the event loop, as the program's awaits do.
QCoro::Task<int> later(int value)
{
    async::Completion<int> done;
    QTimer::singleShot(0, [done, value] { done.complete(value); });
    co_return co_await done;
}

QCoro::Task<int> takeByValue(Counted counted)
{
    co_return co_await later(*counted.value);
}

QCoro::Task<int> takeByReference(const Counted &counted)
{
    const int value = *counted.value;
    co_return co_await later(value);
}

QCoro::Task<QString> echo(QString text)
{
    co_await later(0);
    co_return text;
}

Counted makeCounted()
{
    return Counted();
}

QCoro::Task<int> namedLambda(QObject *owner)
{
    Counted kept;
    auto work = [kept] { return *kept.value + 1; };
    auto task = async::aside(owner, std::move(work));
    const std::optional<int> result = co_await task;
    co_return result.value_or(-1);
}

QCoro::Task<int> plainTemporaries()
{
    int sum = co_await takeByValue(Counted());
    sum += co_await takeByReference(Counted());
    sum += co_await takeByValue(makeCounted());
    const QString text = co_await echo(QString(40, u'a') + QString(40, u'b'));
    co_return sum + int(text.size());
}

// No local before the await: the condition is awaited in a statement of its own.
QCoro::Task<int> awaitFirst()
{
    const int answer = co_await later(7);
    if (answer != 7)
        co_return -1;
    co_return answer;
}

} // namespace

class TestCoawaitForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { made = unmade = 0; }

    void lambdaNamedBeforeTheAwait()
    {
        QObject owner;
        QCOMPARE(testing::await(namedLambda(&owner)), 2);
        // The pool lets go of the worker's copy of the closure once its run has ended.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(unmade, made);
    }

    void temporariesInTheAwaitedCall()
    {
        QCOMPARE(testing::await(plainTemporaries()), 83);
        QVERIFY(made >= 3);
        QCOMPARE(unmade, made);
    }

    void conditionAwaitedInItsOwnStatement() { QCOMPARE(testing::await(awaitFirst()), 7); }
};

QTEST_MAIN(TestCoawaitForms)
#include "tst_coawait_forms.moc"
