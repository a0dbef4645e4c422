#pragma once
// The navy box at the top of a form: a gold icon in a gold-outlined square, the title over a
// dimmer subtitle.

#include "components/surface.h"

class QLabel;

class FormBanner : public Surface {
    Q_OBJECT
public:
    FormBanner(const QString &icon, const QString &title, const QString &subtitle,
               QWidget *parent = nullptr);
    QString title() const;
    QString subtitle() const;

private:
    QLabel *m_title;
    QLabel *m_subtitle;
};
