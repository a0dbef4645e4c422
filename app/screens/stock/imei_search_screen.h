#pragma once
// Traces any phone the shop has bought: the user types any part of an IMEI, or scans it, and
// gets one PhoneCard per matching phone, page by page (GET /stock/imeis with "q", "status" and
// "page"). The status chips narrow the list to one status. Typing searches 400 ms after the
// last change; Enter searches at once, so a USB barcode reader's digits and Enter trace the
// phone without a click. The screen opens with the focus in its search box.
//
// The sales found for the phones are kept by one TraceBook: a phone whose card is built again
// (scrolled back into view) is not looked for again. Every reload of the list (F5, the refresh
// button, Retry, a new search, another status chip) starts every search over, so a phone that
// showed "Invoice not found" is looked for again.

#include "base/json.h"
#include "screens/stock/imei_look.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class ChipButton;
class ChipRow;
class PagedList;
class QLineEdit;
class QTimer;
class QToolButton;
class TraceBook;

class ImeiSearchScreen : public QWidget {
    Q_OBJECT
public:
    explicit ImeiSearchScreen(QWidget *parent = nullptr);
    ~ImeiSearchScreen() override;

    // The colour, icon and label of a status (also the phone card's).
    static stock::ImeiLook look(const QString &status) { return stock::imeiLook(status); }

    // The chosen status; null for all phones.
    const json::value &status() const { return m_status; }
    PagedList *list() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QTimer *debounce() const { return m_debounce; }
    TraceBook *book() const { return m_book; }
    QToolButton *clearButton() const { return m_clear; }
    QList<ChipButton *> chips() const { return m_chips; }
    // The list's empty text for the present search box.
    QString emptyText() const;

    // Searches for the text (trimmed) from the first page, at once.
    void _run(const QString &text);
    // Opens the scanner for an IMEI and, when one comes back, searches for it at once.
    QCoro::Task<void> _scan();
    // Chooses a status (null: all phones); the list starts over when it changed.
    void setStatus(const json::value &status);

protected:
    // F5 starts the list over (inside the desktop shell, the shell's own F5 comes first).
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *_header();
    QWidget *_chipRow();
    ChipButton *_chip(const json::value &value, const QString &label, const QString &icon,
                      const QColor &color);
    void rebuild();
    void _typed(const QString &text);
    void _clear();

    json::value m_status;
    QString m_pending; // the text the debounce will search
    TraceBook *m_book;
    QTimer *m_debounce;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    PagedList *m_list = nullptr;
    QList<ChipButton *> m_chips;
    ChipRow *m_chipRow = nullptr;
    QList<json::value> m_chipValues;
};
