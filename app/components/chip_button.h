#pragma once
// A chip: a rounded button with an optional icon. Selected it is filled with its tone (navy
// unless set) with white text and icon; otherwise white with a thin grey border, dark text and
// the icon in the tone (brand blue unless set). The look fades between the two in 180 ms. Enter
// and Space press it.

#include <QAbstractButton>

class QVariantAnimation;

class ChipButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChipButton(const QString &text, const QString &icon = {}, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setIconName(const QString &icon);
    // The colour of the selected fill and of the icon while not selected.
    void setTone(const QColor &tone);
    QColor tone() const { return m_tone; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QColor m_tone;
    QVariantAnimation *m_anim;
    double m_level = 0;
    bool m_selected = false;
};
