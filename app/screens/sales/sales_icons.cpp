/*
 * Draws the named line icons from small SVG bodies kept in a static table. svgFor looks up a body
 * and wraps it in an svg element carrying the stroke colour and opacity. It also turns each " F "
 * marker into fill attributes. pixmap renders that document into a transparent pixmap at a given
 * device pixel ratio, and icon bundles the 1x and 2x pixmaps. paymentIcon maps payment mode keys
 * to names in the same table.
 */
#include "screens/sales/sales_icons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace sales::icons {

namespace {

// Shapes in a 24 x 24 box, stroked with the icon colour ("C"); "F" marks filled shapes.
const QHash<QString, QString> &shapes()
{
    // Built once, on first call, and shared by every later lookup.
    static const QHash<QString, QString> s = {
        {"search", R"(<circle cx="11" cy="11" r="7"/><path d="M16.5 16.5 21 21"/>)"},
        {"scan",
         R"(<path d="M3 8V4h4M17 4h4v4M21 16v4h-4M7 20H3v-4M7 8v8M10 8v8M13 8v8M17 8v8"/>)"},
        {"phone", R"(<rect x="6" y="2" width="12" height="20" rx="2.5"/><path d="M11 18h2"/>)"},
        {"accessory",
         R"(<path d="M4 15v-3a8 8 0 0 1 16 0v3"/><rect x="3" y="14" width="4" height="6" rx="1.5"/><rect x="17" y="14" width="4" height="6" rx="1.5"/>)"},
        {"calendar",
         R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>)"},
        {"close", R"(<path d="M6 6l12 12M18 6 6 18"/>)"},
        {"person", R"(<circle cx="12" cy="8" r="4"/><path d="M4 21c0-4 3.6-6 8-6s8 2 8 6"/>)"},
        {"personAdd",
         R"(<circle cx="10" cy="8" r="4"/><path d="M2 21c0-4 3.6-6 8-6 1.6 0 3 .3 4.2.8M19 14v6M16 17h6"/>)"},
        {"plus", R"(<path d="M12 5v14M5 12h14"/>)"},
        {"minus", R"(<path d="M5 12h14"/>)"},
        {"tag", R"(<path d="M3 12V4h8l10 10-8 8z"/><circle cx="7.5" cy="7.5" r="1.5"/>)"},
        {"receipt", R"(<path d="M6 2h12v20l-3-2-3 2-3-2-3 2zM9 7h6M9 11h6M9 15h4"/>)"},
        {"swap", R"(<path d="M7 4 3 8l4 4M3 8h14M17 20l4-4-4-4M21 16H7"/>)"},
        {"trash", R"(<path d="M4 7h16M9 7V4h6v3M6 7l1 14h10l1-14"/>)"},
        {"cash",
         R"(<rect x="2" y="6" width="20" height="12" rx="2"/><circle cx="12" cy="12" r="3"/><path d="M6 9v.01M18 15v.01"/>)"},
        {"upi",
         R"(<rect x="3" y="3" width="7" height="7" rx="1"/><rect x="14" y="3" width="7" height="7" rx="1"/><rect x="3" y="14" width="7" height="7" rx="1"/><path d="M14 14h3v3h-3zM21 14v.01M17 21h4v-4M14 21v.01"/>)"},
        {"card", R"(<rect x="2" y="5" width="20" height="14" rx="2"/><path d="M2 10h20M6 15h4"/>)"},
        {"bank", R"(<path d="M3 10 12 4l9 6M5 10v8M9.5 10v8M14.5 10v8M19 10v8M3 21h18"/>)"},
        {"finance",
         R"(<path d="M2 11l4-4 3 1.5L12 7l3 1.5L18 7l4 4M6 7l-1 8 4 4M18 7l1 8-4 4M9 12l3 3M11 10l4 4"/>)"},
        {"more",
         R"(<circle F cx="5" cy="12" r="1.8"/><circle F cx="12" cy="12" r="1.8"/><circle F cx="19" cy="12" r="1.8"/>)"},
        {"check", R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)"},
        {"chevron", R"(<path d="M9 6l6 6-6 6"/>)"},
        {"back", R"(<path d="M20 12H5M11 5l-7 7 7 7"/>)"},
        {"truck",
         R"(<path d="M2 6h12v10H2zM14 10h4l3 3v3h-7"/><circle cx="6" cy="18" r="2"/><circle cx="17.5" cy="18" r="2"/>)"},
        {"pin",
         R"(<path d="M12 21s7-6 7-11a7 7 0 0 0-14 0c0 5 7 11 7 11z"/><circle cx="12" cy="10" r="2.5"/>)"},
        {"mail", R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 7l9 6 9-6"/>)"},
        {"home", R"(<path d="M3 11l9-7 9 7M5 10v10h14V10M10 20v-6h4v6"/>)"},
        {"badge",
         R"(<rect x="3" y="5" width="18" height="14" rx="2"/><circle cx="9" cy="11" r="2"/><path d="M6 16c.6-1.4 1.7-2 3-2s2.4.6 3 2M14 10h4M14 13h4"/>)"},
        {"verified",
         R"(<path d="M12 2.5l2.5 1.7 3-.1 1 2.8 2.4 1.9-.9 2.9.9 2.9-2.4 1.9-1 2.8-3-.1L12 21.5l-2.5-1.7-3 .1-1-2.8-2.4-1.9.9-2.9-.9-2.9 2.4-1.9 1-2.8 3 .1z"/><path d="M8.5 12l2.5 2.5 4.5-5"/>)"},
        {"wallet",
         R"(<rect x="3" y="6" width="18" height="14" rx="2"/><path d="M16 11h5v5h-5a2.5 2.5 0 0 1 0-5zM5 6l10-3 1 3"/>)"},
        {"rupee", R"(<path d="M6 4h12M6 9h12M9 4c4 0 6 2 6 5s-3 5-7 5H7l8 7"/>)"},
        {"call",
         R"(<path d="M5 3h3.5l2 5-2.5 1.5a11 11 0 0 0 5.5 5.5l1.5-2.5 5 2V18a2 2 0 0 1-2 2A17 17 0 0 1 3 5a2 2 0 0 1 2-2z"/>)"},
        {"chat", R"(<path d="M4 20l1.4-4.2A8.5 8.5 0 1 1 8.3 18.7z"/><path d="M9 10h6M9 13h4"/>)"},
        {"inbox", R"(<path d="M3 13l3-8h12l3 8v6H3zM3 13h5l1.5 2.5h5L16 13h5"/>)"},
        {"cart",
         R"(<path d="M3 4h2l2.5 11h11L21 7H6.2"/><circle cx="9" cy="19.5" r="1.5"/><circle cx="17" cy="19.5" r="1.5"/>)"},
    };
    return s;
}

QByteArray svgFor(const QString &name, const QColor &color)
{
    // An unknown name yields an empty body, so the function returns an empty array and callers
    // draw nothing.
    QString body = shapes().value(name);
    if (body.isEmpty())
        return {};
    // Colour and alpha are written separately because the hex RGB name drops alpha. For example,
    // QColor(255, 0, 0, 128) gives "#ff0000" and "0.502".
    const QString c = color.name(QColor::HexRgb);
    const QString alpha = QString::number(color.alphaF(), 'f', 3);
    // The marker is matched with a space on each side, so it only hits a standalone F attribute.
    // For example, `<circle F cx=...` becomes `<circle fill="#ff0000" fill-opacity="0.502"
    // stroke="none" cx=...`, which fills that shape and removes its outline.
    body.replace(QStringLiteral(" F "),
                 QStringLiteral(" fill=\"%1\" fill-opacity=\"%2\" stroke=\"none\" ").arg(c, alpha));
    // The root sets no fill and a 2-unit round stroke in a 24 x 24 view box, so every unmarked
    // shape is drawn as an outline in the icon colour.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" "
                          "fill=\"none\" stroke=\"%1\" stroke-opacity=\"%2\" stroke-width=\"2\" "
                          "stroke-linecap=\"round\" stroke-linejoin=\"round\">%3</svg>")
        .arg(c, alpha, body)
        .toUtf8();
}

} // namespace

