/*
 * Turns icon names into coloured vector drawings from a fixed table of SVG fragments. A name first
 * passes through an alias table, then its fragment is wrapped into a 24 x 24 SVG document carrying
 * the colour as either a fill or a round-capped stroke, and the parsed QSvgRenderer is cached per
 * name and colour. paint draws through that cache, and both pixmap and icon (through a
 * QIconEngine) end in paint, so every way of drawing shares the renderers. A name with no shape
 * after aliasing draws nothing. has and names answer from the same table.
 */
#include "components/icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <map>

namespace icons {

namespace {

// Stroked shapes on a 24 x 24 grid; "F" marks a shape that is filled instead of stroked.
const std::map<QString, const char *> &shapes()
{
    // Built once, on the first call, and kept for the rest of the run. Each value is only the
    // inner markup of an svg element: svgFor adds the outer element, size and paint, so a fragment
    // holds geometry and only the per-part overrides it needs, such as a heavier stroke-width for
    // dots. std::map's initializer-list constructor inserts pairs in order and skips a key already
    // present, so where one name is listed more than once the first entry is the one used.
    static const std::map<QString, const char *> s = {
        {"back", R"(<path d="M19 12H5M11 18l-6-6 6-6"/>)"},
        // Reports.
        {"point_of_sale", R"(<rect x="5" y="2.5" width="14" height="19" rx="2"/>)"
                          R"(<rect x="8" y="5.5" width="8" height="4" rx=".5"/>)"
                          R"(<path d="M8.5 13.5h.01M12 13.5h.01M15.5 13.5h.01M8.5 17h.01)"
                          R"(M12 17h.01M15.5 17h.01" stroke-width="2.4"/>)"},
        {"boxes", R"(<rect x="3" y="12.5" width="8" height="8" rx="1"/>)"
                  R"(<rect x="13" y="12.5" width="8" height="8" rx="1"/>)"
                  R"(<rect x="8" y="3.5" width="8" height="8" rx="1"/>)"
                  R"(<path d="M7 12.5v2.5M17 12.5v2.5M12 3.5V6"/>)"},
        {"trending_up", R"(<path d="M3 17l6-6 4 4 8-8"/><path d="M15 7h6v6"/>)"},
        {"balance",
         R"(<path d="M12 3.5v17M7.5 20.5h9M4.5 7h15"/>)"
         R"(<path d="M4.5 7L2 13a2.5 2.5 0 0 0 5 0zM19.5 7L17 13a2.5 2.5 0 0 0 5 0z"/>)"},
        {"warehouse", R"(<path d="M3 20.5V9l9-5 9 5v11.5"/><path d="M7 20.5v-8h10v8M7 16.5h10"/>)"},
        {"insights",
         R"(<path d="M4 20h16M7 16.5v-4M11.5 16.5V9.5M16 16.5v-5"/>)"
         R"(<path d="M18.5 2.5l.9 1.8 1.8.9-1.8.9-.9 1.8-.9-1.8-1.8-.9 1.8-.9z)"
         R"(M7.5 4l.6 1.2 1.2.6-1.2.6-.6 1.2-.6-1.2-1.2-.6 1.2-.6z" stroke-width="1.4"/>)"},
        {"pdf",
         R"(<path d="M6 3h8l5 5v13H6z"/><path d="M14 3v5h5"/>)"
         R"(<path d="M8.7 18v-4.5h1.4a1.3 1.3 0 0 1 0 2.6H8.7M12.7 13.5V18h.9a2.2 2.2 0 0 0 0-4.5z)"
         R"(M17 13.5h-1.6V18M15.4 15.8h1.3" stroke-width="1.3"/>)"},
        {"table", R"(<rect x="3" y="4.5" width="18" height="15" rx="1.5"/>)"
                  R"(<path d="M3 9.5h18M3 14.5h18M9 9.5v10"/>)"},
        {"list", R"(<path d="M9 6.5h11M9 12h11M9 17.5h11"/>)"
                 R"(<path d="M4.5 6.5h.01M4.5 12h.01M4.5 17.5h.01" stroke-width="2.6"/>)"},
        {"visibility",
         R"(<path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z"/>)"
         R"(<circle cx="12" cy="12" r="3"/>)"},
        {"search", R"(<circle cx="11" cy="11" r="6.5"/><path d="M20 20l-4.2-4.2"/>)"},
        {"refresh", R"(<path d="M19.5 12a7.5 7.5 0 1 1-2.2-5.3"/><path d="M19.5 4v4h-4"/>)"},
        {"close", R"(<path d="M6 6l12 12M18 6L6 18"/>)"},
        {"check", R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)"},
        {"add", R"(<path d="M12 5v14M5 12h14"/>)"},
        {"chevron_down", R"(<path d="M6 9.5l6 6 6-6"/>)"},
        {"chevron_right", R"(<path d="M9.5 6l6 6-6 6"/>)"},
        {"inbox", R"(<path d="M3 13.5L6 5h12l3 8.5V19a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1z"/>)"
                  R"(<path d="M3 13.5h5l1.5 2.5h5l1.5-2.5h5"/>)"},
        {"cloud_off",
         R"(<path d="M9 6.6A5.5 5.5 0 0 1 17.4 10 4 4 0 0 1 19.6 16.9M16 18H7a4.5 4.5 0 0 1-1.2-8.8"/>)"
         R"(<path d="M3 3l18 18"/>)"},
        {"calendar", R"(<rect x="3.5" y="5" width="17" height="15.5" rx="2"/>)"
                     R"(<path d="M3.5 10h17M8 3v4M16 3v4"/>)"},
        {"date_range", R"(<rect x="3.5" y="5" width="17" height="15.5" rx="2"/>)"
                       R"(<path d="M3.5 10h17M8 3v4M16 3v4"/>)"
                       R"(<path d="M7.5 14h9M7.5 17h5" stroke-width="1.8"/>)"},
        {"smartphone", R"(<rect x="6.5" y="2.5" width="11" height="19" rx="2.5"/>)"
                       R"(<path d="M10.5 18.5h3"/>)"},
        {"headphones", R"(<path d="M4 18v-5a8 8 0 0 1 16 0v5"/>)"
                       R"(<path d="M4 14h2.5a1 1 0 0 1 1 1v4a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1z)"
                       R"(M20 14h-2.5a1 1 0 0 0-1 1v4a1 1 0 0 0 1 1H19a1 1 0 0 0 1-1z"/>)"},
        {"rupee", R"(<path d="M7 4h10M7 8.5h10M10.5 4a4.5 4.5 0 0 1 0 9H7l7.5 7"/>)"},
        {"receipt", R"(<path d="M6 3h12v18l-2-1.4-2 1.4-2-1.4-2 1.4-2-1.4L6 21z"/>)"
                    R"(<path d="M9 8h6M9 11.5h6M9 15h3.5"/>)"},
        // Expenses: the receipt paper clip, viewing a receipt, the category drop-down.
        {"attach",
         R"(<path d="M16.5 7.5l-7.8 7.8a1.9 1.9 0 0 0 2.7 2.7l8.1-8.1a3.8 3.8 0 0 0-5.4-5.4)"
         R"(L6 12.6a5.7 5.7 0 0 0 8.1 8.1l6.4-6.4"/>)"},
        {"visibility",
         R"(<path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z"/>)"
         R"(<circle cx="12" cy="12" r="3"/>)"},
        {"category", R"(<path d="M12 3l4.5 7.5h-9z"/><circle cx="17" cy="17" r="3.5"/>)"
                     R"(<rect x="3.5" y="13.5" width="7" height="7" rx="1"/>)"},
        {"barcode",
         R"(<path d="M3 8V6a2 2 0 0 1 2-2h2.5M16.5 4H19a2 2 0 0 1 2 2v2M21 16v2a2 2 0 0 1-2 2h-2.5)"
         R"(M7.5 20H5a2 2 0 0 1-2-2v-2"/>)"
         R"(<path d="M7 8v8M10 8v8M12.5 8v8M15 8v8M17.5 8v8" stroke-width="1.6"/>)"},
        {"bar_chart", R"(<path d="M4 20h16M7 16.5V12M12 16.5V6.5M17 16.5V9.5"/>)"},
        {"keyboard", R"(<rect x="2.5" y="6" width="19" height="12.5" rx="2"/>)"
                     R"(<path d="M6.5 10h.01M9.5 10h.01M12.5 10h.01M15.5 10h.01M18 10h.01)"
                     R"(M6.5 12.8h.01M18 12.8h.01M8.5 15.3h7"/>)"},
        {"storefront",
         R"(<path d="M4.5 11v9h15v-9"/><path d="M3 8l1.8-4.5h14.4L21 8)"
         R"(a3 3 0 0 1-6 0 3 3 0 0 1-6 0 3 3 0 0 1-6 0z"/><path d="M10 20v-5h4v5"/>)"},
        {"image", R"(<rect x="3" y="4" width="18" height="16" rx="2"/>)"
                  R"(<circle cx="8.8" cy="9.3" r="1.8"/><path d="M21 15.5l-5-5L5 20"/>)"},
        {"map", R"(<path d="M12 21s-6.5-5.8-6.5-11a6.5 6.5 0 0 1 13 0c0 5.2-6.5 11-6.5 11z"/>)"
                R"(<circle cx="12" cy="10" r="2.4"/>)"},
        {"flash", R"(<path d="M13.5 2.5L5 13.5h6.5l-1 8 8.5-11h-6.5z"/>)"},
        // The stock screens.
        {"history", R"(<path d="M4 12a8 8 0 1 0 2.3-5.6L4 8.7M4 4v4.7h4.7"/>)"
                    R"(<path d="M12 7.5V12l3 2"/>)"},
        {"copy", R"(<rect x="8.5" y="8.5" width="12" height="12" rx="2"/>)"
                 R"(<path d="M15.5 8.5V5a1.5 1.5 0 0 0-1.5-1.5H5A1.5 1.5 0 0 0 3.5 5v9)"
                 R"(A1.5 1.5 0 0 0 5 15.5h3.5"/>)"},
        {"trend_down", R"(<path d="M3.5 7l6 6 4-4 7 7.5"/><path d="M15 16.5h5.5V11"/>)"},
        {"cart_off", R"(<path d="M3 4h2.5l2.2 10.5h10.8l1.2-5.5M6.6 7.5H14"/>)"
                     R"(<circle cx="9.5" cy="19" r="1.3"/><circle cx="17" cy="19" r="1.3"/>)"
                     R"(<path d="M3 3l18 18"/>)"},
        {"tune", R"(<path d="M4 7h9M17 7h3M4 17h3M11 17h9"/>)"
                 R"(<circle cx="15" cy="7" r="2"/><circle cx="9" cy="17" r="2"/>)"},
        {"person", R"(<circle cx="12" cy="8" r="4"/><path d="M4.5 20.5a7.5 7.5 0 0 1 15 0"/>)"},
        {"truck", R"(<path d="M2.5 6h11v10.5h-11zM13.5 9.5h4l3.5 3.5v3.5h-7.5"/>)"
                  R"(<circle cx="7" cy="17.5" r="2" fill="white"/>)"
                  R"(<circle cx="17" cy="17.5" r="2" fill="white"/>)"},
        {"inventory", R"(<path d="M3.5 7.5L12 3.5l8.5 4v9L12 20.5l-8.5-4z"/>)"
                      R"(<path d="M3.5 7.5l8.5 4 8.5-4M12 11.5v9M7.8 5.5l8.5 4"/>)"},
        {"swap", R"(<path d="M4 8h15M15 4l4 4-4 4M20 16H5M9 12l-4 4 4 4"/>)"},
        {"bank", R"(<path d="M3 9.5L12 4l9 5.5z"/><path d="M5.5 10.5v6.5M10 10.5v6.5M14 10.5v6.5)"
                 R"(M18.5 10.5v6.5M3 20h18"/>)"},
        {"sparkle", R"(F<path d="M11 2.5l2 5.5 5.5 2-5.5 2-2 5.5-2-5.5-5.5-2 5.5-2z"/>)"
                    R"(<path d="M18.5 14.5l.9 2.1 2.1.9-2.1.9-.9 2.1-.9-2.1-2.1-.9 2.1-.9z"/>)"},
        {"camera_off", R"(<path d="M15 10l5.5-3v10L15 14"/>)"
                       R"(<path d="M15 13.5V8a1 1 0 0 0-1-1H8.5M4.5 7.2A1.5 1.5 0 0 0 3 8.5V16)"
                       R"(a1 1 0 0 0 1 1h10"/><path d="M3 3l18 18"/>)"},
        {"info", R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v5.5M12 7.8h.01"/>)"},
        {"phone", R"(<path d="M5 4h3.5l1.5 4.5-2.2 1.4a11 11 0 0 0 6.3 6.3l1.4-2.2L20 15.5V19)"
                  R"(a1.5 1.5 0 0 1-1.5 1.5A16 16 0 0 1 3.5 5.5 1.5 1.5 0 0 1 5 4z"/>)"},
        {"mail",
         R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3.5 6.5L12 13l8.5-6.5"/>)"},
        {"lock", R"(<rect x="4.5" y="10.5" width="15" height="10" rx="2"/>)"
                 R"(<path d="M8 10.5V7.5a4 4 0 0 1 8 0v3M12 14.5v2.5"/>)"},
        {"edit", R"(<path d="M4 20h4L19 9l-4-4L4 16z"/><path d="M13.5 6.5l4 4"/>)"},
        {"delete", R"(<path d="M4 7h16M9.5 7V4.5h5V7M6.5 7l1 13h9l1-13M10 11v5.5M14 11v5.5"/>)"},
        {"save", R"(<path d="M5 4h11l3 3v12a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1z"/>)"
                 R"(<path d="M8 4v5h7V4M8 20v-6h8v6"/>)"},
        {"print", R"(<path d="M7 9V3.5h10V9M7 17H4.5a1 1 0 0 1-1-1v-6a1 1 0 0 1 1-1h15)"
                  R"(a1 1 0 0 1 1 1v6a1 1 0 0 1-1 1H17"/><path d="M7 14h10v6.5H7z"/>)"},
        {"share",
         R"(<circle cx="6" cy="12" r="2.5"/><circle cx="17.5" cy="6" r="2.5"/>)"
         R"(<circle cx="17.5" cy="18" r="2.5"/><path d="M8.3 10.8l7-3.6M8.3 13.2l7 3.6"/>)"},
        {"download", R"(<path d="M12 4v11M7 10.5l5 5 5-5M4.5 20h15"/>)"},
        {"filter", R"(<path d="M4 5h16l-6 7.5V19l-4 1.5v-8z"/>)"},
        {"more", R"(F<circle cx="12" cy="5.5" r="1.8"/><circle cx="12" cy="12" r="1.8"/>)"
                 R"(<circle cx="12" cy="18.5" r="1.8"/>)"},
        {"home", R"(<path d="M4 10.5L12 4l8 6.5V20h-5.5v-6h-5v6H4z"/>)"},
        {"group", R"(<circle cx="9" cy="8.5" r="3.5"/><path d="M2.5 20a6.5 6.5 0 0 1 13 0"/>)"
                  R"(<path d="M15.5 5.2a3.5 3.5 0 0 1 0 6.6M18 14.3a6.5 6.5 0 0 1 3.5 5.7"/>)"},
        {"wallet", R"(<path d="M4 7.5a2 2 0 0 1 2-2h12v3M4 7.5V18a2 2 0 0 0 2 2h14v-11.5H6)"
                   R"(a2 2 0 0 1-2-1"/><path d="M16.5 14.2h.01" stroke-width="2.6"/>)"},
        {"settings", R"(<circle cx="12" cy="12" r="3"/><path d="M12 2.5v3M12 18.5v3M2.5 12h3)"
                     R"(M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1M5.3 18.7l2.1-2.1)"
                     R"(M16.6 7.4l2.1-2.1"/>)"},
        {"bell", R"(<path d="M6 16.5V11a6 6 0 0 1 12 0v5.5l1.5 1.5h-15z"/>)"
                 R"(<path d="M10 20.5a2 2 0 0 0 4 0"/>)"},
        {"logout", R"(<path d="M14.5 4H6a1 1 0 0 0-1 1v14a1 1 0 0 0 1 1h8.5M10 12h10.5M17 8.5)"
                   R"(l3.5 3.5-3.5 3.5"/>)"},
        {"help", R"(<circle cx="12" cy="12" r="9"/><path d="M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3)"
                 R"(c-.7.3-1 .9-1 1.7v.5M12 17h.01"/>)"},
        {"dashboard", R"(<rect x="3.5" y="3.5" width="7" height="9" rx="1.5"/>)"
                      R"(<rect x="13.5" y="3.5" width="7" height="5" rx="1.5"/>)"
                      R"(<rect x="13.5" y="11.5" width="7" height="9" rx="1.5"/>)"
                      R"(<rect x="3.5" y="15.5" width="7" height="5" rx="1.5"/>)"},
        {"shield", R"(<path d="M12 3l7.5 3v6c0 4.5-3.2 7.8-7.5 9-4.3-1.2-7.5-4.5-7.5-9V6z"/>)"
                   R"(<path d="M8.8 12l2.2 2.2 4.2-4.4"/>)"},
        {"tag", R"(<path d="M3.5 12.5V4.5a1 1 0 0 1 1-1h8l8 8-9 9z"/>)"
                R"(<circle cx="8" cy="8" r="1.4"/>)"},
        {"cart", R"(<path d="M3 4h2.5l2.2 10.5h10.8L20.5 7.5H6.6"/>)"
                 R"(<circle cx="9" cy="19" r="1.5"/><circle cx="17" cy="19" r="1.5"/>)"},
        {"person_add", R"(<circle cx="10" cy="8" r="4"/>)"
                       R"(<path d="M2 21c0-4 3.6-6 8-6 1.6 0 3 .3 4.2.8M19 14v6M16 17h6"/>)"},
        {"minus", R"(<path d="M5 12h14"/>)"},
        {"cash",
         R"(<rect x="2" y="6" width="20" height="12" rx="2"/><circle cx="12" cy="12" r="3"/>)"
         R"(<path d="M6 9v.01M18 15v.01"/>)"},
        {"upi", R"(<rect x="3" y="3" width="7" height="7" rx="1"/>)"
                R"(<rect x="14" y="3" width="7" height="7" rx="1"/>)"
                R"(<rect x="3" y="14" width="7" height="7" rx="1"/>)"
                R"(<path d="M14 14h3v3h-3zM21 14v.01M17 21h4v-4M14 21v.01"/>)"},
        {"card", R"(<rect x="2" y="5" width="20" height="14" rx="2"/><path d="M2 10h20M6 15h4"/>)"},
        {"finance", R"(<path d="M2 11l4-4 3 1.5L12 7l3 1.5L18 7l4 4M6 7l-1 8 4 4M18 7l1 8-4 4)"
                    R"(M9 12l3 3M11 10l4 4"/>)"},
        {"badge",
         R"(<rect x="3" y="5" width="18" height="14" rx="2"/><circle cx="9" cy="11" r="2"/>)"
         R"(<path d="M6 16c.6-1.4 1.7-2 3-2s2.4.6 3 2M14 10h4M14 13h4"/>)"},
        // Staff and salary: a job title, blocking a login, open access, adding to the team,
        // the month before.
        {"work",
         R"(<rect x="3" y="7.5" width="18" height="12.5" rx="2"/>)"
         R"(<path d="M8.5 7.5V5.5a1.5 1.5 0 0 1 1.5-1.5h4a1.5 1.5 0 0 1 1.5 1.5v2M3 13h18"/>)"},
        {"block", R"(<circle cx="12" cy="12" r="8.5"/><path d="M6 6l12 12"/>)"},
        {"lock_open", R"(<rect x="4.5" y="10.5" width="15" height="10" rx="2"/>)"
                      R"(<path d="M8 10.5V7.5a4 4 0 0 1 7.7-1.5M12 14.5v2.5"/>)"},
        {"group_add", R"(<circle cx="9" cy="8.5" r="3.5"/><path d="M2.5 20a6.5 6.5 0 0 1 13 0"/>)"
                      R"(<path d="M19 8v6M16 11h6"/>)"},
        {"chevron_left", R"(<path d="M14.5 6l-6 6 6 6"/>)"},
        {"verified",
         R"(<path d="M12 2.5l2.5 1.7 3-.1 1 2.8 2.4 1.9-.9 2.9.9 2.9-2.4 1.9-1 2.8-3-.1L12 21.5)"
         R"(l-2.5-1.7-3 .1-1-2.8-2.4-1.9.9-2.9-.9-2.9 2.4-1.9 1-2.8 3 .1z"/>)"
         R"(<path d="M8.5 12l2.5 2.5 4.5-5"/>)"},
        {"chat", R"(<path d="M4 20l1.4-4.2A8.5 8.5 0 1 1 8.3 18.7z"/><path d="M9 10h6M9 13h4"/>)"},
        {"document", R"(<path d="M6 3h8l5 5v13H6z"/><path d="M14 3v5h5M9 12.5h7M9 16.5h7"/>)"},
        {"return", R"(<path d="M9 14L4 9l5-5"/><path d="M4 9h10.5a6 6 0 0 1 0 12H11"/>)"},
        {"arrow_forward", R"(<path d="M5 12h14M13 6l6 6-6 6"/>)"},
        {"check_circle", R"(<circle cx="12" cy="12" r="9.5"/><path d="M7.8 12.2l3 3 5.6-6"/>)"},
        {"sms", R"(<path d="M5 4h14q2 0 2 2v9q0 2-2 2H9l-4.5 3.5V17Q3 16.6 3 15V6q0-2 2-2z"/>)"
                R"(<path d="M8 10.5h.01M12 10.5h.01M16 10.5h.01" stroke-width="2.6"/>)"},
        {"error", R"(<circle cx="12" cy="12" r="9.5"/><path d="M12 7.2v5.6M12 16.6h.01"/>)"},
        {"contact", R"(<rect x="3" y="4" width="18" height="16" rx="2.5"/>)"
                    R"(<circle cx="9" cy="10.5" r="2.4"/>)"
                    R"(<path d="M5.2 17.2a3.8 3 0 0 1 7.6 0M14.5 9.5H18M14.5 13H18"/>)"},
        {"rocket",
         R"(<path d="M12 2.5C16 5.5 16.5 10 15 15.5H9C7.5 10 8 5.5 12 2.5z"/>)"
         R"(<circle cx="12" cy="8.8" r="1.6"/>)"
         R"(<path d="M8.6 11.5L5.5 14v3.5l3.7-2M15.4 11.5l3.1 2.5v3.5l-3.7-2M12 18v3.5"/>)"},
        {"gavel", R"svg(<g transform="translate(11 9) rotate(-45)">)svg"
                  R"(<rect x="-5" y="-3" width="10" height="6" rx="1.2"/>)"
                  R"(<path d="M-6.5 -4.5v9M6.5 -4.5v9M0 3v10"/></g><path d="M12 21h9"/>)"},
        {"article", R"(<rect x="4" y="3" width="16" height="18" rx="2.2"/>)"
                    R"(<path d="M8 8h8M8 12h8M8 16h5"/>)"},
        {"support", R"(<path d="M4 11.5a8 8 0 0 1 16 0"/>)"
                    R"(<rect x="3" y="11" width="4" height="6.5" rx="1.5"/>)"
                    R"(<rect x="17" y="11" width="4" height="6.5" rx="1.5"/>)"
                    R"(<path d="M19 17.5V19l-2.5 1.5h-3"/>)"},
        {"quiz",
         R"(<circle cx="12" cy="12" r="9.5"/>)"
         R"(<path d="M9.2 9.2a2.8 2.8 0 1 1 4.6 2.14C13.2 12.6 12 12.8 12 14M12 17.2h.01"/>)"},
        {"open_in_new", R"(<path d="M11 4.5H6L4.5 6v12L6 19.5h12l1.5-1.5v-5M14 4.5h5.5V10)"
                        R"(M19.5 4.5L11 13"/>)"},
        {"exchange", R"(<path d="M5 9.5a7 7 0 0 1 12.6-3.2L19.5 8M19.5 4v4h-4)"
                     R"(M19 14.5a7 7 0 0 1-12.6 3.2L4.5 16M4.5 20v-4h4"/>)"},
        // The shells' menus, tabs and dashboards.
        {"business_add", R"(<path d="M3.5 20.5V6l6-2.5v17M9.5 9H16v4.5M3 20.5h9.5"/>)"
                         R"(<path d="M6.5 8.5h.01M6.5 12h.01M6.5 15.5h.01M12.5 12h.01"/>)"
                         R"(<path d="M18 15v6M15 18h6"/>)"},
        {"box", R"(<path d="M3.5 7.5L12 3.5l8.5 4v9L12 20.5l-8.5-4z"/>)"
                R"(<path d="M3.5 7.5l8.5 4 8.5-4M12 11.5v9"/>)"},
        {"box_filled", R"(F<path d="M3.5 7.5L12 3.5l8.5 4v9L12 20.5l-8.5-4z"/>)"
                       R"(<path d="M3.5 7.5l8.5 4 8.5-4M12 11.5v9" fill="none" stroke="white")"
                       R"( stroke-width="1.5" stroke-linejoin="round"/>)"},
        {"box_add",
         R"(<path d="M20.5 11.5v-4l-8.5-4-8.5 4v9l8.5 4 .8-.4"/>)"
         R"(<path d="M3.5 7.5l8.5 4 8.5-4M12 11.5v9"/><path d="M18.5 14.5v6M15.5 17.5h6"/>)"},
        {"scanner",
         R"(<path d="M3 8V5.5A1.5 1.5 0 0 1 4.5 4H7M17 4h2.5A1.5 1.5 0 0 1 21 5.5V8)"
         R"(M21 16v2.5a1.5 1.5 0 0 1-1.5 1.5H17M7 20H4.5A1.5 1.5 0 0 1 3 18.5V16M3 12h18"/>)"},
        {"shopping_bag", R"(<path d="M5 7.5h14l-1 13H6z"/><path d="M9 10V6.5a3 3 0 0 1 6 0V10"/>)"},
        {"payments", R"(<rect x="2.5" y="5.5" width="16" height="10" rx="1.5"/>)"
                     R"(<circle cx="10.5" cy="10.5" r="2.3"/><path d="M6 18.5h15.5v-9"/>)"},
        {"long_receipt", R"(<path d="M6 2.5h12v19l-2-1.3-2 1.3-2-1.3-2 1.3-2-1.3-2 1.3z"/>)"
                         R"(<path d="M9 7h6M9 10.5h6M9 14h6M9 17.5h3"/>)"},
        {"long_receipt_filled",
         R"(F<path d="M6 2.5h12v19l-2-1.3-2 1.3-2-1.3-2 1.3-2-1.3-2 1.3z"/>)"
         R"(<path d="M9 7h6M9 10.5h6M9 14h6" fill="none" stroke="white" stroke-width="1.6")"
         R"( stroke-linecap="round"/>)"},
        {"home_filled", R"(F<path d="M3.5 10.5L12 3.5l8.5 7V20.5h-6v-6h-5v6h-6z"/>)"},
        {"bar_chart_filled", R"(F<rect x="4.5" y="11" width="4" height="9.5" rx="1"/>)"
                             R"(<rect x="10" y="4.5" width="4" height="16" rx="1"/>)"
                             R"(<rect x="15.5" y="8" width="4" height="12.5" rx="1"/>)"},
        {"grid", R"(<rect x="3.5" y="3.5" width="7" height="7" rx="1.5"/>)"
                 R"(<rect x="13.5" y="3.5" width="7" height="7" rx="1.5"/>)"
                 R"(<rect x="3.5" y="13.5" width="7" height="7" rx="1.5"/>)"
                 R"(<rect x="13.5" y="13.5" width="7" height="7" rx="1.5"/>)"},
        {"grid_filled", R"(F<rect x="3" y="3" width="8" height="8" rx="1.8"/>)"
                        R"(<rect x="13" y="3" width="8" height="8" rx="1.8"/>)"
                        R"(<rect x="3" y="13" width="8" height="8" rx="1.8"/>)"
                        R"(<rect x="13" y="13" width="8" height="8" rx="1.8"/>)"},
        {"qr_code", R"(<rect x="3.5" y="3.5" width="6.5" height="6.5" rx="1"/>)"
                    R"(<rect x="14" y="3.5" width="6.5" height="6.5" rx="1"/>)"
                    R"(<rect x="3.5" y="14" width="6.5" height="6.5" rx="1"/>)"
                    R"(<path d="M14 14h3v3h-3zM20.5 14v.01M17 20.5h3.5v-3M14 20.5h.01"/>)"},
        {"library_add", R"(<rect x="7.5" y="3.5" width="13" height="13" rx="1.5"/>)"
                        R"(<path d="M3.5 7.5V19a1.5 1.5 0 0 0 1.5 1.5h11.5M14 7v6M11 10h6"/>)"},
        {"insights", R"(<path d="M3.5 18l5.5-6 4 3.5 7.5-8.5"/><circle cx="9" cy="12" r="1.2"/>)"
                     R"(<circle cx="13" cy="15.5" r="1.2"/><path d="M15.5 7h5v5"/>)"},
        {"trend_up", R"(<path d="M3.5 17l6-6 4 4 7-7.5"/><path d="M15 7.5h5.5V13"/>)"},
        {"contact_support",
         R"(<path d="M4 11a8 7 0 1 1 8 7h-1l-5 3v-4A7 7 0 0 1 4 11z"/>)"
         R"(<path d="M10 8.8a2 2 0 1 1 2.8 1.8c-.5.2-.8.7-.8 1.2v.4M12 14.6h.01"/>)"},
        {"support_agent", R"(<path d="M5 13v-2a7 7 0 0 1 14 0v2"/>)"
                          R"(<rect x="3.5" y="12" width="3.5" height="5.5" rx="1.2"/>)"
                          R"(<rect x="17" y="12" width="3.5" height="5.5" rx="1.2"/>)"
                          R"(<path d="M18.8 17.5v.5a2.5 2.5 0 0 1-2.5 2.5H13"/>)"},
        {"delete_forever",
         R"(<path d="M4 7h16M9.5 7V4.5h5V7M6.5 7l1 13h9l1-13M10 11.5l4 4M14 11.5l-4 4"/>)"},
        {"account", R"(<circle cx="12" cy="12" r="9"/><circle cx="12" cy="10" r="3"/>)"
                    R"(<path d="M6.5 18.2a6.5 6.5 0 0 1 11 0"/>)"},
        {"manage_accounts", R"(<circle cx="10" cy="8" r="3.8"/><path d="M3 20a7 7 0 0 1 9.5-6.5"/>)"
                            R"(<circle cx="18" cy="17" r="2"/>)"
                            R"(<path d="M18 13.2V15M18 19v1.8M14.2 17H16M20 17h1.8"/>)"},
        {"arrow_drop_down", R"(F<path d="M7 10l5 5 5-5z"/>)"},
        {"arrow_up", R"(<path d="M12 19V5M6 11l6-6 6 6"/>)"},
        {"arrow_down", R"(<path d="M12 5v14M6 13l6 6 6-6"/>)"},
        {"warning", R"(<path d="M12 3.5L21.5 20h-19z"/><path d="M12 10v4.5M12 17.3h.01"/>)"},
        {"schedule", R"(<circle cx="12" cy="12" r="8.5"/><path d="M12 7.5V12l3 2"/>)"},
        {"done_all", R"(<path d="M1.5 12.5l4.5 4.5 9.5-9.5"/><path d="M11.5 16l1 1 9.5-9.5"/>)"},
        {"celebration", R"(<path d="M3 21l4.5-12 7.5 7.5z"/><path d="M6 13l5 5"/>)"
                        R"(<path d="M14 3.5l.6 2.4M20.5 10l-2.4-.6M16.5 4l-2.5 4M20 7.5l-4 2.5"/>)"
                        R"(<path d="M10.5 4.5h.01M20 14h.01" stroke-width="2.4"/>)"},
        {"campaign", R"(<path d="M3.5 9.5v5h3l7 4v-13l-7 4z"/>)"
                     R"(<path d="M6.5 14.5l1.5 5h2.5l-1.2-4.3M17 9a3.5 3.5 0 0 1 0 6)"
                     R"(M19.5 6.5a7 7 0 0 1 0 11"/>)"},
        {"photo_camera",
         R"(<path d="M3.5 8a1.5 1.5 0 0 1 1.5-1.5h2.5L9 4.5h6l1.5 2H19)"
         R"(A1.5 1.5 0 0 1 20.5 8v10a1.5 1.5 0 0 1-1.5 1.5H5A1.5 1.5 0 0 1 3.5 18z"/>)"
         R"(<circle cx="12" cy="13" r="3.5"/>)"},
        {"visibility", R"(<path d="M2 12s3.5-6.5 10-6.5S22 12 22 12s-3.5 6.5-10 6.5S2 12 2 12z"/>)"
                       R"(<circle cx="12" cy="12" r="3"/>)"},
        {"timer", R"(<circle cx="12" cy="13.5" r="7.5"/><path d="M12 9.5v4.5l2.8 1.8M9.5 2.5h5)"
                  R"(M12 2.5V6M18.5 6.5l1.5-1.5"/>)"},
        {"clock", R"(<circle cx="12" cy="12" r="9"/><path d="M12 7v5l3.2 2"/>)"},
        {"chat_unread", R"(<path d="M13 4.3A8.5 8.5 0 1 0 8.3 18.7L4 20l1.4-4.2)"
                        R"(M20.5 11a8.5 8.5 0 0 1-1.2 4.4"/><circle cx="18.5" cy="5.5" r="2.5"/>)"
                        R"(<path d="M8.5 10.5h5M8.5 13.5h4"/>)"},
        {"upload", R"(<path d="M12 15.5V4.5M7 9l5-5 5 5M4.5 20h15"/>)"},
        {"attach", R"(<path d="M20 11.5l-7.8 7.8a5 5 0 0 1-7.1-7.1l8.5-8.5a3.3 3.3 0 0 1 4.7 4.7)"
                   R"(l-8.5 8.5a1.7 1.7 0 0 1-2.4-2.4l7.8-7.8"/>)"},
        {"send", R"(<path d="M21 3L10.5 13.5M21 3l-6.5 18-4-7.5-7.5-4z"/>)"},
        {"task_done", R"(<rect x="4" y="3.5" width="16" height="17" rx="2"/>)"
                      R"(<path d="M8 12.2l2.8 2.8L16.5 9.2"/>)"},
        {"pdf",
         R"(<path d="M6 3h8l5 5v13H6z"/><path d="M14 3v5h5"/>)"
         R"(<path d="M8.5 17.5v-5h1.6a1.4 1.4 0 0 1 0 2.8H8.5M13 12.5v5h1a2.5 2.5 0 0 0 0-5z)"
         R"(" stroke-width="1.4"/>)"},
    };
    // Returned by reference to the const static, so lookups and iteration copy nothing.
    return s;
}

