/*
 * Builds the application's look from named colour roles, text styles and surfaces. namedRules()
 * emits one stylesheet rule per listed role, style and surface, each keyed on a dynamic property
 * (textStyle, ink, pill, tinted, fill, shade, surface). The setters text(), tone(), surface(),
 * mark() and pill() set those properties on a widget and repolish it so the matching rules take
 * effect. A colour outside the role lists goes into a sheet of the widget's own instead, flagged
 * by toneSheet so that a later listed colour can remove it. sheet() replaces @role tokens in
 * hand-written CSS, and apply() installs the fonts, the palette and the finished sheet on the
 * application.
 */
#include "ui/theme.h"
#include "ui/theme_rules.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace theme {

namespace {

// Role name to colour, the one source for role() and sheet(), and, inverted, for the names written
// into the property rules.
const QHash<QString, QRgb> &roles()
{
    static const QHash<QString, QRgb> r = {
        {"brand", brand},
        {"brandHover", brandHover},
        {"lightBlue", lightBlue},
        {"navy", navy},
        {"navyHover", navyHover},
        {"gold", gold},
        {"amber", amber},
        {"ink", ink},
        {"inkStrong", inkStrong},
        {"muted", muted},
        {"faint", faint},
        {"onNavyMuted", onNavyMuted},
        {"page", page},
        {"pageWide", pageWide},
        {"panel", panel},
        {"border", border},
        {"borderWide", borderWide},
        {"borderFaint", borderFaint},
        {"borderStrong", borderStrong},
        {"tint", tint},
        {"tintStrong", tintStrong},
        {"tile", tile},
        {"rowHover", rowHover},
        {"disabled", disabled},
        {"disabledSoft", disabledSoft},
        {"focus", focus},
        {"green", green},
        {"greenLight", greenLight},
        {"red", red},
        {"redDark", redDark},
        {"redTint", redTint},
        {"redLine", redLine},
        {"redOnNavy", redOnNavy},
        {"orange", orange},
        {"collect", collect},
        {"collectHover", collectHover},
        {"violet", violet},
        {"whatsApp", whatsApp},
        {"stockLow", stockLow},
        {"rankGold", rankGold},
        {"rankSilver", rankSilver},
        {"rankBronze", rankBronze},
        {"healthEmpty", healthEmpty},
        {"white", white},
        {"scanDark", scanDark},
        {"scanHint", scanHint},
        {"scanRefusal", scanRefusal},
        {"night", night},
        {"nightGold", nightGold},
        {"slate", slate},
        {"slateMuted", slateMuted},
        {"heading", heading},
        {"navyLight", navyLight},
        {"teal", teal},
        {"blueAction", blueAction},
        {"purple", purple},
        {"orangeAccent", orangeAccent},
        {"greenDark", greenDark},
        {"greenTint", greenTint},
        {"greenLine", greenLine},
        {"greenSoft", greenSoft},
        {"orangeSoft", orangeSoft},
        {"glowBlue", glowBlue},
        {"glowViolet", glowViolet},
        {"heroTint", heroTint},
        {"splashMuted", splashMuted},
        {"disabledMuted", disabledMuted},
        {"disabledLine", disabledLine},
        {"onNavyFaint", onNavyFaint},
        {"dividerSoft", dividerSoft},
        {"brandTint", brandTint},
        {"brandWash", brandWash},
        {"hoverWash", hoverWash},
        {"cyan", cyan},
        {"pink", pink},
        {"tableHead", tableHead},
        {"headerFill", headerFill},
        {"faintSlate", faintSlate},
        {"cellInk", cellInk},
        {"rowCurrent", rowCurrent},
        {"whiteSoft", whiteSoft},
        {"whiteStrong", whiteStrong},
        {"whiteWash", whiteWash},
        {"whiteGlass", whiteGlass},
        {"scrim", scrim},
        {"figureNavy", figureNavy},
        {"slateDeep", slateDeep},
        {"cardHover", cardHover},
        {"cardHoverSoft", cardHoverSoft},
        {"rangeTint", rangeTint},
        {"chipHover", chipHover},
        {"pictureEmpty", pictureEmpty},
        {"redSoft", redSoft},
        {"redBright", redBright},
        {"amberSoft", amberSoft},
        {"blueWash", blueWash},
        {"purpleWash", purpleWash},
        {"amberWash", amberWash},
        {"amberDark", amberDark},
        {"cyanWash", cyanWash},
        {"redWash", redWash},
        {"cardLine", cardLine},
        {"statusGreen", statusGreen},
        {"statusOrange", statusOrange},
        {"statusRed", statusRed},
        {"statusGrey", statusGrey},
    };
    return r;
}

// The name of the role with a colour (the first in name order where two roles share one).
const QHash<QRgb, QString> &namesByColour()
{
    // Built once by inverting roles(). QHash iteration order is arbitrary, so each colour keeps
    // the smallest name seen by QString's operator<; when two roles share a value, the
    // alphabetically first name wins whatever order they were inserted in.
    static const QHash<QRgb, QString> n = [] {
        QHash<QRgb, QString> out;
        for (auto it = roles().cbegin(); it != roles().cend(); ++it) {
            const auto known = out.constFind(it.value());
            if (known == out.cend() || it.key() < *known)
                out.insert(it.value(), it.key());
        }
        return out;
    }();
    return n;
}

// The roles the sheet has rules for. Every rule is matched against every widget it could apply
// to whenever one is styled, so only the roles that texts, pills and fills really use get one;
// a colour outside these lists still shows, from a small sheet of the widget's own (tone, pill).
constexpr QRgb inkRoles[] = {
    ink,          inkStrong,  muted,     faint,   slate,     slateMuted,  navy,
    brand,        blueAction, lightBlue, red,     redDark,   redOnNavy,   green,
    greenDark,    greenLight, greenSoft, gold,    amber,     amberDark,   orange,
    orangeAccent, orangeSoft, stockLow,  collect, violet,    purple,      teal,
    cyan,         pink,       whatsApp,  white,   whiteSoft, whiteStrong, onNavyMuted,
    onNavyFaint,  figureNavy, night,     heading, cellInk,   scanHint,    disabledMuted,
};
// Pills and tinted buttons: a text colour with its tint behind.
constexpr QRgb tintRoles[] = {
    brand,     blueAction, lightBlue,    navy,       red,      redDark, green,  greenSoft, amber,
    amberDark, orange,     orangeAccent, orangeSoft, stockLow, collect, violet, purple,    teal,
    cyan,      pink,       whatsApp,     gold,       slate,    muted,   white,
};
// Backgrounds named by the property "fill".
constexpr QRgb fillRoles[] = {
    navy,      brand,     blueAction, lightBlue, teal,       green,      red,   amber,
    amberDark, orange,    collect,    purple,    violet,     cyan,       tile,  tint,
    page,      whiteWash, nightGold,  rankGold,  rankSilver, rankBronze, slate, disabledSoft,
};
// Filled buttons that darken under the pointer ("shade").
constexpr QRgb shadeRoles[] = {navy, brand, teal, lightBlue, tint, green, red};

// A linear search over a short array; it runs once per tone() call.
template <std::size_t N> bool listed(const QRgb (&list)[N], QRgb c)
{
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

// Empty when no role has exactly this QRgb, alpha included.
QString nameOf(QRgb c)
{
    return namesByColour().value(c);
}

// Same RGB with a new alpha. For example, 0.12 gives an alpha() of about 31 out of 255, and
// alphaF() reads back as 0.120 when hex() prints it.
QColor tintOf(QRgb c, double alpha)
{
    QColor t = QColor::fromRgba(c);
    t.setAlphaF(float(alpha));
    return t;
}

struct TextName {
    Text style;
    const char *name;
};

// Pairs each Text value with the name used in the textStyle property and its rule. nameOf(Text)
// and namedRules() both walk this list, so a style missing here gets no rule and is written as
// "body".
constexpr TextName textNames[] = {
    {Text::Micro, "micro"},
    {Text::Fine, "fine"},
    {Text::Tag, "tag"},
    {Text::Caption, "caption"},
    {Text::CaptionStrong, "captionStrong"},
    {Text::Detail, "detail"},
    {Text::DetailStrong, "detailStrong"},
    {Text::Body, "body"},
    {Text::BodyStrong, "bodyStrong"},
    {Text::Lead, "lead"},
    {Text::Item, "item"},
    {Text::Section, "section"},
    {Text::Heading, "heading"},
    {Text::Title, "title"},
    {Text::Headline, "headline"},
    {Text::Figure, "figure"},
    {Text::FigureLarge, "figureLarge"},
    {Text::Display, "display"},
    {Text::Hero, "hero"},
    {Text::Wordmark, "wordmark"},
};

struct SurfaceName {
    Surface surface;
    const char *name;
};

// Pairs each Surface with the name used in the surface property. A surface missing here gets no
// rule, and nameOf() writes it as "card".
constexpr SurfaceName surfaceNames[] = {
    {Surface::Card, "card"},   {Surface::Plain, "plain"},   {Surface::Round, "round"},
    {Surface::Panel, "panel"}, {Surface::Sunken, "sunken"}, {Surface::Banner, "banner"},
    {Surface::Tile, "tile"},   {Surface::Bar, "bar"},       {Surface::Divider, "divider"},
    {Surface::Rule, "rule"},
};

const char *nameOf(Text t)
{
    for (const auto &n : textNames)
        if (n.style == t)
            return n.name;
    // Fallback for a value absent from textNames, so the property always names a style that has a
    // rule.
    return "body";
}

const char *nameOf(Surface s)
{
    for (const auto &n : surfaceNames)
        if (n.surface == s)
            return n.name;
    return "card";
}

// A dynamic property changed after the widget was polished takes effect only when the style
// polishes it again; before that, polishing now gives measurements taken right after creation
// (font metrics, size hints) the style's font.
int g_polishLater = 0; // PolishLater guards alive (the window's thread only)

void repolish(QWidget *w)
{
    // Already polished: the style matches selectors only while polishing, so a changed property
    // shows only after an unpolish and polish.
    if (w->testAttribute(Qt::WA_WState_Polished)) {
        w->style()->unpolish(w);
        w->style()->polish(w);
        // Frames (labels among them) take the sheet's border and padding into their margins and
        // size hints only on a style change; polishing alone leaves a label its old size.
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &changed);
        w->updateGeometry();
        w->update();
    } else if (g_polishLater == 0) {
        w->ensurePolished();
    }
}

} // namespace

