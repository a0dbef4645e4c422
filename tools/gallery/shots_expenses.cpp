// Expenses: the month's list, an empty period, the list filtered by a category, the expense
// form new, editing a record with a stored receipt and answered with field errors, a receipt
// image as the viewer shows it (inside the desktop shell they are in shots_shell.cpp).

#include "gallery.h"
#include "net/api.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/expenses/expense_parts.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/expenses/receipt.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <qcoro/qcorotask.h>

namespace {

// The first listed expense of a category, as the list hands it to the form.
json::object listed(const char *category)
{
    json::object q;
    q["category"] = category;
    const json::value reply = QCoro::waitFor(Api::get(QStringLiteral("/expenses"), q));
    const json::value *rows = json::at(reply, "data");
    if (rows)
        rows = json::at(*rows, "data");
    if (!rows || !rows->is_array() || rows->get_array().empty())
        return {};
    return rows->get_array().front().as_object();
}

template <typename T> T *find(QWidget *root)
{
    return root ? root->findChild<T *>() : nullptr;
}

const gallery::Registrar month({QStringLiteral("ExpensesScreen"),
                                [] { return gallery::inNavigator(new ExpensesScreen()); },
                                700,
                                {}});

const gallery::Registrar
    empty({QStringLiteral("ExpensesScreenEmpty"),
           [] { return gallery::inNavigator(new ExpensesScreen()); }, 300,
           [](QWidget *content) {
               if (auto *screen = find<ExpensesScreen>(content))
                   screen->setRange(DateRange{QDate(2021, 2, 1), QDate(2021, 2, 28)});
           }});

const gallery::Registrar filtered({QStringLiteral("ExpensesScreenFiltered"),
                                   [] { return gallery::inNavigator(new ExpensesScreen()); }, 700,
                                   [](QWidget *content) {
                                       if (auto *line = content->findChild<QAbstractButton *>(
                                               QStringLiteral("category_tea")))
                                           line->click();
                                   }});

const gallery::Registrar
    newExpense({QStringLiteral("ExpenseFormScreen"),
                [] { return gallery::inNavigator(new ExpenseFormScreen(std::nullopt)); },
                300,
                {}});

const gallery::Registrar
    editExpense({QStringLiteral("ExpenseFormScreenEdit"),
                 [] { return gallery::inNavigator(new ExpenseFormScreen(listed("electricity"))); },
                 300,
                 {}});

// A new expense saved without an amount and with an empty file as its receipt: the server's
// messages stand under the amount and under the receipt line.
const gallery::Registrar
    errors({QStringLiteral("ExpenseFormScreenErrors"),
            [] { return gallery::inNavigator(new ExpenseFormScreen(std::nullopt)); }, 300,
            [](QWidget *content) {
                auto *form = find<ExpenseFormScreen>(content);
                if (!form)
                    return;
                const QString path =
                    QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                        .filePath(QStringLiteral("shop-bill-scan.jpg"));
                QFile file(path);
                if (file.open(QIODevice::WriteOnly))
                    file.close();
                form->setFile(path);
                form->_save();
            }});

const gallery::Registrar
    receiptImage({QStringLiteral("ReceiptDialog"),
                  [] {
                      const json::object expense = listed("electricity");
                      const json::value *id = json::at(expense, "id");
                      QByteArray bytes;
                      try {
                          bytes = QCoro::waitFor(Api::download(QStringLiteral("/expenses/") +
                                                               Api::seg(id ? *id : json::value()) +
                                                               QStringLiteral("/receipt")))
                                      .body;
                      } catch (...) {
                          // No receipt: the dialog says that it cannot read one.
                      }
                      auto *dialog = new ReceiptDialog(bytes);
                      dialog->setWindowFlags(Qt::Widget);
                      return static_cast<QWidget *>(dialog);
                  },
                  300,
                  {}});

} // namespace
