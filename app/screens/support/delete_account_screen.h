#pragma once
// Asking the server to delete the account: the shop with all its data for the owner, the own
// login for a staff member. The screen explains what happens, takes an optional reason and
// acts only after the user ticked "I understand this is permanent". Once the server has
// answered, the sign-in is forgotten on this computer, the answer is shown and the sign-in
// screen follows with nothing to go back to.

#include "screens/support/links.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class Field;
class QCheckBox;
class QLabel;
class QPushButton;
class Spinner;
class Tap;

class DeleteAccountScreen : public QWidget {
    Q_OBJECT
public:
    explicit DeleteAccountScreen(QWidget *parent = nullptr);

    bool understood() const { return m_understood; }
    bool busy() const { return m_busy; }
    QString reason() const;

    // The deletion: POST /account/delete, then the local sign-out, the message and "/login".
    QCoro::Task<void> _delete();

    QPushButton *deleteButton() const;
    QPushButton *cancelButton() const { return m_cancel; }
    QCheckBox *understoodBox() const { return m_check; }
    Field *reasonField() const { return m_reason; }
    QString warningTitle() const;
    QString warningText() const;

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    QWidget *warningBox();
    QWidget *deleteRow();
    void setUnderstood(bool on);
    void setBusy(bool on);
    void refresh();
    QCoro::Task<void> showDeleted(QString message);

    bool m_understood = false;
    bool m_busy = false;
    bool m_focused = false;

    QWidget *m_column = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    Field *m_reason = nullptr;
    QLabel *m_counter = nullptr;
    QCheckBox *m_check = nullptr;
    Tap *m_delete = nullptr;
    QLabel *m_deleteIcon = nullptr;
    Spinner *m_spinner = nullptr;
    QPushButton *m_cancel = nullptr;
};