namespace detail {

// The rules that give the named styles, colours and surfaces their looks; they come after the
// program's other rules so that a widget's named style wins over the look of its kind.
QString namedRules()
{
    // Rules are appended in a fixed order: text styles, spacing, mono, ink, pills and tints,
    // fills, shades, surfaces. With equal selector specificity the later rule wins, so a widget
    // carrying both fill and surface takes the surface's background.
    QString css;
    for (const auto &n : textNames) {
        const TextLook l = look(n.style);
        css += QStringLiteral("QWidget[textStyle=\"%1\"] { font-size: %2px; font-weight: %3; }\n")
                   .arg(QLatin1String(n.name))
                   .arg(l.px)
                   .arg(l.weight);
    }
    css += QStringLiteral("QWidget[spaced=\"true\"] { letter-spacing: 1px; }\n");
    // The family is whatever the system reports as its fixed-pitch font (monoFamily), read once
    // per process.
    css += QStringLiteral("QWidget[mono=\"true\"] { font-family: \"%1\"; }\n").arg(monoFamily());
    // One rule per ink role; for example, ink "red" gets color hex(red). Colours outside inkRoles
    // have no rule here, and tone() gives them a sheet of their own.
    for (const QRgb c : inkRoles)
        css += QStringLiteral("QWidget[ink=\"%1\"] { color: %2; }\n").arg(nameOf(c), hex(c));
    // Pills and tinted round buttons lie on their tone at 12 % (20 % under the pointer).
    css += QStringLiteral("QLabel[pill=\"true\"] { border-radius: 8px; padding: 2px 8px; }\n");
    // The pill background is the tone at 12 % alpha; a tinted button uses 12 %, rising to 20 %
    // under the pointer, and a tinted tool button also at 20 % when it has focus. Because these
    // colours are not opaque, hex() writes them as rgba(r,g,b,0.120) and rgba(r,g,b,0.200).
    for (const QRgb c : tintRoles)
        css +=
            QStringLiteral("QLabel[pill=\"true\"][ink=\"%1\"] { background: %2; }\n"
                           "QAbstractButton[tinted=\"true\"][ink=\"%1\"] { background: %2; }\n"
                           "QAbstractButton[tinted=\"true\"][ink=\"%1\"]:hover,"
                           " QToolButton[tinted=\"true\"][ink=\"%1\"]:focus { background: %3; }\n")
                .arg(nameOf(c), hex(tintOf(c, 0.12).rgba()), hex(tintOf(c, 0.2).rgba()));
    for (const QRgb c : fillRoles)
        css += QStringLiteral("QWidget[fill=\"%1\"] { background: %2; }\n").arg(nameOf(c), hex(c));
    // darker(112) divides the HSV value by 1.12, so a channel value of 224 drops to 200 under the
    // pointer.
    for (const QRgb c : shadeRoles)
        css +=
            QStringLiteral("QPushButton[shade=\"true\"][fill=\"%1\"]:hover { background: %2; }\n")
                .arg(nameOf(c), hex(QColor::fromRgba(c).darker(112).rgba()));
    for (const auto &n : surfaceNames) {
        const SurfaceLook l = look(n.surface);
        // A border colour of 0 means no border. Otherwise all four sides get a 1 px line, or only
        // the top when topLineOnly is set (Bar); "border: none" comes first so the other sides
        // stay bare.
        QString border = QStringLiteral("border: none;");
        if (l.border != 0)
            border =
                QStringLiteral("border: none; %1: 1px solid %2;")
                    .arg(l.topLineOnly ? QStringLiteral("border-top") : QStringLiteral("border"),
                         hex(l.border));
        css +=
            QStringLiteral("QWidget[surface=\"%1\"] { background: %2; %3 border-radius: %4px; }\n")
                .arg(QLatin1String(n.name), hex(l.fill), border)
                .arg(l.radius);
    }
    return css;
}

} // namespace detail

