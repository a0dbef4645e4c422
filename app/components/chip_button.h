#pragma once
// A chip: a rounded button with an optional icon. Selected it is navy with white text and icon;
// otherwise white with a thin grey border, dark text and a brand-blue icon. The look fades
// between the two in 180 ms.

#include <QAbstractButton>

class QVariantAnimation;

class ChipButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChipButton(const QString &text, const QString &icon = {}, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setIconName(const QString &icon);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QVariantAnimation *m_anim;
    double m_level = 0;
    bool m_selected = false;
};
