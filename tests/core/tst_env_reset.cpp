// The shared fixture's reset between tests: it frees the windows the last test left, each with
// everything it holds, and nothing else. A window that belongs to a widget (a drop-down's list,
// a dialog, a menu) goes with that widget and is never freed on its own: the widget may still
// read it as it goes, as a drop-down reads its list when its window closes.

#include "components/drop.h"
#include "testing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Keeps a plain pointer to a window of its own, as a drop-down keeps its list, and checks as
// it goes that the window is still there.
class WindowKeeper final : public QWidget {
public:
    WindowKeeper(Qt::WindowType type, QWidget *parent = nullptr)
        : QWidget(parent), m_own(new QWidget(this, type)), m_watch(m_own)
    {
    }
    ~WindowKeeper() override
    {
        if (!m_watch)
            ++freedBeforeOwner;
    }
    QWidget *own() const { return m_own; }

    static inline int freedBeforeOwner = 0;

private:
    QWidget *m_own;
    QPointer<QWidget> m_watch;
};

} // namespace

class TestEnvReset : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init()
    {
        env.reset();
        WindowKeeper::freedBeforeOwner = 0;
    }

    void ownedWindowsGoWithTheirOwner_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("popup") << int(Qt::Popup);
        QTest::newRow("dialog") << int(Qt::Dialog);
        QTest::newRow("tool window") << int(Qt::Tool);
    }
    void ownedWindowsGoWithTheirOwner()
    {
        QFETCH(int, type);
        // Many of them: the windows of a program are met in no fixed order, and a reset that
        // freed them one by one would free some owned window before its owner.
        auto *page = new QWidget();
        auto *column = new QVBoxLayout(page);
        QList<QPointer<QWidget>> made{page};
        for (int i = 0; i < 64; ++i) {
            auto *keeper = new WindowKeeper(Qt::WindowType(type));
            column->addWidget(keeper);
            made << keeper << keeper->own();
        }
        QPointer<QWidget> window = testing::showInWindow(page, 412, 300);
        QPointer<QWidget> neverShown = new QWidget();

        env.reset();
        QCOMPARE(WindowKeeper::freedBeforeOwner, 0);
        QVERIFY(!window);
        QVERIFY(!neverShown);
        for (const QPointer<QWidget> &w : std::as_const(made))
            QVERIFY(!w);
    }

    void aDropDownGoesWithItsListOpen()
    {
        auto *drop = new Drop(QStringLiteral("State"),
                              {{json::value("27"), QStringLiteral("27 - Maharashtra"), {}},
                               {json::value("29"), QStringLiteral("29 - Karnataka"), {}}});
        QPointer<QWidget> window = testing::showInWindow(drop, 412, 300);
        drop->combo()->showPopup();
        QPointer<QWidget> list = drop->combo()->view()->window();
        QVERIFY(list && list != window);
        QVERIFY(testing::waitUntil([&] { return list->isVisible(); }));
        QPointer<QWidget> combo = drop->combo();

        env.reset();
        QVERIFY(!window);
        QVERIFY(!combo);
        QVERIFY(!list);
    }
};

QTEST_MAIN(TestEnvReset)
#include "tst_env_reset.moc"