// An opaque colour becomes upper-case #RRGGBB. Any other alpha is written as rgba() with three
// decimals, because the six-digit form carries no alpha.
QString hex(QRgb role)
{
    const QColor c = QColor::fromRgba(role);
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb).toUpper();
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(QString::number(c.alphaF(), 'f', 3));
}

// Pixel size and CSS-style weight for each style. The return after the switch is reached only for
// a value outside the enum, and it matches Body.
TextLook look(Text t)
{
    switch (t) {
    case Text::Micro:
        return {10, 800};
    case Text::Fine:
        return {11, 500};
    case Text::Tag:
        return {11, 800};
    case Text::Caption:
        return {12, 500};
    case Text::CaptionStrong:
        return {12, 700};
    case Text::Detail:
        return {13, 500};
    case Text::DetailStrong:
        return {13, 700};
    case Text::Body:
        return {14, 500};
    case Text::BodyStrong:
        return {14, 700};
    case Text::Lead:
        return {15, 500};
    case Text::Item:
        return {15, 800};
    case Text::Section:
        return {16, 800};
    case Text::Heading:
        return {17, 800};
    case Text::Title:
        return {18, 800};
    case Text::Headline:
        return {20, 800};
    case Text::Figure:
        return {22, 900};
    case Text::FigureLarge:
        return {28, 900};
    case Text::Display:
        return {36, 800};
    case Text::Hero:
        return {40, 800};
    case Text::Wordmark:
        return {44, 900};
    }
    return {14, 500};
}

