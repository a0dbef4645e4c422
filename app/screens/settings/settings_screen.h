#pragma once
// The shop's profile as printed on its bills: names, GSTIN, address and state, contact, the
// payment details (UPI ID, bank details), the invoice prefix and terms, and the logo. It loads
// GET /settings into the shop record, saves everything as one multipart POST /settings (with
// the new logo, if one was picked), and keeps a copy of the three payment values on this
// computer for the bills.

#include "screens/settings/data/settings_form.h"

#include <QMap>
#include <QWidget>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

class Drop;
class Field;
class Form;
class FormPage;
class QLabel;
class QPushButton;
class QStackedWidget;
class SaveBar;
class SettingsHeader;

class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(QWidget *parent = nullptr);

    // (Re)loads the settings; the start and "Retry" run it.
    QCoro::Task<void> _load();
    // The record into the fields, the state and the logo; forgets a picked or removed logo.
    void _fill(const json::object &record);
    // "Save settings".
    QCoro::Task<void> _save();
    // The text parts a save sends now, in order.
    settings::Parts _parts() const;

    // Opens the image chooser; a chosen image becomes the picked logo.
    QCoro::Task<void> _pickLogo();
    void _pickedLogo(const QString &file);
    void _removeLogo();

    bool isLoading() const { return m_loading; }
    bool busy() const;
    std::exception_ptr loadError() const { return m_loadError; }
    std::optional<QString> stateCode() const { return m_stateCode; }
    QString logoUrl() const { return m_logoUrl; }
    std::optional<QString> pickedLogo() const { return m_picked; }
    bool logoRemoved() const { return m_removed; }
    // "loading", "error" or "form".
    QString shownView() const;

    Field *field(const QString &key) const { return m_fields.value(key); }
    Drop *stateDrop() const { return m_state; }
    SettingsHeader *header() const { return m_header; }
    SaveBar *saveBar() const { return m_saveBar; }
    QLabel *upiNote() const { return m_upiNote; }
    QLabel *prefixPreview() const { return m_prefixPreview; }
    QPushButton *deleteAccountButton() const { return m_deleteAccount; }

protected:
    void showEvent(QShowEvent *) override;

private:
    QWidget *buildForm();
    QWidget *note(const QString &name, const QString &icon, QRgb colour, QLabel **text);
    Field *addField(const QString &key, const QString &label, int lines = 1);
    void showView();
    void refreshHeader();
    void refreshNotes();

    // State.
    std::optional<QString> m_stateCode;
    QString m_logoUrl;
    std::optional<QString> m_picked;
    bool m_removed = false;
    bool m_loading = true;
    bool m_started = false;
    bool m_focused = false;
    std::exception_ptr m_loadError;
    quint64 m_loadGeneration = 0;

    // View.
    Form *m_form = nullptr;
    QMap<QString, Field *> m_fields;
    Drop *m_state = nullptr;
    SettingsHeader *m_header = nullptr;
    SaveBar *m_saveBar = nullptr;
    QLabel *m_upiNote = nullptr;
    QLabel *m_prefixPreview = nullptr;
    QWidget *m_upiNoteRow = nullptr;
    QWidget *m_prefixRow = nullptr;
    QPushButton *m_deleteAccount = nullptr;
    QStackedWidget *m_views = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_errorView = nullptr;
    FormPage *m_page = nullptr;
};
