#pragma once
// The GST break-up of one bill line as a small violet pill: a two-way arrow for inter-state
// (IGST) lines, a bank building otherwise, and the text of common::gstSplitText.

#include "base/json.h"

#include <QWidget>
#include <optional>

class QLabel;

class GstSplit : public QWidget {
    Q_OBJECT
public:
    explicit GstSplit(const json::object &item, std::optional<bool> igst = std::nullopt,
                      QWidget *parent = nullptr);

    // Whether the line counts as IGST: the flag when given, else igst above 0 with cgst 0.
    static bool isIgst(const json::object &item, std::optional<bool> igst);
    QString text() const;
    QString iconName() const { return m_icon; }

private:
    QLabel *m_text;
    QString m_icon;
};