QFont font(Text t)
{
    const TextLook l = look(t);
    // The family is always Noto Sans. The bundled files are registered by loadFonts(), which
    // apply() calls; until then the font database substitutes another family.
    QFont f(QStringLiteral("Noto Sans"));
    f.setPixelSize(l.px);
    f.setWeight(QFont::Weight(l.weight));
    return f;
}

// Guards nest: each live guard raises the counter, and repolish() skips early polishing until the
// last one is destroyed.
PolishLater::PolishLater()
{
    ++g_polishLater;
}

PolishLater::~PolishLater()
{
    --g_polishLater;
}

void text(QWidget *w, Text t, const QColor &colour)
{
    if (!w)
        return;
    // The style name is set first, so that tone() or repolish() applies style and colour in a
    // single polish.
    w->setProperty("textStyle", QByteArray(nameOf(t)));
    if (colour.isValid())
        tone(w, colour);
    else
        repolish(w);
}

void tone(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    const QRgb c = colour.rgba();
    const bool pill = w->property("pill").toBool();
    const bool tinted = w->property("tinted").toBool();
    // A pill or tinted widget needs its colour in tintRoles, since only those have background
    // rules; any other widget needs inkRoles. For example, a pill toned night (in inkRoles but not
    // tintRoles) falls through to a sheet of its own.
    if (pill || tinted ? listed(tintRoles, c) : listed(inkRoles, c)) {
        w->setProperty("ink", nameOf(c).toLatin1());
        // An earlier unlisted colour left a widget sheet that would override the property rules.
        // It is cleared only when toneSheet marks it as set here, so a sheet set elsewhere stays.
        if (w->property("toneSheet").toBool()) {
            w->setProperty("toneSheet", QVariant());
            w->setStyleSheet(QString());
        }
        repolish(w);
        return;
    }
    // A colour the sheet has no rule for (worked out from data, or rarely used) is kept in a
    // sheet of the widget's own, with the tint of a pill or a tinted button.
    w->setProperty("ink", QVariant());
    w->setProperty("toneSheet", true);
    // A plain widget gets only the text colour, and a pill also gets the 12 % tint behind it.
    QString css = QStringLiteral("color: %1;").arg(hex(c));
    if (pill)
        css += QStringLiteral(" background: %1;").arg(hex(tintOf(c, 0.12).rgba()));
    if (tinted)
        css = QStringLiteral("QAbstractButton { background: %1; } QAbstractButton:hover { "
                             "background: %2; }")
                  .arg(hex(tintOf(c, 0.12).rgba()), hex(tintOf(c, 0.2).rgba()));
    w->setStyleSheet(css);
}

