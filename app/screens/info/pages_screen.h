/*
 * Declares the pressable tile that opens one information page by slug and title, and the screen
 * whose build turns the server's page list into such tiles.
 */
#pragma once
// Every information page the server offers, one tile each.

#include "base/json.h"

#include <QFrame>
#include <QWidget>

class PageTile final : public QFrame {
    Q_OBJECT
public:
    PageTile(QString slug, QString title, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void open();
    QString m_slug;
    QString m_title;
};

class PagesScreen final : public QWidget {
    Q_OBJECT
public:
    explicit PagesScreen(QWidget *parent = nullptr);
    QWidget *build(const json::value &reply);
};
