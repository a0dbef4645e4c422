#pragma once
// A titled white card grouping the fields of one form section. In wide windows it is centred
// and never wider than 1000 pixels.

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;
class Surface;

class FormCard : public QWidget {
    Q_OBJECT
public:
    FormCard(const QString &icon, const QString &title, const QString &subtitle = {},
             QList<QWidget *> children = {}, QWidget *action = nullptr, QWidget *parent = nullptr);

    // Adds a child under the head, stretched to the card's width.
    void addChild(QWidget *child);
    void addLayout(QLayout *layout);
    QVBoxLayout *body() const { return m_body; }
    Surface *card() const { return m_card; }
    QString title() const;
    bool isWideLook() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    void applyLook();

    Surface *m_card;
    QVBoxLayout *m_body;
    QHBoxLayout *m_outer;
    QLabel *m_title;
    bool m_wide = false;
    bool m_styled = false;
};