// Fill, border colour and corner radius for each surface, with a border of 0 meaning none. Only
// Bar sets the fourth field, which draws its line along the top alone.
SurfaceLook look(Surface s)
{
    switch (s) {
    case Surface::Card:
        return {white, border, 8};
    case Surface::Plain:
        return {white, border, radius};
    case Surface::Round:
        return {white, border, 10};
    case Surface::Panel:
        return {white, borderWide, 10};
    case Surface::Sunken:
        return {page, 0, 8};
    case Surface::Banner:
        return {navy, 0, 10};
    case Surface::Tile:
        return {tile, 0, radius};
    case Surface::Bar:
        return {white, border, 0, true};
    case Surface::Divider:
        return {dividerSoft, 0, 0};
    case Surface::Rule:
        return {border, 0, 0};
    }
    return {white, border, 8};
}

void surface(QWidget *w, Surface s)
{
    if (!w)
        return;
    w->setProperty("surface", QByteArray(nameOf(s)));
    // Without WA_StyledBackground a plain QWidget does not paint the background its sheet gives
    // it, so the surface's fill would not show.
    w->setAttribute(Qt::WA_StyledBackground, true);
    repolish(w);
}

void mark(QWidget *w, const char *property, const QVariant &value)
{
    // Returns early when the value is unchanged, because repolishing an already polished widget
    // sends a style change and relays it out.
    if (!w || w->property(property) == value)
        return;
    w->setProperty(property, value);
    repolish(w);
}

void pill(QWidget *w, const QColor &tone)
{
    if (!w)
        return;
    // pill is set before text(), so that tone() checks the colour against tintRoles rather than
    // inkRoles.
    w->setProperty("pill", true);
    text(w, Text::CaptionStrong, tone);
}

QString roleName(const QColor &colour)
{
    // An exact RGBA match: the same colour with another alpha has no name and gives an empty
    // string.
    return namesByColour().value(colour.rgba());
}

QColor role(const QString &name)
{
    const auto it = roles().constFind(name);
    // An unknown name gives an invalid QColor, which text() and tone() callers can test with
    // isValid().
    return it != roles().cend() ? QColor::fromRgba(*it) : QColor();
}

// Copies the text between tokens and replaces each @name with hex() of its role; an unknown name
// stays as written. Names are letters only, so "@brand2" becomes hex(brand) followed by "2".
QString sheet(const QString &css)
{
    static const QRegularExpression token(QStringLiteral("@([A-Za-z]+)"));
    QString out;
    out.reserve(css.size());
    qsizetype at = 0;
    for (auto it = token.globalMatch(css); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(css).mid(at, m.capturedStart() - at);
        const auto role = roles().constFind(m.captured(1));
        out += role != roles().cend() ? hex(*role) : m.captured(0);
        at = m.capturedEnd();
    }
    out += QStringView(css).mid(at);
    return out;
}

QString monoFamily()
{
    // Read once on first call; later changes to the system font are not seen.
    static const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return family;
}

void loadFonts()
{
    // Registers the bundled files once per process. The results of addApplicationFont are not
    // checked, so a missing file only means Noto Sans falls back to a substitute.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/NotoSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/NotoSans-Bold.ttf"));
}

void apply(QApplication &app, const Theme &t)
{
    loadFonts();
    // The 14 px base size is Body's size in look(Text), so text without a textStyle matches body
    // text.
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    app.setFont(font);
    // Window and text colours come from the Theme; base, button, highlight and placeholder colours
    // are fixed roles. The palette covers whatever the sheet leaves unstyled.
    QPalette pal = app.palette();
    pal.setColor(QPalette::Window, t.pageBackground);
    pal.setColor(QPalette::WindowText, t.bodyText);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, t.bodyText);
    pal.setColor(QPalette::Button, Qt::white);
    pal.setColor(QPalette::ButtonText, QColor(brand));
    pal.setColor(QPalette::Highlight, QColor(lightBlue));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor(muted));
    app.setPalette(pal);
    app.setStyleSheet(t.styleSheet);
}

} // namespace theme
