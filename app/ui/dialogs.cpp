#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QPushButton>

namespace dialogs {

async::Completion<int> open(QDialog *dialog)
{
    async::Completion<int> done;
    QObject::connect(dialog, &QDialog::finished, dialog, [done](int code) { done.complete(code); });
    QObject::connect(dialog, &QObject::destroyed,
                     [done] { done.complete(int(QDialog::Rejected)); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return done;
}

void acceptWith(QDialog *dialog, QAbstractButton *button, std::function<bool()> check)
{
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setDefault(true);
    QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, check] {
        if (!check || check())
            dialog->accept();
    });
}

} // namespace dialogs