// Other names the screens use for icons of this set.
const QString &canonical(const QString &name)
{
    // Built once; every target here is itself a key of shapes. Aliasing is a single step: a target
    // is looked up in shapes directly, never in this table again.
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("accessory"), QStringLiteral("headphones")},
        {QStringLiteral("plus"), QStringLiteral("add")},
        {QStringLiteral("trash"), QStringLiteral("delete")},
        {QStringLiteral("pin"), QStringLiteral("map")},
        {QStringLiteral("location"), QStringLiteral("map")},
        {QStringLiteral("chevron"), QStringLiteral("chevron_right")},
        {QStringLiteral("scan"), QStringLiteral("barcode")},
        {QStringLiteral("scanner"), QStringLiteral("barcode")},
        {QStringLiteral("arrow_back"), QStringLiteral("back")},
        {QStringLiteral("store"), QStringLiteral("storefront")},
    };
    // The match is exact and case-sensitive: "Plus" is not an alias.
    const auto it = aliases.constFind(name);
    // The result refers either into the static table or to the caller's own argument, so it is
    // only valid while that argument lives; for example "plus" yields "add", while "cart" comes
    // back as the same string that was passed in.
    return it == aliases.cend() ? name : *it;
}

// Returns an empty array for a name with no shape, which rendererFor takes as nothing to draw.
QByteArray svgFor(const QString &name, const QColor &color)
{
    const auto &map = shapes();
    // The lookup uses the aliased name, so "trash" finds the "delete" shape.
    auto it = map.find(canonical(name));
    if (it == map.end())
        return {};
    QString body = QString::fromUtf8(it->second);
    // Only the first character is checked: a fragment starting "F<" paints every part with the
    // fill, any other is stroked.
    bool filled = body.startsWith(u'F');
    if (filled)
        body.remove(0, 1);
    // HexRgb leaves the alpha out of the colour; the alpha goes into the group's opacity instead,
    // so a colour at half alpha gives an opaque paint colour inside a group with opacity 0.5.
    const QString c = color.name(QColor::HexRgb);
    // Parts marked fill="white" are left unfilled rather than painted white, so they take no
    // colour of their own and whatever lies behind the icon shows through them.
    body.replace(QStringLiteral("fill=\"white\""), QStringLiteral("fill=\"none\""));
    // The paint sits on a wrapping group, and SVG children inherit it unless they set their own,
    // which is how a part with its own fill="none", stroke or stroke-width still overrides it
    // inside a filled or stroked icon.
    const QString paint = filled
                              ? QStringLiteral("fill=\"%1\" stroke=\"none\"").arg(c)
                              : QStringLiteral("fill=\"none\" stroke=\"%1\" stroke-width=\"2\" "
                                               "stroke-linecap=\"round\" stroke-linejoin=\"round\"")
                                    .arg(c);
    // viewBox and size are both 24, so fragment coordinates map one to one onto the grid that
    // render later scales to the target rectangle. The body is substituted last, so any percent
    // sign in a fragment can never be taken as a later placeholder.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" "
                          "width=\"24\" height=\"24\"><g %1 opacity=\"%2\">%3</g></svg>")
        .arg(paint)
        .arg(color.alphaF())
        .arg(body)
        .toUtf8();
}

