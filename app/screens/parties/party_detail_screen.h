#pragma once
// One customer or supplier: a profile header with call, chat, edit and delete; a balance panel
// that says how much is owed and how the figure is reached; the contact details; the party's
// bills. A bottom button starts a new bill (customer) or a new purchase (supplier).
//
// It closes with its changed flag: true once anything was changed from here (an edit saved, a
// bill opened or made, a delete), false otherwise, so that the list knows. Back and Esc close
// it the same way.

#include "base/json.h"
#include "ui/nav.h"

#include <QColor>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class Loader;
class QPushButton;

class PartyDetailScreen : public QWidget, public nav::BackHandler {
    Q_OBJECT
public:
    // kind: "customers" or "suppliers"; id: the party's id as the list had it.
    PartyDetailScreen(QString kind, json::value id, QWidget *parent = nullptr);

    const QString &kind() const { return m_kind; }
    bool sup() const { return m_kind == QLatin1String("suppliers"); }
    bool changed() const { return m_changed; }
    // The party last loaded; none before the first load.
    const std::optional<json::object> &party() const { return m_party; }
    Loader *loader() const { return m_loader; }
    QPushButton *bottomButton() const { return m_bottom; }
    bool isDeleting() const { return m_deleting; }

    // The kind's two colours, first then second: suppliers teal and deep navy, customers light
    // blue and royal blue.
    static std::pair<QColor, QColor> colors(bool supplier);

    // Marks a change and loads the party again.
    QCoro::Task<void> _reload();
    QCoro::Task<void> _delete(json::object party);
    QCoro::Task<void> _edit(json::object party);
    QCoro::Task<void> _newBill();

    bool handleBack() override;

    // What a delete of a party of the kind says when its outcome is unknown: no answer came, or
    // a gateway answered in the server's place (502 to 504).
    static QString deleteUnknown(const QString &kind);
    static QString deleteGateway(const QString &kind);

protected:
    // F5 loads the party again (inside the desktop shell, the shell's own F5 comes first).
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *_content(const json::value &data);
    QWidget *_profile(const json::object &party);
    QWidget *_balance(double firstStat, int bills, double due, double opening, double paid);
    QWidget *_contact(const json::object &party);
    QWidget *_bills(const QList<json::object> &bills);
    static QWidget *_info(const QString &icon, const QString &label, const QString &value);
    static QWidget *_section(const QString &icon, const QString &title, const QString &badge);

    QString m_kind;
    json::value m_id;
    std::optional<json::object> m_party;
    bool m_changed = false;
    bool m_deleting = false;
    Loader *m_loader = nullptr;
    QPushButton *m_bottom = nullptr;
};
