#pragma once
// The shop's notifications: "All" or "Unread" chips over a server-paged list of cards, and
// "Read all" in the app bar, which marks every notification read and sets the unread count to
// 0 at once.

#include <QWidget>
#include <qcoro/qcorotask.h>

class ChipButton;
class PagedList;
class QToolButton;

class NotificationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsScreen(QWidget *parent = nullptr);

    bool unreadOnly() const { return m_unreadOnly; }
    // Chooses the chip; the list starts over from its first page with the new query.
    void setUnreadOnly(bool unreadOnly);

    // POST /notifications/read-all; a press while one is under way is ignored.
    QCoro::Task<void> _readAll();
    bool readingAll() const { return m_readingAll; }

    PagedList *list() const { return m_list; }
    QToolButton *readAllButton() const { return m_readAll; }
    ChipButton *allChip() const { return m_all; }
    ChipButton *unreadChip() const { return m_unread; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QWidget *chips();
    void afterTap();

    bool m_unreadOnly = false;
    bool m_readingAll = false;
    PagedList *m_list = nullptr;
    QWidget *m_column = nullptr;
    QToolButton *m_readAll = nullptr;
    ChipButton *m_all = nullptr;
    ChipButton *m_unread = nullptr;
};
