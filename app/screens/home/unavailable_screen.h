#pragma once
// The page an entry opens while its screen is not part of this version: the entry's title and
// "Not available in this version yet". It loads nothing.

#include <QWidget>

class UnavailableScreen final : public QWidget {
    Q_OBJECT
public:
    // embedded: a tab page of the phone-style home, without an app bar of its own.
    explicit UnavailableScreen(QString title, bool embedded = false, QWidget *parent = nullptr);
    QString title() const { return m_title; }

    static QString message();

private:
    QString m_title;
};
