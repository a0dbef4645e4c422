#pragma once
// The bottom bar of a form: a white strip with rounded upper corners holding one full-width
// button, 54 pixels high. The button works only with a press callback and while not busy;
// enabled it is navy, otherwise grey. Busy shows a white spinner instead of icon and label; an
// upload under way shows how far it has gone beside the spinner ("Uploading 45%").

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
    // Bytes of an upload sent of its whole size, while busy; going idle forgets it.
    void setProgress(qint64 sent, qint64 total);
    // "Uploading 45%" while an upload shows its progress, else "".
    QString progressText() const;
    QString iconName() const { return m_icon; }
    Spinner *spinner() const { return m_spinner; }
    QSize sizeHint() const override { return {240, 54}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void placeSpinner();
    QFont labelFont() const;

    QString m_icon;
    Spinner *m_spinner;
    bool m_busy = false;
    int m_percent = -1; // of an upload under way; -1 for none
};

class SaveBar : public Surface {
    Q_OBJECT
public:
    SaveBar(const QString &label, const QString &icon, bool busy = false,
            std::function<void()> onPressed = {}, QWidget *parent = nullptr);

    void setBusy(bool busy);
    void setProgress(qint64 sent, qint64 total) { m_button->setProgress(sent, total); }
    void setOnPressed(std::function<void()> onPressed);
    void setLabel(const QString &label);
    bool isBusy() const { return m_button->isBusy(); }
    SaveButton *button() const { return m_button; }

private:
    void refresh();

    SaveButton *m_button;
    std::function<void()> m_onPressed;
};
