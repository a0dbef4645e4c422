#pragma once
// Private to the counter (PosScreen): the search box and its results. Typing searches after a
// pause (GET /lookup); Enter searches at once, so a USB barcode reader (digits, then Enter)
// adds its item without a click; an exact IMEI or barcode among a single result is picked at
// once, and a code that finds nothing says so under the box and stays selected, so that the
// next scan replaces it rather than being glued on. Only the latest query's reply may change
// the results.

#include "base/json.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class LimitNote;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Spinner;

namespace pos {

class Search : public QWidget {
    Q_OBJECT
public:
    // How long typing must pause before the search runs.
    static int pauseMs;

    explicit Search(QWidget *parent = nullptr);

    const json::array &results() const { return m_results; }
    bool searching() const { return m_searching; }
    QLineEdit *edit() const { return m_edit; }

    // Searches for the text after the pause (nothing for fewer than two characters).
    void lookup(const QString &text);
    // After an item was added: no results, an empty box, ready for the next code.
    void clear();
    void focusBox();
    void focusAndSelect();
    // Esc with results shown: they close, the text stays selected for the next code.
    bool closeResults();

    // The keyboard chain: the box, the scan button, the result rows.
    QList<QWidget *> tabOrder() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

Q_SIGNALS:
    void picked(const json::object &hit);
    // The result rows were rebuilt: the keyboard chain changed.
    void rowsChanged();

private:
    void rebuildRows();
    void onEnter();
    void setSearching(bool on);
    // Lets go of the search on its way and of its results: a late reply is dropped.
    void forget();
    QCoro::Task<void> runLookup(QString query);
    QCoro::Task<void> scanIntoBox();

    json::array m_results;
    bool m_searching = false;
    QTimer m_timer;
    QString m_pendingQuery;
    QString m_lastQuery;
    quint64 m_seq = 0;
    // The next search came from a reader or a scan: when it finds nothing, its code is selected
    // so that the next scan takes its place.
    bool m_selectOnMiss = false;

    QLineEdit *m_edit = nullptr;
    QPushButton *m_scan = nullptr;
    Spinner *m_spinner = nullptr;
    LimitNote *m_note = nullptr;
    QFrame *m_resultsCard = nullptr;
    QVBoxLayout *m_resultsLayout = nullptr;
    QList<QPushButton *> m_rows;
};

} // namespace pos
