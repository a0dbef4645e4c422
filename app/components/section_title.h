#pragma once
// A heading row: a short gold bar, then the text in heavy ink, filling the width.

#include <QWidget>

class QLabel;

class SectionTitle : public QWidget {
    Q_OBJECT
public:
    explicit SectionTitle(const QString &text, QWidget *parent = nullptr);
    QString text() const;

private:
    QLabel *m_text;
};