// Returns the cached renderer for a name and colour, building one on a miss; null means the name
// has no shape.
QSvgRenderer *rendererFor(const QString &name, const QColor &color)
{
    // Renderers belong to the application object, so they go with it.
    static QHash<QString, QPointer<QSvgRenderer>> cache;
    // The key uses the ARGB name, so one icon at two alphas, such as its enabled form and its
    // disabled form at 0.4 times the alpha, gets two separate renderers.
    const QString key = name + u'|' + color.name(QColor::HexArgb);
    // value returns a null QPointer both for a missing key and for a renderer that has been
    // deleted, so either case falls through and a fresh renderer is built.
    if (QSvgRenderer *r = cache.value(key))
        return r;
    const QByteArray svg = svgFor(name, color);
    // A name with no shape is never cached, so each call for it repeats the lookup and returns
    // null again.
    if (svg.isEmpty())
        return nullptr;
    // The check runs only on a miss and before the insert, so the cache can hold 401 entries. The
    // next miss then deletes every renderer and starts over rather than dropping one entry. A
    // pointer returned earlier no longer refers to a live renderer after this, which is why the
    // callers here use the result only inside the call that got it.
    if (cache.size() > 400) {
        // as_const keeps the hash from detaching while it is walked. data() gives the raw pointer,
        // which is null for a renderer already gone, and deleting null does nothing.
        for (const auto &old : std::as_const(cache))
            delete old.data();
        cache.clear();
    }
    auto *r = new QSvgRenderer(svg, QCoreApplication::instance());
    // The raw pointer converts to a QPointer, which turns null if the application object deletes
    // the renderer first.
    cache.insert(key, r);
    return r;
}

