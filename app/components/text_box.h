#pragma once
// A multi-line text input that takes at most its most characters from the user: a paste or a
// drop is cut to the room left, typing and input methods stop at the limit. So a megabyte on
// the clipboard never reaches the editor's layout, and the window keeps answering. Text the
// program puts in (setPlainText: a stored value) is kept whole even when longer; the user may
// then shorten it but not lengthen it.

#include <QPlainTextEdit>

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // The most characters the user may bring the text to; 0 or less for none.
    void setMaxLength(int most);
    int maxLength() const { return m_most; }
    // How many characters may come in place of the selection (never below 0); the whole
    // clipboard's when there is no limit.
    qsizetype room() const;

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int m_most = 0;
};
