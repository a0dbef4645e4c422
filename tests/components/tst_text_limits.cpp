// No input takes text without bound: a megabyte pasted into a field is cut to the room the field
// has before it reaches the editor (so the window keeps answering), and every text input of the
// screens has a limit.

#include "components/field.h"
#include "components/text_box.h"
#include "screens/auth/register_screen.h"
#include "screens/catalog/catalog_screen.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/products/product_form_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "screens/sales/sales_list_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/support/delete_account_screen.h"
#include "screens/support/new_ticket_screen.h"
#include "screens/support/ticket_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtTest>
#include <functional>

using fake::Reply;

namespace {

json::object phoneItem()
{
    return json::object{{"id", 71},
                        {"product", json::object{{"type", "mobile"}, {"name", "Galaxy A15 5G"}}},
                        {"imei", json::object{{"imei1", "352915114340683"}}},
                        {"imei_id", 5003},
                        {"qty", 1},
                        {"rate", 17999},
                        {"total", 17999}};
}

json::object sale()
{
    return json::object{{"id", 7},
                        {"invoice_no", "SM/25-26/0142"},
                        {"invoice_date", "2025-03-05"},
                        {"items", json::array{phoneItem()}},
                        {"total", 17999},
                        {"paid", 17999},
                        {"due", 0}};
}

struct Screen {
    const char *name;
    std::function<QWidget *()> make;
    const char *ready; // a widget that is there once the screen has what it loads
};

const QList<Screen> &screens()
{
    static const QList<Screen> all = {
        {"registration",
         [] { return new RegisterScreen(QStringLiteral("reg-token"), QStringLiteral("98220")); },
         "addressField"},
        {"new customer",
         [] { return new PartyFormScreen(QStringLiteral("customers"), std::nullopt); }, "address"},
        {"new supplier",
         [] { return new PartyFormScreen(QStringLiteral("suppliers"), std::nullopt); }, "address"},
        {"counter", [] { return new PosScreen(); }, "searchField"},
        {"return", [] { return new ReturnScreen(sale()); }, "reason"},
        {"replace phone", [] { return new ReplaceScreen(json::value(7), phoneItem()); }, "reason"},
        {"sales list", [] { return new SalesListScreen(); }, "searchBox"},
        {"new product",
         [] { return new ProductFormScreen(QStringLiteral("mobile"), std::nullopt); }, "name"},
        {"new accessory",
         [] { return new ProductFormScreen(QStringLiteral("accessory"), std::nullopt); }, "name"},
        {"catalog", [] { return new CatalogScreen(); }, "searchBox"},
        {"IMEI search", [] { return new ImeiSearchScreen(); }, "searchField"},
        {"new purchase", [] { return new PurchaseFormScreen(); }, "bill_no"},
        {"new expense", [] { return new ExpenseFormScreen(std::nullopt); }, "notes"},
        {"new staff", [] { return new StaffFormScreen(std::nullopt); }, "name"},
        {"shop settings", [] { return new SettingsScreen(); }, "invoice_terms"},
        {"new ticket", [] { return new NewTicketScreen(); }, "message"},
        {"ticket", [] { return new TicketScreen(json::value(12)); }, "replyField"},
        {"delete account", [] { return new DeleteAccountScreen(); }, "reason"},
    };
    return all;
}

void serve(fake::FakeServer &server)
{
    server.on("GET", "/settings",
              Reply::json(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"},
                                                             {"owner_name", "Ravi Kumar"},
                                                             {"state_code", "27"}}}}));
    server.on("GET", "/sales/7", Reply::json(json::object{{"data", sale()}}));
    server.on("GET", "/sales/7/items/71/replacement-options",
              Reply::json(json::array{json::object{{"imei_id", 9001},
                                                   {"name", "Galaxy A15 5G"},
                                                   {"imei1", "352915114340691"},
                                                   {"sale_price", 17999}}}));
    server.on("GET", "/sales", Reply::json(json::array{}));
    server.on("GET", "/catalog", Reply::json(json::array{}));
    server.on("GET", "/tickets/12",
              Reply::json(json::object{{"data", json::object{{"id", 12},
                                                             {"number", "VS-1012"},
                                                             {"subject", "Printer"},
                                                             {"status", "open"},
                                                             {"messages", json::array{}}}}}));
}

// The text input of a screen by its name: the editor of the field of that name (forms name a
// field by its key, some with "Field" after it), else the input itself.
QWidget *inputOf(QWidget *screen, const QString &name)
{
    for (const QString &fieldName : {name, name + QStringLiteral("Field")})
        if (auto *field = testing::find<Field>(screen, fieldName))
            return field->editor();
    for (QWidget *w : screen->findChildren<QWidget *>(name))
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
            return w;
    return nullptr;
}

QString textOf(QWidget *input)
{
    if (auto *line = qobject_cast<QLineEdit *>(input))
        return line->text();
    return qobject_cast<QPlainTextEdit *>(input)->toPlainText();
}

} // namespace

