#pragma once
// A labelled drop-down at full width. Values are JSON values (text, whole numbers or numbers);
// the selected value shows only when an item carries it, otherwise nothing is selected.
// Choosing an item reports that item's value.

#include "base/json.h"

#include <QIcon>
#include <QList>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;

struct DropItem {
    json::value value;
    QString label;
    QIcon icon; // optional, shown before the label
};

class Drop : public QWidget {
    Q_OBJECT
public:
    Drop(const QString &label, QList<DropItem> items, const json::value &value = {},
         QWidget *parent = nullptr);

    Drop *setError(const QString &error);
    Drop *setLabel(const QString &label); // "" hides it
    Drop *setIcon(const QString &icon);
    Drop *setHint(const QString &placeholder);
    Drop *onChanged(std::function<void(const json::value &)> callback);

    void setItems(QList<DropItem> items);
    const QList<DropItem> &items() const { return m_items; }
    // Selects the item carrying the value; none carries it: no selection.
    void setValue(const json::value &value);
    // The selected item's value, or null when none is selected.
    json::value value() const;
    int currentIndex() const;
    QString labelText() const;
    QString errorText() const;
    QComboBox *combo() const { return m_combo; }

    // Values compare as numbers when both are numbers (5 equals 5.0), else as JSON.
    static bool sameValue(const json::value &a, const json::value &b);

Q_SIGNALS:
    void changed(const json::value &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeIcon();

    QList<DropItem> m_items;
    QComboBox *m_combo;
    QLabel *m_labelWidget;
    QLabel *m_error;
    QLabel *m_icon = nullptr;
    std::function<void(const json::value &)> m_onChanged;
};