// A QIconEngine that holds only a name and a colour and draws the vector shape afresh at each
// requested rectangle, rather than scaling a stored bitmap.
class Engine final : public QIconEngine {
public:
    Engine(QString name, QColor color) : m_name(std::move(name)), m_color(color) {}
    // The icon's state is ignored; only the mode changes how it looks.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor c = m_color;
        // Disabled multiplies the alpha by 0.4, so an opaque colour draws at 0.4 and one at 0.5
        // draws at 0.2. Active and Selected draw exactly like Normal.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.4f);
        // The adjusted colour goes through the shared renderer cache, so the disabled look has a
        // cache entry of its own.
        icons::paint(*painter, m_name, rect, c);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // The pixmap starts transparent so only the shape's own strokes or fills show.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // The pixmap goes through paint with the same mode and state, so it matches direct
        // painting. No device pixel ratio is set on it here.
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    // The copy holds the same name and colour, and since the engine keeps nothing else, every copy
    // draws the same.
    QIconEngine *clone() const override { return new Engine(m_name, m_color); }

private:
    QString m_name;
    QColor m_color;
};

} // namespace

// Draws the named icon into rect. For a name with no shape it draws nothing and leaves the painter
// as it was.
void paint(QPainter &p, const QString &name, const QRectF &rect, const QColor &color)
{
    if (QSvgRenderer *r = rendererFor(name, color)) {
        // save and restore keep the antialiasing hint from staying on in the caller's painter
        // after the icon is drawn.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        r->render(&p, rect);
        p.restore();
    }
}

