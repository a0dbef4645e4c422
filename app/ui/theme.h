#pragma once
// The application's look: palette, fonts and one style sheet. Every colour of the program is a
// role here; screens name roles (theme::navy, or "@navy" in a style sheet through
// theme::sheet), never colour values.

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

class QApplication;
class QWidget;

namespace theme {

// Brand and text.
inline constexpr QRgb brand = 0xFF1749D6;      // buttons, icons of cards, totals
inline constexpr QRgb brandHover = 0xFF1240C0; // a filled brand button under the pointer
inline constexpr QRgb lightBlue = 0xFF3D7BFF;  // selection
inline constexpr QRgb navy = 0xFF0A1A44;       // bars, banners, the main action
inline constexpr QRgb navyHover = 0xFF14275E;
inline constexpr QRgb gold = 0xFFC9A04A;
inline constexpr QRgb amber = 0xFFF5A623;
inline constexpr QRgb ink = 0xFF15203B;         // text
inline constexpr QRgb inkStrong = 0xFF0F172A;   // titles of the desktop look
inline constexpr QRgb muted = 0xFF6B7489;       // secondary text, field icons
inline constexpr QRgb faint = 0xFFA0A8B8;       // disabled text, separators
inline constexpr QRgb onNavyMuted = 0xFFC9D3EA; // secondary text on navy

// Surfaces and lines.
inline constexpr QRgb page = 0xFFF4F6FC;
inline constexpr QRgb pageWide = 0xFFF4F7FB; // the page of the desktop layout
inline constexpr QRgb panel = 0xFFF8FAFD;    // side panels of the desktop layout
inline constexpr QRgb border = 0xFFD6DCE6;
inline constexpr QRgb borderWide = 0xFFE2E8F0; // wide cards, desktop tables
inline constexpr QRgb borderFaint = 0xFFE3E8F4;
inline constexpr QRgb borderStrong = 0xFFC9D3E3; // dashed and search frames
inline constexpr QRgb tint = 0xFFEEF2FB;         // quiet hover fill
inline constexpr QRgb tintStrong = 0xFFE3EAFB;   // quiet focus fill
inline constexpr QRgb tile = 0xFFEAF0FE;         // icon tiles of cards
inline constexpr QRgb rowHover = 0xFFF5F9FF;     // a list row under the pointer
inline constexpr QRgb zebra = 0xFFF8FAFF;        // every other row of report tables
inline constexpr QRgb disabled = 0xFF9E9E9E;     // a main action that cannot act
inline constexpr QRgb disabledSoft = 0xFFB8C0CF;

// The focus ring of every focusable control.
inline constexpr QRgb focus = 0xFF3D7BFF;

// Meaning.
inline constexpr QRgb green = 0xFF16A34A;
inline constexpr QRgb greenLight = 0xFF86EFAC;
inline constexpr QRgb red = 0xFFDC2626;
inline constexpr QRgb redDark = 0xFFB91C1C;
inline constexpr QRgb redTint = 0xFFFEF2F2;
inline constexpr QRgb redLine = 0xFFFECACA;
inline constexpr QRgb redOnNavy = 0xFFFCA5A5;
inline constexpr QRgb orange = 0xFFEA580C;
inline constexpr QRgb collect = 0xFFF08A00; // money still to collect
inline constexpr QRgb collectHover = 0xFFD97C00;
inline constexpr QRgb violet = 0xFF8E2DE2;
inline constexpr QRgb whatsApp = 0xFF25D366;
// Stock levels and the ranks of the stock summary.
inline constexpr QRgb stockLow = 0xFFF08A00; // low stock, restock alerts
inline constexpr QRgb rankGold = 0xFFF5B301;
inline constexpr QRgb rankSilver = 0xFF9AA3B8;
inline constexpr QRgb rankBronze = 0xFFCD7F32;
inline constexpr QRgb healthEmpty = 0xFFEFF2FA; // a health bar with nothing to show

// Looks of single screens (the sign-in art, the scanner, the desktop sign-in frame, the
// invoice's banners), named here so that every colour stays in one place.
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb scanDark = 0xFF05070D;
inline constexpr QRgb scanHint = 0xFFB8C0D0;
inline constexpr QRgb scanRefusal = 0xFFD32F2F;
inline constexpr QRgb night = 0xFF0B1736; // the desktop sign-in frame
inline constexpr QRgb nightGold = 0xFFE8B931;
inline constexpr QRgb slate = 0xFF475569;
inline constexpr QRgb slateMuted = 0xFF64748B;
inline constexpr QRgb heading = 0xFF0B1F4D;   // headings of information pages
inline constexpr QRgb navyLight = 0xFF17306E; // the far end of navy gradients
inline constexpr QRgb teal = 0xFF0F8FB8;
inline constexpr QRgb blueAction = 0xFF2563EB;
inline constexpr QRgb purple = 0xFF7C3AED;
inline constexpr QRgb orangeAccent = 0xFFEA7A0C;
inline constexpr QRgb greenDark = 0xFF166534;
inline constexpr QRgb greenTint = 0xFFDCFCE7;
inline constexpr QRgb greenLine = 0xFFBBF7D0;
inline constexpr QRgb greenSoft = 0xFF34D399;
inline constexpr QRgb orangeSoft = 0xFFFB923C;
inline constexpr QRgb glowBlue = 0xFF8FB3FF;
inline constexpr QRgb glowViolet = 0xFFB98CFF;
inline constexpr QRgb heroTint = 0xFFDDE7FF;
inline constexpr QRgb splashMuted = 0xFF7A8396;
inline constexpr QRgb disabledMuted = 0xFF9AA3B5;
inline constexpr QRgb disabledLine = 0xFFC6CCD8;
inline constexpr QRgb onNavyFaint = 0xFFC7D0E6;
inline constexpr QRgb dividerSoft = 0xFFE4E8F0;
inline constexpr QRgb brandTint = 0xFFE8EEFC;
inline constexpr QRgb brandWash = 0xFFEEF3FF;
inline constexpr QRgb hoverWash = 0xFFF1F5FF;
// The menus, entries and dashboards of the two shells.
inline constexpr QRgb cyan = 0xFF0891B2;
inline constexpr QRgb pink = 0xFFDB2777;
inline constexpr QRgb tableHead = 0xFFF1F5F9; // the header strip of small desktop tables

inline constexpr int radius = 6;

// Desktop tables (besides borderWide, rowHover, slate, slateMuted and focus).
inline constexpr QRgb headerFill = 0xFFF1F5F9; // a table's header strip
inline constexpr QRgb faintSlate = 0xFF94A3B8; // empty cells, scroll bar handles
inline constexpr QRgb cellInk = 0xFF111827;    // the main line of a cell
inline constexpr QRgb rowCurrent = 0xFFE8F0FE; // the row under the keyboard cursor
inline constexpr QRgb keptShade = 0x1F0F172A;  // the edges of a table scrolled sideways

// Text and fills laid over navy, brand or photo backgrounds.
inline constexpr QRgb whiteSoft = 0xB3FFFFFF;   // secondary text on a dark band
inline constexpr QRgb whiteStrong = 0xCCFFFFFF; // figures' captions on a dark band
inline constexpr QRgb whiteWash = 0x29FFFFFF;   // a chip or tile on a dark band
inline constexpr QRgb whiteGlass = 0x1AFFFFFF;  // a faint ring on a dark band
inline constexpr QRgb scrim = 0x730B1736;       // the window dimmed behind an open sheet
// Cards, pickers and charts.
inline constexpr QRgb figureNavy = 0xFF1E3A8A; // the bold figure of a key-value line
inline constexpr QRgb slateDeep = 0xFF1E293B;  // icons of the desktop app bar
inline constexpr QRgb cardHover = 0xFFF7F9FE;  // a flat card under the pointer
inline constexpr QRgb cardHoverSoft = 0xFFFBFCFF;
inline constexpr QRgb rangeTint = 0xFFDCE6FF;    // days inside a picked period
inline constexpr QRgb chipHover = 0xFFF1F4FB;    // a chip under the pointer
inline constexpr QRgb pictureEmpty = 0xFFEEF1F6; // a picture box with no picture yet
inline constexpr QRgb redSoft = 0xFFF87171;
inline constexpr QRgb redBright = 0xFFEF4444;
inline constexpr QRgb amberSoft = 0xFFFFC14D;
// The avatars of customers and suppliers: a wash and its strong tone.
inline constexpr QRgb blueWash = 0xFFDBEAFE;
inline constexpr QRgb purpleWash = 0xFFEDE9FE;
inline constexpr QRgb amberWash = 0xFFFEF3C7;
inline constexpr QRgb amberDark = 0xFFD97706;
inline constexpr QRgb cyanWash = 0xFFCFFAFE;
inline constexpr QRgb redWash = 0xFFFEE2E2;
inline constexpr QRgb cardLine = 0xFFD9E1EE; // the outline of a party card
// The statuses of sales and tickets (Material tones).
inline constexpr QRgb statusGreen = 0xFF4CAF50;
inline constexpr QRgb statusOrange = 0xFFFF9800;
inline constexpr QRgb statusRed = 0xFFF44336;
inline constexpr QRgb statusGrey = 0xFF607D8B;

// Named text styles. A widget picks one with theme::text; the one style sheet gives it its size
// and weight, and painted widgets take the same font from theme::font. The program ships Noto
// Sans in two faces, so every style is regular or bold; the weights say which.
enum class Text {
    Micro,         // 10 px bold: tags inside table cells and small badges
    Fine,          // 11 px: the last, quietest line of a small row (a date, a state)
    Tag,           // 11 px bold: small upper-case tags and overlines
    Caption,       // 12 px: dates, hints, secondary lines of small cards
    CaptionStrong, // 12 px bold: pills, column captions, small buttons
    Detail,        // 13 px: secondary lines, notes under titles
    DetailStrong,  // 13 px bold: small titles, chips, links
    Body,          // 14 px: running text and values
    BodyStrong,    // 14 px bold: names and amounts in rows
    Lead,          // 15 px: the lead paragraph under a large heading
    Item,          // 15 px bold: titles of cards and list items
    Section,       // 16 px bold: headings of sections and panels
    Heading,       // 17 px bold: the phone app bar's title, titles on banners
    Title,         // 18 px bold: titles of dialogs, sheets and empty pages
    Headline,      // 20 px bold: the desktop app bar's title, names heading a page
    Figure,        // 22 px bold: the figures of summary cards
    FigureLarge,   // 28 px bold: the one big figure of a page
    Display,       // 36 px bold: the hero number of a sign-in or empty page
    Hero,          // 40 px bold: the product name on the phone sign-in header
    Wordmark,      // 44 px black: the product name on the splash
};

struct TextLook {
    int px;
    int weight; // 400 regular ... 900 black (CSS weights, as QFont::Weight)
};

TextLook look(Text t);
// The style's font (Noto Sans at its pixel size and weight), for widgets that paint their text.
QFont font(Text t);
// Gives a widget a named text style and, when valid, a text colour (a role; colours outside the
// roles are kept too). Works on any widget the style sheet styles (labels, buttons, inputs).
void text(QWidget *w, Text t, const QColor &colour = QColor());
// Only the text colour.
void tone(QWidget *w, const QColor &colour);

// Named surfaces: fill, border and corner radius of the program's boxes. QFrames pick one with
// theme::surface (the style sheet draws it); the painted `Surface` of the components takes the
// same look.
enum class Surface {
    Card,    // white, border, radius 8: list cards, form cards, dialogs' boxes
    Plain,   // white, border, the program's radius (6): the plain panels of forms and pages
    Round,   // white, border, radius 10: the large cards of phone pages (invoice, More, reports)
    Panel,   // white, wide border, radius 10: the panels of the desktop layout
    Sunken,  // page fill, no border, radius 8: a quiet block inside a card
    Banner,  // navy, radius 10: figures on the dark band
    Tile,    // icon tile fill, radius 6: the square behind a card's icon
    Bar,     // white with a border line on top: bars at the bottom of a screen
    Divider, // a quiet line between rows (set its height or width to 1)
    Rule,    // a line in the border colour between parts of a card
};

struct SurfaceLook {
    QRgb fill;
    QRgb border; // 0: none
    int radius;
    bool topLineOnly = false; // the border is one line along the top edge
};

SurfaceLook look(Surface s);
void surface(QWidget *w, Surface s);

// A pill: text in a small bold style and the tone, on the tone at 12 %, round ends.
void pill(QWidget *w, const QColor &tone);

// Sets a look property the style sheet reads ("main", "chip", "barButton"...) and restyles the
// widget when it was already styled.
void mark(QWidget *w, const char *property, const QVariant &value = true);

// While one lives, the functions above leave a widget not yet polished as it is: a list that
// builds a row out of sight and then places it has the row polished once, as it is shown,
// instead of as it is built and again when it is placed (most of what a row costs).
class PolishLater {
public:
    PolishLater();
    ~PolishLater();
    PolishLater(const PolishLater &) = delete;
    PolishLater &operator=(const PolishLater &) = delete;
};

// The colour of a role, with its alpha (QColor(QRgb) would drop it).
inline QColor color(QRgb role)
{
    return QColor::fromRgba(role);
}

// A colour role by name ("navy"), for colours chosen from data; invalid when unknown.
QColor role(const QString &name);
// The name of a colour's role ("navy"), for properties that name a role; empty when none.
QString roleName(const QColor &colour);

struct Theme {
    QString styleSheet;
    QColor pageBackground;
    QColor bodyText;
};

// "#RRGGBB" of a role ("rgba(r,g,b,a)" for a role that is not opaque).
QString hex(QRgb role);
// A style sheet with "@role" tokens (@navy, @border, @focus...) replaced by the roles' colours.
QString sheet(const QString &css);

// The application theme.
Theme buildTheme();
// Applies a theme to the whole application (palette, fonts, style sheet).
void apply(QApplication &app, const Theme &t);
// Loads the bundled fonts once.
void loadFonts();
// The system's fixed-pitch family, for IMEIs and codes ("font-family" in a style sheet).
QString monoFamily();

} // namespace theme
