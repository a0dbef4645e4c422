#pragma once
// A new support request in three numbered steps: the topic and priority, the subject and
// message, and an optional file. Submitting checks the three inputs on the spot, then sends one
// multipart POST /tickets; a 422 puts the server's messages under their inputs. Closes with
// true once the ticket was created; "Cancel" and back close it with nothing.

#include "base/json.h"
#include "screens/support/data/ticket_data.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class Drop;
class Field;
class Form;
class PillChoice;
class QLabel;
class QPushButton;
class Spinner;
class Surface;

class NewTicketScreen : public QWidget {
    Q_OBJECT
public:
    explicit NewTicketScreen(QWidget *parent = nullptr);

    const support::NewTicket &input() const { return m_input; }
    std::optional<QString> file() const { return m_file; }
    bool busy() const { return m_busy; }
    // The field messages shown now, by key ("category", "subject", "message", "attachment").
    QMap<QString, QString> errors() const;

    QCoro::Task<void> _save();
    QCoro::Task<void> _pick();
    // A chosen file replaces the picked one; none removes it.
    void _setFile(std::optional<QString> path);

    Field *subjectField() const { return m_subject; }
    Field *messageField() const { return m_message; }
    Drop *topicDrop() const { return m_topic; }
    PillChoice *priorityRow() const { return m_priority; }
    QPushButton *submitButton() const { return m_submit; }

private:
    QWidget *_header();
    Surface *_step(int number, const QString &title, const QString &subtitle, QWidget *content);
    QWidget *_attachmentBox();
    QWidget *_bottomBar();
    void rebuildAttachment();
    void setBusy(bool on);
    void setAttachmentError(const QString &message);

    support::NewTicket m_input;
    std::optional<QString> m_file;
    bool m_busy = false;
    Form *m_form = nullptr;
    Drop *m_topic = nullptr;
    PillChoice *m_priority = nullptr;
    Field *m_subject = nullptr;
    Field *m_message = nullptr;
    Surface *m_box = nullptr;
    QWidget *m_boxEmpty = nullptr;
    QWidget *m_boxFile = nullptr;
    QLabel *m_thumb = nullptr;
    QLabel *m_fileName = nullptr;
    QLabel *m_attachmentError = nullptr;
    QPushButton *m_submit = nullptr;
    Spinner *m_spinner = nullptr;
};
