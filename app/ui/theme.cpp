#include "ui/theme.h"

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

template <std::size_t N> bool listed(const QRgb (&list)[N], QRgb c)
{
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

QString nameOf(QRgb c)
{
    return namesByColour().value(c);
}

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

constexpr TextName textNames[] = {
    {Text::Micro, "micro"},
    {Text::Tag, "tag"},
    {Text::Caption, "caption"},
    {Text::CaptionStrong, "captionStrong"},
    {Text::Detail, "detail"},
    {Text::DetailStrong, "detailStrong"},
    {Text::Body, "body"},
    {Text::BodyStrong, "bodyStrong"},
    {Text::Item, "item"},
    {Text::Section, "section"},
    {Text::Heading, "heading"},
    {Text::Title, "title"},
    {Text::Headline, "headline"},
    {Text::Figure, "figure"},
    {Text::FigureLarge, "figureLarge"},
    {Text::Display, "display"},
};

struct SurfaceName {
    Surface surface;
    const char *name;
};

constexpr SurfaceName surfaceNames[] = {
    {Surface::Card, "card"},       {Surface::Panel, "panel"}, {Surface::Sunken, "sunken"},
    {Surface::Banner, "banner"},   {Surface::Tile, "tile"},   {Surface::Bar, "bar"},
    {Surface::Divider, "divider"}, {Surface::Rule, "rule"},
};

const char *nameOf(Text t)
{
    for (const auto &n : textNames)
        if (n.style == t)
            return n.name;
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
void repolish(QWidget *w)
{
    if (w->testAttribute(Qt::WA_WState_Polished)) {
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->updateGeometry();
        w->update();
    } else {
        w->ensurePolished();
    }
}

// The rules that give the named styles, colours and surfaces their looks; they come after the
// program's other rules so that a widget's named style wins over the look of its kind.
QString namedRules()
{
    QString css;
    for (const auto &n : textNames) {
        const TextLook l = look(n.style);
        css += QStringLiteral("QWidget[textStyle=\"%1\"] { font-size: %2px; font-weight: %3; }\n")
                   .arg(QLatin1String(n.name))
                   .arg(l.px)
                   .arg(l.weight);
    }
    css += QStringLiteral("QWidget[spaced=\"true\"] { letter-spacing: 1px; }\n");
    css += QStringLiteral("QWidget[mono=\"true\"] { font-family: \"%1\"; }\n").arg(monoFamily());
    for (const QRgb c : inkRoles)
        css += QStringLiteral("QWidget[ink=\"%1\"] { color: %2; }\n").arg(nameOf(c), hex(c));
    // Pills and tinted round buttons lie on their tone at 12 % (20 % under the pointer).
    css += QStringLiteral("QLabel[pill=\"true\"] { border-radius: 8px; padding: 2px 8px; }\n");
    for (const QRgb c : tintRoles)
        css +=
            QStringLiteral("QLabel[pill=\"true\"][ink=\"%1\"] { background: %2; }\n"
                           "QAbstractButton[tinted=\"true\"][ink=\"%1\"] { background: %2; }\n"
                           "QAbstractButton[tinted=\"true\"][ink=\"%1\"]:hover,"
                           " QToolButton[tinted=\"true\"][ink=\"%1\"]:focus { background: %3; }\n")
                .arg(nameOf(c), hex(tintOf(c, 0.12).rgba()), hex(tintOf(c, 0.2).rgba()));
    for (const QRgb c : fillRoles)
        css += QStringLiteral("QWidget[fill=\"%1\"] { background: %2; }\n").arg(nameOf(c), hex(c));
    for (const QRgb c : shadeRoles)
        css +=
            QStringLiteral("QPushButton[shade=\"true\"][fill=\"%1\"]:hover { background: %2; }\n")
                .arg(nameOf(c), hex(QColor::fromRgba(c).darker(112).rgba()));
    for (const auto &n : surfaceNames) {
        const SurfaceLook l = look(n.surface);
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

} // namespace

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

TextLook look(Text t)
{
    switch (t) {
    case Text::Micro:
        return {10, 800};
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
    }
    return {14, 500};
}

QFont font(Text t)
{
    const TextLook l = look(t);
    QFont f(QStringLiteral("Noto Sans"));
    f.setPixelSize(l.px);
    f.setWeight(QFont::Weight(l.weight));
    return f;
}

void text(QWidget *w, Text t, const QColor &colour)
{
    if (!w)
        return;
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
    if (pill || tinted ? listed(tintRoles, c) : listed(inkRoles, c)) {
        w->setProperty("ink", nameOf(c).toLatin1());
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
    QString css = QStringLiteral("color: %1;").arg(hex(c));
    if (pill)
        css += QStringLiteral(" background: %1;").arg(hex(tintOf(c, 0.12).rgba()));
    if (tinted)
        css = QStringLiteral("QAbstractButton { background: %1; } QAbstractButton:hover { "
                             "background: %2; }")
                  .arg(hex(tintOf(c, 0.12).rgba()), hex(tintOf(c, 0.2).rgba()));
    w->setStyleSheet(css);
}

SurfaceLook look(Surface s)
{
    switch (s) {
    case Surface::Card:
        return {white, border, 8};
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
    w->setAttribute(Qt::WA_StyledBackground, true);
    repolish(w);
}

void mark(QWidget *w, const char *property, const QVariant &value)
{
    if (!w || w->property(property) == value)
        return;
    w->setProperty(property, value);
    repolish(w);
}

void pill(QWidget *w, const QColor &tone)
{
    if (!w)
        return;
    w->setProperty("pill", true);
    text(w, Text::CaptionStrong, tone);
}

QString roleName(const QColor &colour)
{
    return namesByColour().value(colour.rgba());
}

QColor role(const QString &name)
{
    const auto it = roles().constFind(name);
    return it != roles().cend() ? QColor::fromRgba(*it) : QColor();
}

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
    static const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return family;
}

void loadFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/NotoSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/NotoSans-Bold.ttf"));
}

Theme buildTheme()
{
    Theme t;
    t.pageBackground = QColor(page);
    t.bodyText = QColor(ink);
    // One style sheet for the whole program. Widgets pick variants through dynamic properties
    // ("filled", "outlined", "flat", "ghost", "iconButton", "chip", "selected", "card",
    // "appBar", "inputFrame", "main") so that screens never restate the looks defined here.
    // Every focusable control shows the focus ring (@focus) when it has the keyboard.
    t.styleSheet = sheet(QStringLiteral(R"(
QWidget { color: @ink; font-size: 14px; }
QWidget[page="true"] { background: @page; }
QFrame[card="true"] { background: white; border: 1px solid @border; border-radius: 6px; }
QFrame[panel="true"] { background: white; border: 1px solid @borderWide; border-radius: 10px; }
QFrame[divider="true"] { background: @border; max-height: 1px; min-height: 1px; border: none; }
QWidget[appBar="true"] { background: @brand; min-height: 52px; max-height: 52px; }
QWidget[appBar="true"] QLabel { color: white; background: transparent; border: none; }
QLabel[appBarTitle="true"] { font-size: 17px; font-weight: 700; }
QWidget[appBar="true"] QToolButton { color: white; background: transparent; border: none;
    border-radius: 6px; padding: 6px; }
QWidget[appBar="true"] QToolButton:hover { background: rgba(255,255,255,0.14); }
QWidget[appBar="true"] QToolButton:focus { border: 2px solid @focus; }

QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox {
    background: white; border: 1px solid @border; border-radius: 6px; padding: 7px 10px;
    selection-background-color: @lightBlue; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QDateEdit:focus,
QSpinBox:focus, QDoubleSpinBox:focus { border: 2px solid @focus; }
QLineEdit[error="true"], QComboBox[error="true"], QPlainTextEdit[error="true"] {
    border: 1px solid @red; }
QLineEdit[error="true"]:focus, QComboBox[error="true"]:focus,
QPlainTextEdit[error="true"]:focus { border: 2px solid @red; }
QComboBox QAbstractItemView { background: white; border: 1px solid @border;
    selection-background-color: @tint; selection-color: @ink; outline: none; padding: 4px; }
QFrame[inputFrame="true"] { background: white; border: 1px solid @border; border-radius: 6px; }
QFrame[inputFrame="true"][focused="true"] { border: 2px solid @focus; }
QFrame[inputFrame="true"][error="true"] { border: 1px solid @red; }
QFrame[inputFrame="true"][error="true"][focused="true"] { border: 2px solid @red; }
QFrame[inputFrame="true"] QLineEdit { border: none; background: transparent; padding: 0px;
    min-height: 34px; }
QFrame[inputFrame="true"] QPlainTextEdit { border: none; background: transparent;
    padding: 4px 0px; }
QFrame[inputFrame="true"] QLabel { border: none; background: transparent; }
QLabel[fieldLabel="true"] { color: @muted; font-size: 14px; }
QLabel[fieldError="true"] { color: @red; font-size: 12px; }
QLabel[prefix="true"] { color: @muted; font-weight: 600; }
QLabel[muted="true"] { color: @muted; }
QLabel[note="true"] { color: @muted; font-size: 12px; }
QLabel[sectionTitle="true"] { font-size: 15px; font-weight: 800; color: @ink; }
QLabel[countBadge="true"] { background: @brand; color: white; border-radius: 9px;
    padding: 1px 8px; font-size: 12px; font-weight: 700; }
QLabel#dialogTitle { font-size: 18px; font-weight: 700; color: @inkStrong; }

QPushButton { border-radius: 6px; padding: 8px 16px; border: 1px solid @border;
    background: white; color: @brand; font-weight: 600; }
QPushButton:hover { background: @tint; }
QPushButton:focus { border: 2px solid @focus; }
QPushButton:disabled { color: @faint; background: #F1F3F8; }
QPushButton[filled="true"] { background: @brand; color: white; border: none; font-weight: 700; }
QPushButton[filled="true"]:hover { background: @brandHover; }
QPushButton[filled="true"]:focus { border: 2px solid @focus; }
QPushButton[filled="true"]:disabled { background: #9DB2EA; color: @tint; }
QPushButton[main="true"] { background: @navy; color: white; border: none; border-radius: 8px;
    font-size: 15px; font-weight: 800; min-height: 50px; }
QPushButton[main="true"]:hover { background: @navyHover; }
QPushButton[main="true"]:focus { border: 2px solid @focus; }
QPushButton[main="true"]:disabled { background: @disabled; color: white; }
QPushButton[flat="true"] { border: none; background: transparent; }
QPushButton[flat="true"]:hover { background: @tint; }
QPushButton[flat="true"]:focus { border: 2px solid @focus; }
QPushButton[ghost="true"] { border: none; background: transparent; color: @brand;
    font-weight: 700; padding: 4px 8px; }
QPushButton[ghost="true"]:hover { background: @tint; }
QPushButton[ghost="true"]:focus { background: @tintStrong; border: 2px solid @focus; }
QPushButton[iconButton="true"] { border: none; background: transparent; padding: 4px;
    border-radius: 6px; min-width: 0px; }
QPushButton[iconButton="true"]:hover { background: @tint; }
QPushButton[iconButton="true"]:focus { background: @tintStrong; border: 2px solid @focus; }
QPushButton[iconButton="true"]:disabled { background: transparent; }
QPushButton[outlinedBlue="true"] { border: 1px solid @brand; color: @brand; background: white;
    padding: 6px 12px; }
QPushButton[outlinedBlue="true"]:focus { background: @tintStrong; border: 2px solid @focus; }
QPushButton[round="true"] { border: 1px solid @border; border-radius: 17px; background: white;
    color: @navy; font-size: 18px; font-weight: 700; padding: 0; }
QPushButton[round="true"]:hover { background: @tint; }
QPushButton[round="true"]:focus { border: 2px solid @focus; }
QPushButton[round="true"]:disabled { color: #C3C9D5; background: @page; border-color: #E4E8F0; }
QToolButton[chipArrow="true"] { background: white; border: 1px solid @borderStrong;
    border-radius: 13px; padding: 0; }
QToolButton[chipArrow="true"]:hover { background: @tint; }
QPushButton[fab="true"] { background: @navy; color: white; border: none; }
QPushButton[fab="true"]:focus { border: 2px solid @focus; }
QPushButton[chip="true"] { background: white; color: @ink; border: 1px solid @border;
    border-radius: 6px; padding: 5px 12px; font-size: 13px; font-weight: 600; }
QPushButton[chip="true"]:checked, QPushButton[chip="true"][selected="true"] {
    background: @navy; color: white; border-color: @navy; }
QPushButton[chip="true"]:focus, QPushButton[chip="true"][ring="true"] {
    border: 2px solid @focus; }
QToolButton:focus { border: 2px solid @focus; border-radius: 6px; }
QToolButton[barButton="dark"] { background: transparent; border: none; border-radius: 8px; }
QToolButton[barButton="dark"]:hover { background: rgba(255,255,255,0.14); }
QToolButton[barButton="dark"]:focus { border: 1.5px solid @gold; }
QToolButton[boxed="true"] { background: white; border: 1px solid @borderWide; border-radius: 6px; }
QToolButton[boxed="true"]:hover { background: @tint; }
QToolButton[boxed="true"]:focus { border: 1.5px solid @blueAction; }
QLabel[boxed="true"] { background: white; border: 1px solid @borderWide; border-radius: 6px;
    padding: 5px 10px; }
QLabel[alertBadge="true"] { background: @red; color: white; border-radius: 8px; padding: 0 4px; }
QPushButton[link="true"] { color: @blueAction; padding: 3px 6px; border: none;
    background: transparent; }
QPushButton[link="true"]:hover { background: @brandWash; }
QPushButton[link="true"]:focus { border: 1.5px solid @blueAction; }
QComboBox[drop="compact"] { padding: 3px 8px; }
QPushButton[chip="true"][tight="true"] { padding: 5px 9px; }
QPushButton[action="navy"], QPushButton[action="collect"], QPushButton[action="green"] {
    background: @navy; color: white; border: none; border-radius: 8px; }
QPushButton[action="navy"]:hover { background: @navyHover; }
QPushButton[action="collect"] { background: @collect; }
QPushButton[action="collect"]:hover { background: @collectHover; }
QPushButton[action="green"] { background: @green; }
QPushButton[action="navy"]:focus, QPushButton[action="collect"]:focus,
QPushButton[action="green"]:focus { border: 2px solid @focus; }
QPushButton[action="create"] { background: @navy; color: white; border: none;
    border-radius: 10px; padding: 0px 26px; min-height: 50px; }
QPushButton[action="create"]:focus { border: 2px solid @focus; }
QPushButton[action="create"][empty="true"] { background: @disabledMuted; }
QPushButton[action="dangerOutline"] { background: white; color: @red; border: 1.4px solid @red;
    border-radius: 8px; }
QPushButton[action="dangerOutline"]:hover { background: @redTint; }
QPushButton[action="dangerOutline"]:focus { border: 2px solid @focus; }
QPushButton[dateChip="wide"] { background: white; color: @navy; border: 1px solid @borderWide;
    border-radius: 8px; padding: 6px 12px; font-weight: 700; }
QPushButton[dateChip="narrow"] { background: rgba(255,255,255,0.14); color: white; border: none;
    border-radius: 8px; padding: 6px 12px; font-weight: 700; }
QPushButton[dateChip="wide"]:focus, QPushButton[dateChip="narrow"]:focus {
    border: 2px solid @focus; }
QPushButton[unitToggle="true"] { background: @brandTint; color: @brand; border: none;
    border-radius: 6px; padding: 0px; }
QPushButton[unitToggle="true"]:focus { background: @brand; color: white; border: 2px solid @focus; }
QPushButton[resultRow="true"] { background: transparent; border: none; border-radius: 8px;
    text-align: left; padding: 0px; }
QPushButton[resultRow="true"]:hover { background: @hoverWash; }
QPushButton[resultRow="true"]:focus { background: @tintStrong; border: 2px solid @focus; }
QPushButton[tinted="true"] { border: none; border-radius: 20px; padding: 0; }
QPushButton[tinted="true"]:focus { border: 2px solid @focus; }
QToolButton[menuButton="true"] { border: none; border-radius: 6px; padding: 4px; }
QToolButton[menuButton="true"]:hover { background: @tint; }
QToolButton[menuButton="true"]:focus { border: 2px solid @focus; }
QToolButton[menuButton="true"]::menu-indicator { image: none; width: 0; }
QToolButton[ticketAction="true"] { border: none; border-radius: 8px; background: transparent;
    color: @ink; padding: 6px 2px; }
QToolButton[ticketAction="true"]:hover { background: @hoverWash; }
QToolButton[ticketAction="true"]:focus { border: 2px solid @focus; }
QLabel[avatar="true"] { background: @navy; color: white; border-radius: 10px; }
QLabel[circle="wash"] { background: @brandWash; border-radius: 19px; }
QWidget[band="wash"] { background: @brandWash; }
QFrame[sidePanel="true"] { border: none; border-left: 1px solid @borderWide; background: @panel; }
QFrame[dashed="true"] { background: white; border: 1.5px dashed @borderStrong;
    border-radius: 12px; }
QFrame[stepper="true"] { background: @page; border: 1px solid @border; border-radius: 8px; }
QFrame[searchCard="true"] { background: white; border: 1.5px solid @borderStrong;
    border-radius: 12px; }
QFrame[searchCard="true"][focused="true"] { border: 1.5px solid @brand; }
QFrame[searchCard="true"] QLineEdit { border: none; background: transparent; font-size: 16px;
    padding: 0px; min-height: 40px; }
QFrame[errorPanel="true"] { background: @redTint; border: 1px solid @redLine; border-radius: 10px; }
QFrame[errorPanel="true"] QLabel { color: @redDark; }
QFrame[posSummary="true"] { background: @navy; border-radius: 12px; }
QFrame[posSummary="true"] QLabel { color: @onNavyMuted; }
QFrame[posSummary="true"] QLabel[amount="true"] { color: white; font-weight: 700; }
QFrame[posSummary="true"] QLabel#sumPayableLabel { color: white; font-size: 15px;
    font-weight: 800; }
QFrame[posSummary="true"] QLabel#sumPayable { color: white; font-size: 22px; font-weight: 800; }
QFrame[posSummary="true"] QLabel#sumBalance[due="true"] { color: @redOnNavy; }
QFrame[posSummary="true"] QFrame#sumDivider { background: rgba(255,255,255,0.16); border: none;
    min-height: 1px; max-height: 1px; }
QFrame[surface="divider"][inset="true"] { margin: 8px 0; }
QPushButton[action="navySmall"] { background: @navy; color: white; border: none;
    border-radius: 8px; padding: 7px 16px; }
QPushButton[action="navySmall"]:hover { background: @navyHover; }
QPushButton[action="navySmall"]:focus { border: 2px solid @focus; }
QPushButton[outline="navy"] { border-radius: 8px; background: white; color: @navy;
    border: 1px solid @navy; }
QPushButton[outline="navy"]:disabled { color: @border; border-color: @border; }
QPushButton[outline="quiet"] { background: white; color: @navy; border: 1px solid @border;
    border-radius: 8px; }
QPushButton[outline="quiet"]:hover { background: @tint; }
QPushButton[outline="quiet"]:focus, QPushButton[fill]:focus { border: 2px solid @focus; }
QPushButton[compact="true"] { padding: 6px 8px; }
QPushButton[bigAction="true"] { border-radius: 12px; padding: 12px 20px; }
QToolButton[quiet="danger"] { background: transparent; border: none; border-radius: 6px; }
QToolButton[quiet="danger"]:hover { background: @redTint; }
QToolButton[quiet="danger"]:focus { border: 2px solid @focus; }
QToolButton[roundTile="true"] { background: @tile; border: none; border-radius: 20px; }
QToolButton[roundTile="true"]:hover { background: @tintStrong; }
QToolButton[roundTile="true"]:focus { border: 2px solid @focus; }
QToolButton[textLink="true"] { border: none; background: transparent; color: @brand;
    padding: 2px 6px; border-radius: 6px; }
QToolButton[textLink="true"]:hover { background: @page; }
QProgressBar[meter="true"] { border: none; background: @page; }
QProgressBar[meter="true"]::chunk { background: @brand; }
QWidget[handle="true"] { background: @border; border-radius: 2px; }
QLabel[avatar="square"], QLabel[avatar="squareOff"] { background: @navy; color: white;
    border-radius: 6px; }
QLabel[avatar="squareOff"] { background: @disabledSoft; }
QLabel[outlineTag="true"] { border: 1px solid; border-radius: 4px; padding: 0px 5px;
    background: transparent; }
QToolButton[quiet="ring"] { border: none; background: transparent; border-radius: 6px; }
QToolButton[quiet="ring"]:hover { background: @tint; }
QToolButton[quiet="ring"]:focus { border: 1.5px solid @focus; }
QToolButton[scanButton="true"] { border: none; background: @gold; border-radius: 8px; }
QToolButton[scanButton="true"]:hover { background: @amber; }
QToolButton[scanButton="true"]:focus { border: 2px solid @white; }
QToolButton[menuLink="true"] { color: @brand; border: none; padding: 4px 8px; }
QToolButton[menuLink="true"]:hover { background: @tint; border-radius: 6px; }
QToolButton[menuLink="true"]:focus { border: 2px solid @focus; border-radius: 6px; }
QToolButton[menuLink="true"]::menu-indicator { image: none; }
QPushButton[action="fab"] { background: @navy; color: white; border: none; border-radius: 8px;
    padding: 12px 18px; }
QPushButton[action="fab"]:hover { background: @navyHover; }
QPushButton[action="fab"]:focus { border: 2px solid @focus; }
QLineEdit[bare="roomy"], QLineEdit[bare="roomy"]:focus { border: none; background: transparent;
    padding: 8px 0px; }
QAbstractScrollArea[thinBars="chips"] QScrollBar:horizontal { height: 5px;
    background: transparent; }
QAbstractScrollArea[thinBars="chips"] QScrollBar::handle:horizontal { background: @disabledLine;
    border-radius: 2px; }
QAbstractScrollArea[thinBars="chips"] QScrollBar::add-line:horizontal,
QAbstractScrollArea[thinBars="chips"] QScrollBar::sub-line:horizontal { width: 0; }
QLabel[badge="true"] { border-radius: 9px; padding: 1px 8px; }
QLabel[badge="square"] { border-radius: 5px; padding: 2px 7px; }
QLabel[badge="rank"] { border-radius: 14px; }
QLabel[badge="tile"] { border-radius: 8px; }
QLabel[circle="brand"] { background: rgba(23,73,214,0.10); border-radius: 36px; }
QPushButton[action="pay"] { background: @navy; color: white; border: none; border-radius: 8px; }
QPushButton[action="pay"]:hover { background: @navyHover; }
QPushButton[action="pay"]:disabled { background: @disabled; }
QPushButton[action="pay"]:focus { border: 2px solid @focus; }
QPushButton[action="danger"] { color: @red; border: 1px solid @red; background: white;
    border-radius: 8px; }
QPushButton[action="danger"]:hover { background: @redTint; }
QPushButton[action="danger"]:focus { border: 2px solid @focus; }
QLabel[avatar="empty"] { background: white; border: 1px solid @border; border-radius: 10px; }
QPushButton[placeholder="true"] { background: @brandWash; border: 1px dashed @borderStrong;
    border-radius: 8px; }
QPushButton[placeholder="true"]:hover { background: @tint; }
QPushButton[placeholder="true"]:focus { border: 2px solid @focus; }
QToolButton[tinted="true"] { border: none; border-radius: 18px; }
QPushButton[action="party"] { border-radius: 10px; }
QPushButton[action="party"]:focus { border: 2px solid @navy; }
QLabel[avatar="outline"] { background: white; border: 1px solid @borderWide; border-radius: 14px; }
QPushButton[link="onDark"] { border: none; background: transparent; color: @redOnNavy;
    padding: 4px 6px; }
QPushButton[link="onDark"]:hover { background: rgba(255,255,255,0.10); }
QPushButton[link="danger"] { border: none; background: transparent; color: @red; padding: 8px 14px; }
QPushButton[link="danger"]:hover { background: @redTint; }
QPushButton[link="onDark"]:focus, QPushButton[link="danger"]:focus { border: 2px solid @focus; }
QWidget[band="white"] { background: white; }
QWidget[band="black"] { background: black; }
QFrame[band="black"] { border: none; }
QWidget[band="scan"] { background: @scanDark; }
QPushButton[action="navyOutline"] { border-radius: 8px; background: white; color: @navy;
    border: 1.2px solid @navy; }
QPushButton[action="navyOutline"]:hover { background: @tint; }
QPushButton[action="navyOutline"]:disabled { color: @disabledMuted; border-color: @disabledLine;
    background: @page; }
QPushButton[action="navyOutline"]:focus { border: 2px solid @focus; }
QPushButton[layoutTab="true"] { border-radius: 8px; padding: 0 14px; background: white;
    color: @ink; border: 1px solid @border; }
QPushButton[layoutTab="true"]:hover { background: @page; }
QPushButton[layoutTab="true"][current="true"] { background: @navy; color: white;
    border: 1px solid @navy; }
QPushButton[layoutTab="true"]:focus { border: 2px solid @focus; }
QLabel[roomy="true"] { padding: 24px; }
QWidget[surface="divider"][inset="left"] { margin-left: 62px; }
QPushButton[bigAction="round"] { padding: 12px 20px; border-radius: 16px; }
QTextBrowser[bare="true"] { background: transparent; border: none; padding: 0; color: @ink; }
QFrame[heading="page"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 @navy,
    stop:1 @navyLight); border-radius: 8px; }
QLabel[glass="true"] { background: rgba(255,255,255,0.14); border-radius: 8px; }
QWidget[glass="pill"] { background: rgba(255,255,255,0.14);
    border: 1px solid rgba(255,255,255,0.25); border-radius: 8px; }
QToolButton[glassButton="true"] { background: rgba(255,255,255,0.15); border: none;
    border-radius: 20px; }
QToolButton[glassButton="true"]:hover { background: rgba(255,255,255,0.25); }
QToolButton[glassButton="true"]:focus { border: 2px solid @focus; }
QLabel[scanMessage="plain"], QLabel[scanMessage="refusal"] { background: rgba(0,0,0,0.54);
    border-radius: 6px; padding: 12px 14px; }
QLabel[scanMessage="refusal"] { background: @scanRefusal; }
QPushButton[action="delete"] { background: @red; border: none; border-radius: 8px; padding: 0; }
QPushButton[action="delete"]:hover { background: @redDark; }
QPushButton[action="delete"]:focus { border: 2px solid @focus; }
QPushButton[action="delete"]:disabled { background: rgba(220,38,38,0.4); }
QToolButton[tileButton="true"] { background: @brandTint; border: none; border-radius: 8px; }
QToolButton[tileButton="true"]:hover { background: @tintStrong; }
QToolButton[tileButton="true"]:focus { border: 2px solid @focus; }
QPushButton[underTab="true"] { background: transparent; border: none;
    border-bottom: 1px solid @border; border-radius: 0; padding: 0; }
QPushButton[underTab="true"][selected="true"] { border-bottom: 3px solid @gold; }
QPushButton[underTab="true"]:hover { background: @tint; }
QPushButton[underTab="true"]:focus { border: 2px solid @focus; }
QLabel[outlineTag="roomy"] { border: 1px solid; border-radius: 4px; padding: 2px 6px;
    background: transparent; }
QPushButton[replyButton="true"] { border: none; border-radius: 21px; padding: 0; }
QPushButton[replyButton="true"]:focus { border: 2px solid @focus; }
QPushButton[attachChip="mine"], QPushButton[attachChip="theirs"] {
    background: rgba(255,255,255,0.10); border: 1px solid rgba(255,255,255,0.25);
    border-radius: 8px; padding: 0; }
QPushButton[attachChip="theirs"] { background: @brandWash; border: 1px solid @borderWide; }
QPushButton[attachChip="mine"]:focus, QPushButton[attachChip="theirs"]:focus {
    border: 2px solid @focus; }
QToolButton[quiet="focus"] { border: none; background: transparent; border-radius: 6px; }
QToolButton[quiet="focus"]:hover { background: @tint; }
QToolButton[quiet="focus"]:focus { border: 2px solid @focus; }
QScrollBar[thin="auth"]:vertical { width: 6px; background: transparent; margin: 2px 1px; }
QScrollBar[thin="auth"]::handle:vertical { background: rgba(10,26,68,0.22); border-radius: 2px;
    min-height: 32px; }
QScrollBar[thin="auth"]::handle:vertical:hover { background: rgba(10,26,68,0.4); }
QScrollBar[thin="auth"]::add-line:vertical, QScrollBar[thin="auth"]::sub-line:vertical {
    height: 0; }
QScrollBar[thin="auth"]::add-page:vertical, QScrollBar[thin="auth"]::sub-page:vertical {
    background: none; }
QFrame[termsBox="plain"], QFrame[termsBox="error"] { background: white; border-radius: 8px;
    border: 1px solid @borderFaint; }
QFrame[termsBox="error"] { border: 1px solid @red; }
QLabel[badge="small"] { border-radius: 3px; padding: 3px 9px; }
QFrame[stepCard="true"] { background: white; border: 1px solid @borderFaint; border-radius: 8px; }
QPushButton[slim="true"] { padding: 4px 8px; }
QLabel[square="faint"] { background: white; border: 1px solid @borderFaint; border-radius: 10px; }
QPushButton[link="muted"] { color: @muted; padding: 4px 8px; }
QPushButton[link="muted"]:focus { border: 2px solid @focus; }
QLabel[countryChip="true"] { background: white; border: 1px solid @borderFaint;
    border-radius: 6px; padding: 0 10px; }
QLabel[errorLine="true"] { padding-top: 6px; }
QToolButton[quiet="true"] { border: none; background: transparent; border-radius: 6px; }
QToolButton[quiet="true"]:hover { background: @tint; }
QLineEdit[bare="true"], QLineEdit[bare="true"]:focus { border: none; background: transparent;
    padding: 0; }
QComboBox[drop="plain"] { padding-left: 10px; padding-right: 30px; }
QComboBox[drop="icon"] { padding-left: 36px; padding-right: 30px; }
QComboBox[drop="plain"]::drop-down, QComboBox[drop="icon"]::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 30px; border: none;
    background: transparent; }
QComboBox[drop="plain"]::down-arrow, QComboBox[drop="icon"]::down-arrow {
    image: url(:/assets/images/chevron_down.svg); width: 16px; height: 16px; }
QAbstractScrollArea[thinBars="table"] QScrollBar:vertical { background: white; width: 8px;
    margin: 2px 0; }
QAbstractScrollArea[thinBars="table"] QScrollBar:horizontal { background: white; height: 8px;
    margin: 0 2px; }
QAbstractScrollArea[thinBars="table"] QScrollBar::handle { background: @border;
    border-radius: 4px; min-height: 32px; min-width: 32px; }
QAbstractScrollArea[thinBars="table"] QScrollBar::handle:hover { background: @faintSlate; }
QAbstractScrollArea[thinBars="table"] QScrollBar::add-line,
QAbstractScrollArea[thinBars="table"] QScrollBar::sub-line { width: 0; height: 0; }
QAbstractScrollArea[thinBars="table"] QScrollBar::add-page,
QAbstractScrollArea[thinBars="table"] QScrollBar::sub-page { background: none; }
QAbstractScrollArea[thinBars="clear"] QScrollBar:vertical { background: transparent; width: 8px;
    margin: 2px 0; }
QAbstractScrollArea[thinBars="clear"] QScrollBar::handle:vertical { background: @border;
    border-radius: 4px; min-height: 32px; }
QAbstractScrollArea[thinBars="clear"] QScrollBar::handle:vertical:hover {
    background: @faintSlate; }
QAbstractScrollArea[thinBars="clear"] QScrollBar::add-line:vertical,
QAbstractScrollArea[thinBars="clear"] QScrollBar::sub-line:vertical { height: 0; }
QAbstractScrollArea[thinBars="clear"] QScrollBar::add-page:vertical,
QAbstractScrollArea[thinBars="clear"] QScrollBar::sub-page:vertical { background: none; }
QPushButton[fill] { color: white; border: none; border-radius: 8px; }
QToolButton[barButton="narrow"], QToolButton[barButton="wide"] { background: transparent;
    border: none; border-radius: 6px; color: white; }
QToolButton[barButton="wide"] { color: @blueAction; }
QToolButton[barButton="narrow"]:hover { background: rgba(255,255,255,0.14); }
QToolButton[barButton="wide"]:hover { background: rgba(37,99,235,0.10); }
QToolButton[barButton="narrow"]:focus, QToolButton[barButton="wide"]:focus {
    border: 2px solid @focus; }
QCheckBox:focus, QRadioButton:focus { background: @tintStrong; border-radius: 4px; }
QCheckBox::indicator { width: 16px; height: 16px; background: white; border: 1.5px solid @muted;
    border-radius: 3px; }
QCheckBox::indicator:disabled { background: @page; border-color: @border; }
QCheckBox::indicator:checked { background: @brand; border: 1px solid @brand; border-radius: 3px;
    image: url(:/assets/images/tick.svg); }
QCheckBox::indicator:checked:disabled { background: @faint; border-color: @faint; }

QTabBar::tab { color: @muted; font-size: 14px; font-weight: 600; padding: 10px 18px;
    border: none; border-bottom: 2.5px solid transparent; background: transparent; }
QTabBar::tab:selected { color: @navy; font-weight: 800; border-bottom: 2.5px solid @navy; }
QTabBar::tab:focus { background: @tintStrong; }
QTabWidget::pane { border: none; border-top: 1px solid @border; }
QScrollArea { border: none; background: transparent; }
QScrollArea[keyboardScroll="true"]:focus { border: 2px solid @focus; }
QScrollArea > QWidget > QWidget { background: transparent; }
QDialog { background: white; border-radius: 8px; }
QToolTip { background: @navy; color: white; border: none; padding: 4px 8px; }
QLabel#toast { background: @navy; color: white; border-radius: 6px; padding: 12px 18px;
    font-size: 14px; }
)")) + namedRules();
    return t;
}

void apply(QApplication &app, const Theme &t)
{
    loadFonts();
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    app.setFont(font);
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
