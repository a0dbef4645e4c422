#pragma once
// Records a new expense, or edits or deletes one, with an optional receipt file (an image or a
// PDF). Without a picked file the expense goes out as JSON (POST /expenses, PUT /expenses/<id>);
// with one as a single multipart POST whose part "receipt" is the file ("_method" "PUT" when
// editing). The server checks the inputs and answers 422 under their fields. Closes with true
// after a save or a delete; a stored receipt opens from here too.

#include "base/json.h"
#include "screens/expenses/data/expense_record.h"
#include "ui/nav.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class DecimalField;
class Drop;
class Field;
class Form;
class QLabel;
class QPushButton;
class QToolButton;
class ReceiptButton;

class ExpenseFormScreen : public QWidget, public nav::BackHandler {
    Q_OBJECT
public:
    // expense: the record to edit, or none for a new expense.
    explicit ExpenseFormScreen(std::optional<json::object> expense, QWidget *parent = nullptr);

    // The expense being edited (empty for a new one).
    const json::object &e() const { return m_expense; }
    bool editing() const { return m_editing; }
    // The expense being edited has a stored receipt.
    bool hasStoredReceipt() const;

    QDate date() const { return m_date; }
    QString category() const { return m_category; }
    QString mode() const { return m_mode; }
    const std::optional<QString> &file() const { return m_file; }
    bool busy() const;
    // What the inputs hold now.
    expenses::Draft draft() const;

    // A picked date or file, as the date picker and the file chooser set them.
    void setDate(QDate date);
    void setFile(const QString &path);

    QCoro::Task<void> _save();
    QCoro::Task<void> _pick();
    QCoro::Task<void> _delete();
    QCoro::Task<void> _pickDate();
    QCoro::Task<void> _view();

    // Editing needs the expense's id in the path: a record without one cannot be saved.
    bool canSave() const { return !m_editing || !id().isEmpty(); }
    // Back after a change whose answer never came closes with true, so that the list is read
    // again and shows whether it went through.
    bool handleBack() override;

    QPushButton *receiptButton() const;
    QPushButton *viewButton() const { return m_viewButton; }
    QToolButton *deleteButton() const { return m_deleteButton; }

private:
    void build();
    QWidget *receiptLine();
    void refreshReceipt();
    QString id() const;

    json::object m_expense;
    bool m_editing = false;
    QDate m_date;
    QString m_category;
    QString m_mode;
    std::optional<QString> m_file;
    bool m_confirming = false; // the delete question is open
    bool m_viewing = false;    // a receipt is being fetched or shown

    Form *m_form = nullptr;
    DecimalField *m_amount = nullptr;
    Drop *m_categoryDrop = nullptr;
    Field *m_dateField = nullptr;
    Drop *m_modeDrop = nullptr;
    Field *m_paidTo = nullptr;
    Field *m_reference = nullptr;
    Field *m_notes = nullptr;
    ReceiptButton *m_receiptButton = nullptr;
    QPushButton *m_viewButton = nullptr;
    QLabel *m_receiptError = nullptr;
    QToolButton *m_deleteButton = nullptr;
};
