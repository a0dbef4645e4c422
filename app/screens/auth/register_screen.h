#pragma once
// Creates the shop of a number that was just verified but has no account yet: shop details,
// address, contact, an optional logo and the terms; the server checks everything else.

#include "base/json.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class Form;
class QCheckBox;
class QFrame;
class QLabel;
class PrimaryButton;
class Drop;
class Field;
class LogoPicker;

class RegisterScreen final : public QWidget {
    Q_OBJECT
public:
    RegisterScreen(QString registrationToken, QString mobile, QWidget *parent = nullptr);

    // The text fields in the order they are kept and sent.
    static const QStringList &fieldKeys();

    QCoro::Task<void> _save();
    // A logo file chosen with the picker.
    void _pickedLogo(const QString &file);
    // The text parts of the request, in order.
    QList<std::pair<QString, QString>> _parts() const;

    bool busy() const;

private:
    QWidget *banner();
    QWidget *termsBox();
    Field *field(const QString &key, const QString &label, bool required, int maxLines = 1);
    void showTermsError(const QString &message);

    // State.
    QString m_registrationToken;
    QString m_mobile;
    QString m_stateCode;
    std::optional<QString> m_logo;
    bool m_terms = false;

    // View.
    Form *m_form = nullptr;
    QMap<QString, Field *> m_fields;
    Drop *m_state = nullptr;
    LogoPicker *m_logoPicker = nullptr;
    QFrame *m_termsBox = nullptr;
    QCheckBox *m_termsCheck = nullptr;
    QLabel *m_termsError = nullptr;
    QLabel *m_tokenError = nullptr;
    PrimaryButton *m_submit = nullptr;
};
