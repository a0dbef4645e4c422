#pragma once
// A two-way (or n-way) toggle on a light rounded track: one equal-width option per entry with
// icon and label. The selected option is filled navy with white icon and label; the fill fades
// in 180 ms. Pressing an option reports its value, also when it is already selected.

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>

class QVariantAnimation;

struct PillOption {
    QString value;
    QString label;
    QString icon;
};

class PillOptionButton : public QAbstractButton {
    Q_OBJECT
public:
    PillOptionButton(const PillOption &option, QWidget *parent = nullptr);
    void setSelected(bool selected, bool animate = true);
    bool isSelected() const { return m_selected; }
    const PillOption &option() const { return m_option; }
    double fillLevel() const { return m_level; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    PillOption m_option;
    QVariantAnimation *m_anim;
    double m_level = 0;
    bool m_selected = false;
};

class PillChoice : public QWidget {
    Q_OBJECT
public:
    PillChoice(const QString &value, QList<PillOption> options,
               std::function<void(const QString &)> onChanged = {}, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const { return m_value; }
    // The option buttons are named "pill_" followed by their value.
    PillOptionButton *option(const QString &value) const;

Q_SIGNALS:
    void chosen(const QString &value);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<PillOptionButton *> m_buttons;
    QString m_value;
    std::function<void(const QString &)> m_onChanged;
};
