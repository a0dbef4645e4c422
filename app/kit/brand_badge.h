#pragma once
// A square brand tile: the brand's logo from the network, or its initials in brand blue while
// there is none. Name and logo default to the brand list's entry for the id.

#include "base/json.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

class NetImage;

class BrandBadge : public QWidget {
    Q_OBJECT
public:
    BrandBadge(const json::value &brandId, std::optional<QString> name = std::nullopt,
               std::optional<QString> logoUrl = std::nullopt, int size = 40,
               QWidget *parent = nullptr);

    // First letters of the first two words, upper-cased; "?" for an empty name.
    static QString initials(const QString &name);
    // The badge drawn into a pixmap (for drop-down items).
    static QPixmap pixmap(const json::value &brandId, int size, qreal dpr = 1.0);

    QString name() const { return m_name; }
    QString logoUrl() const { return m_logo; }
    QString initialsText() const { return initials(m_name); }
    NetImage *image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_name;
    QString m_logo;
    int m_size;
    NetImage *m_image;
};
