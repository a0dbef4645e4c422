#pragma once
// The dark head of the shop settings: the logo tile (the picked image, else the shop's logo from
// the server, else a shop-front icon) with a camera badge, which opens the image chooser; the
// shop name as typed, upper-cased on up to two lines; the registered mobile; "Remove logo"; and
// the server's message about the logo, if any.

#include "components/surface.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <optional>

class NetImage;
class QPushButton;

// A label that shows its text on at most two lines, the second cut with an ellipsis.
class TwoLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit TwoLineLabel(QWidget *parent = nullptr);
    void setFullText(const QString &text);
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void relayout();
    QString m_full;
};

class LogoTile : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shows { Icon, File, Url };

    explicit LogoTile(QWidget *parent = nullptr);
    // What to show: a picked file wins, then the server's logo unless it was removed.
    void setLogo(const std::optional<QString> &file, const QString &url, bool removed);
    Shows shows() const { return m_shows; }
    NetImage *netImage() const { return m_net; }

    QSize sizeHint() const override { return {84, 84}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QRect tileRect() const { return {3, 3, 72, 72}; }

    Shows m_shows = Shows::Icon;
    QImage m_image;
    QString m_url;
    NetImage *m_net = nullptr;
    QWidget *m_badge = nullptr;
};

class SettingsHeader : public Surface {
    Q_OBJECT
public:
    explicit SettingsHeader(QWidget *parent = nullptr);

    void setShopName(const QString &typed);
    void setMobile(const QString &mobile);
    void setLogo(const std::optional<QString> &file, const QString &url, bool removed);
    void setError(const QString &message);

    LogoTile *logoTile() const { return m_tile; }
    QPushButton *removeButton() const { return m_remove; }
    TwoLineLabel *nameLabel() const { return m_name; }
    QLabel *mobileLabel() const { return m_mobile; }
    QLabel *errorLabel() const { return m_error; }
    QString errorText() const;

Q_SIGNALS:
    void pickRequested();
    void removeRequested();

private:
    LogoTile *m_tile;
    TwoLineLabel *m_name;
    QLabel *m_mobile;
    QPushButton *m_remove;
    QLabel *m_error;
};
