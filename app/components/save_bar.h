#pragma once
// The bottom bar of a form: a white strip with rounded upper corners holding one full-width
// button, 54 pixels high. The button works only with a press callback and while not busy;
// enabled it is navy, otherwise grey. Busy shows a white spinner instead of icon and label.

#include "components/surface.h"

#include <QAbstractButton>
#include <functional>

class Spinner;

class SaveButton : public QAbstractButton {
    Q_OBJECT
public:
    SaveButton(const QString &label, const QString &icon, QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QString iconName() const { return m_icon; }
    Spinner *spinner() const { return m_spinner; }
    QSize sizeHint() const override { return {240, 54}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QString m_icon;
    Spinner *m_spinner;
    bool m_busy = false;
};

class SaveBar : public Surface {
    Q_OBJECT
public:
    SaveBar(const QString &label, const QString &icon, bool busy = false,
            std::function<void()> onPressed = {}, QWidget *parent = nullptr);

    void setBusy(bool busy);
    void setOnPressed(std::function<void()> onPressed);
    void setLabel(const QString &label);
    bool isBusy() const { return m_button->isBusy(); }
    SaveButton *button() const { return m_button; }

private:
    void refresh();

    SaveButton *m_button;
    std::function<void()> m_onPressed;
};