QPixmap pixmap(const QString &name, QColor color, int size, qreal dpr)
{
    // The pixmap is sized in device pixels, so a size of 20 at dpr 2.0 gives 40 x 40.
    QPixmap pm(QSize(size, size) * dpr);
    pm.fill(Qt::transparent);
    const QByteArray svg = svgFor(name, color);
    // An unknown name skips rendering and returns the transparent pixmap at full size, which keeps
    // layouts stable.
    if (!svg.isEmpty()) {
        QSvgRenderer renderer(svg);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter works in device pixels here because the ratio is only set after painting.
        // The target rect of size*dpr therefore fills the whole pixmap.
        renderer.render(&p, QRectF(0, 0, size * dpr, size * dpr));
    }
    // Setting the ratio afterwards makes the 40 x 40 pixmap report a logical size of 20 x 20.
    pm.setDevicePixelRatio(dpr);
    return pm;
}

QIcon icon(const QString &name, QColor color, int size)
{
    QIcon out;
    // The 1x and 2x pixmaps share one logical size, so QIcon can pick the sharper one for the
    // screen it is drawn on.
    out.addPixmap(pixmap(name, color, size, 1.0));
    out.addPixmap(pixmap(name, color, size, 2.0));
    return out;
}

QString paymentIcon(const QString &mode)
{
    // Most keys share their icon's name; "other" uses "more".
    static const QHash<QString, QString> byMode = {{"cash", "cash"},       {"upi", "upi"},
                                                   {"card", "card"},       {"bank", "bank"},
                                                   {"finance", "finance"}, {"other", "more"}};
    // An unknown or empty mode falls back to "cash".
    return byMode.value(mode, QStringLiteral("cash"));
}

} // namespace sales::icons