class TestTextLimits : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;

    QWidget *open(const Screen &s)
    {
        auto *navigator = new nav::Navigator();
        navigator->push(new QWidget());
        testing::showInWindow(navigator, 1366, 820);
        QApplication::setActiveWindow(navigator->window());
        QWidget *screen = s.make();
        navigator->push(screen);
        return screen;
    }

    QWidget *openAndWait(const Screen &s)
    {
        QWidget *screen = open(s);
        const QString ready = QString::fromLatin1(s.ready);
        if (!testing::waitUntil([&] {
                QWidget *w = inputOf(screen, ready);
                if (!w)
                    w = testing::find<QWidget>(screen, ready);
                return w && w->isVisible();
            }))
            return nullptr;
        return screen;
    }

    static const Screen *named(const char *name)
    {
        for (const Screen &s : screens())
            if (QLatin1String(s.name) == QLatin1String(name))
                return &s;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { env = std::make_unique<testing::Env>(); }
    void init()
    {
        env->reset();
        serve(env->server);
        Shop::set(
            json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}, {"state_code", "27"}}},
                         {"role", "owner"}});
    }
    void cleanupTestCase() { env.reset(); }

    // A megabyte on the clipboard, pasted with Ctrl+V: the field takes what fits and nothing
    // more ever reaches its editor.
    void aPastedMegabyteIsCutToTheRoomLeft_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("most");
        QTest::newRow("customer address") << "new customer"
                                          << "address" << Field::addressLimit;
        QTest::newRow("customer name") << "new customer"
                                       << "name" << Field::lineLimit;
        QTest::newRow("customer mobile") << "new customer"
                                         << "mobile" << 10;
        QTest::newRow("shop address") << "shop settings"
                                      << "address" << Field::addressLimit;
        QTest::newRow("invoice terms") << "shop settings"
                                       << "invoice_terms" << 1000;
        QTest::newRow("registration address") << "registration"
                                              << "address" << Field::addressLimit;
        QTest::newRow("expense notes") << "new expense"
                                       << "notes" << 1000;
        QTest::newRow("support message") << "new ticket"
                                         << "message" << 5000;
        QTest::newRow("ticket reply") << "ticket"
                                      << "replyField" << 5000;
        QTest::newRow("reason for leaving") << "delete account"
                                            << "reason" << 500;
        QTest::newRow("return reason") << "return"
                                       << "reason" << Field::lineLimit;
        QTest::newRow("counter search") << "counter"
                                        << "searchField" << 100;
    }
    void aPastedMegabyteIsCutToTheRoomLeft()
    {
        QFETCH(QString, screen);
        QFETCH(QString, input);
        QFETCH(int, most);
        const Screen *s = named(screen.toLatin1().constData());
        QVERIFY(s);
        QWidget *page = openAndWait(*s);
        QVERIFY(page);
        QWidget *editor = inputOf(page, input);
        QVERIFY(editor);
        qsizetype largest = 0;
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            connect(line, &QLineEdit::textChanged, this,
                    [&largest](const QString &t) { largest = qMax(largest, t.size()); });
        } else {
            QTextDocument *document = qobject_cast<QPlainTextEdit *>(editor)->document();
            connect(document, &QTextDocument::contentsChanged, this, [&largest, document] {
                largest = qMax<qsizetype>(largest, document->characterCount() - 1);
            });
        }
        QString megabyte;
        megabyte.reserve(1 << 20);
        while (megabyte.size() < (1 << 20))
            megabyte += QStringLiteral("9876543210 ");
        QGuiApplication::clipboard()->setText(megabyte);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(editor).size(), qsizetype(most));
        QCOMPARE(textOf(editor), megabyte.left(most));
        QVERIFY2(largest <= most, qPrintable(QString::number(largest)));
        // Nothing more comes in, typed or pasted.
        QTest::keyClicks(editor, QStringLiteral("12"));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(editor).size(), qsizetype(most));
        QGuiApplication::clipboard()->clear();
    }

    // Every line and every text box of the screens stops at a limit of its own.
    void everyTextInputHasALimit_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < screens().size(); ++i)
            QTest::newRow(screens().at(i).name) << i;
    }
    void everyTextInputHasALimit()
    {
        QFETCH(int, index);
        QWidget *page = openAndWait(screens().at(index));
        QVERIFY(page);
        if (auto *pos = qobject_cast<PosScreen *>(page)) {
            // The exchange panel brings inputs of its own.
            pos->_add(json::object{{"product_id", 30}, {"name", "Charger"}, {"sale_price", 499}});
            testing::find<QWidget>(page, "exchangeSwitch")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        int inputs = 0;
        for (QLineEdit *line : page->findChildren<QLineEdit *>()) {
            ++inputs;
            QVERIFY2(line->maxLength() <= 5000,
                     qPrintable(line->objectName() + QStringLiteral(" takes ") +
                                QString::number(line->maxLength())));
        }
        for (QPlainTextEdit *box : page->findChildren<QPlainTextEdit *>()) {
            ++inputs;
            auto *bounded = qobject_cast<TextBox *>(box);
            QVERIFY2(bounded && bounded->maxLength() > 0 && bounded->maxLength() <= 5000,
                     qPrintable(box->objectName()));
        }
        QVERIFY(inputs > 0);
    }
};

QTEST_MAIN(TestTextLimits)
#include "tst_text_limits.moc"
