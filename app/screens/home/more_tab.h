#pragma once
// The fifth tab of the phone-style home: the shop's card, then every part of the program the
// bottom bar does not reach, in sections filtered by the signed-in role, the log-out action and
// the product's name and version.

#include "base/json.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

class MoreTab final : public QWidget {
    Q_OBJECT
public:
    explicit MoreTab(QWidget *parent = nullptr);

    // The section headings and the row titles shown, in order.
    QStringList sections() const { return m_sections; }
    QStringList rows(const QString &section) const;
    QWidget *header() const { return m_header; }

    QCoro::Task<void> _logout();

protected:
    // F5 does nothing here: the tab has nothing to reload.
    void keyPressEvent(QKeyEvent *) override;

private:
    void refreshHeader();
    QWidget *row(const QString &icon, QRgb colour, const QString &title, const QString &subtitle,
                 std::function<void()> action, bool danger = false);

    QWidget *m_header = nullptr;
    QVBoxLayout *m_headerBox = nullptr;
    QStringList m_sections;
    QHash<QString, QStringList> m_rows;
};