QPixmap pixmap(const QString &name, int size, const QColor &color, qreal dpr)
{
    // The pixmap is sized in device pixels: 24 at ratio 1.5 gives 36 x 36, and a size of 0 or less
    // still gives 1 x 1.
    const int px = qMax(1, qRound(size * dpr));
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        paint(p, name, QRectF(0, 0, px, px), color);
    }
    // With the ratio set, a 36-pixel pixmap at ratio 1.5 lays out as 24 logical pixels.
    pm.setDevicePixelRatio(dpr);
    return pm;
}

// The name is not checked here: an unknown name gives an icon whose engine draws nothing, and has
// can test the name beforehand.
QIcon icon(const QString &name, const QColor &color)
{
    // QIcon takes ownership of the engine.
    return QIcon(new Engine(name, color));
}

bool has(const QString &name)
{
    // The test runs after aliasing, so "plus" and "trash" count as present.
    return shapes().count(canonical(name)) > 0;
}

QString paymentIcon(const QString &mode)
{
    // Every value names a key of shapes, so each payment mode maps to an icon that draws.
    static const QHash<QString, QString> byMode = {
        {QStringLiteral("cash"), QStringLiteral("cash")},
        {QStringLiteral("upi"), QStringLiteral("upi")},
        {QStringLiteral("card"), QStringLiteral("card")},
        {QStringLiteral("bank"), QStringLiteral("bank")},
        {QStringLiteral("finance"), QStringLiteral("finance")},
        {QStringLiteral("other"), QStringLiteral("more")}};
    // Keys are exact and case-sensitive. Any other mode, empty included, falls back to "cash", and
    // "other" maps to "more".
    return byMode.value(mode, QStringLiteral("cash"));
}

// Lists the table's keys in std::map order, which is QString's ordering, with one entry per
// distinct key. Alias names are not included.
QStringList names()
{
    QStringList out;
    for (const auto &[name, _] : shapes())
        out << name;
    return out;
}

} // namespace icons
