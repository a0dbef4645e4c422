// The program's one style sheet: every look a widget picks by property is a rule here.

#include "ui/theme.h"
#include "ui/theme_rules.h"

#include <QColor>
#include <QString>

namespace theme {

// Builds the application's one theme value, meant to be handed to theme::apply. The style sheet is
// a raw string literal run through theme::sheet, which replaces each "@role" token with that
// role's colour: "@focus" becomes "#3D7BFF" and "@page" becomes "#F4F6FC". The named text, colour
// and surface rules from detail::namedRules are then added after it. Widgets choose their looks
// through dynamic properties. Qt matches property selectors when a widget is polished, so a
// property changed later only shows after a restyle, which theme::mark does. Order inside the
// sheet matters too: among rules of equal specificity the later one wins, as where
// QLabel[avatar="squareOff"] follows the rule it shares with "square" and replaces only the
// background.
Theme buildTheme()
{
    // Starts with an empty style sheet and two invalid colours. Every field is filled below before
    // the value is returned, so a caller never sees a half-set theme.
    Theme t;
    // QColor(QRgb) keeps only the red, green and blue channels. That does nothing here because
    // page is opaque (alpha FF). A translucent role placed here would need theme::color to keep
    // its alpha. This is the same page fill the sheet gives to QWidget[page="true"] as "@page".
    t.pageBackground = QColor(page);
    // The plain text colour is ink, the same colour the first rule of the sheet gives every
    // QWidget. The palette and the sheet therefore agree for widgets the sheet does not reach.
    // Like page, ink is opaque, so the QRgb constructor loses nothing.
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
QFrame[inputFrame="true"][held="true"] { background: @page; }
QLineEdit[held="true"], QPlainTextEdit[held="true"], QTextEdit[held="true"],
QComboBox[held="true"] {
    background: @page; color: @muted; }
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
QPushButton[action="navySmall"]:focus { border: 2px solid @focus; padding: 5px 14px; }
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
QToolButton[textLink="true"]:focus { border: 2px solid @focus; padding: 0px 4px; }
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
QToolButton[quiet="true"]:focus { border: 2px solid @focus; }
QLineEdit[bare="true"], QLineEdit[bare="true"]:focus { border: none; background: transparent;
    padding: 0; }
QComboBox[drop="plain"] { padding-left: 10px; padding-right: 30px; }
QComboBox[drop="icon"] { padding-left: 36px; padding-right: 30px; }
QComboBox[drop="plain"]::drop-down, QComboBox[drop="icon"]::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 30px; border: none;
    background: transparent; }
QComboBox[drop="plain"]::down-arrow, QComboBox[drop="icon"]::down-arrow {
    image: url(:/assets/images/chevron_down.svg); width: 16px; height: 16px; }
QComboBox[drop="compact"] { padding-left: 8px; padding-right: 24px; }
QComboBox[drop="compact"]::drop-down { subcontrol-origin: padding;
    subcontrol-position: center right; width: 24px; border: none; background: transparent; }
QComboBox[drop="compact"]::down-arrow { image: url(:/assets/images/chevron_down.svg);
    width: 14px; height: 14px; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background: white;
    border-bottom: 1px solid @borderWide; }
QCalendarWidget QToolButton { color: @navy; background: transparent; border: none;
    border-radius: 6px; font-size: 14px; font-weight: 700; padding: 4px 8px; }
QCalendarWidget QToolButton:hover { background: @tint; }
QCalendarWidget QToolButton:focus { border: 2px solid @focus; }
QCalendarWidget QToolButton#qt_calendar_prevmonth {
    qproperty-icon: url(:/assets/images/chevron_left.svg); }
QCalendarWidget QToolButton#qt_calendar_nextmonth {
    qproperty-icon: url(:/assets/images/chevron_right.svg); }
QCalendarWidget QToolButton#qt_calendar_monthbutton { padding-right: 20px; }
QCalendarWidget QToolButton#qt_calendar_monthbutton::menu-indicator {
    image: url(:/assets/images/chevron_down.svg); subcontrol-origin: padding;
    subcontrol-position: center right; width: 14px; height: 14px; right: 4px; }
QCalendarWidget QSpinBox#qt_calendar_yearedit { background: white; color: @navy;
    font-weight: 700; border: 1px solid @border; border-radius: 6px; padding: 2px 4px; }
QCalendarWidget QSpinBox#qt_calendar_yearedit:focus { border: 2px solid @focus; }
QCalendarWidget QSpinBox#qt_calendar_yearedit::up-button,
QCalendarWidget QSpinBox#qt_calendar_yearedit::down-button { width: 0px; border: none; }
QCalendarWidget QMenu { background: white; border: 1px solid @borderWide; padding: 4px; }
QCalendarWidget QMenu::item { padding: 5px 16px; border-radius: 4px; color: @ink; }
QCalendarWidget QMenu::item:selected { background: @tint; color: @navy; }
QCalendarWidget QAbstractItemView { background: white; color: @ink; outline: none;
    selection-background-color: @navy; selection-color: white; }
QCalendarWidget QAbstractItemView:disabled { color: @faint; }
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
QScrollArea > QWidget > QWidget { background: transparent; }
QDialog { background: white; border-radius: 8px; }
QMenu::item:disabled { color: @faint; }
QToolTip { background: @navy; color: white; border: none; padding: 4px 8px; }
QLabel#toast { background: @navy; color: white; border-radius: 6px; padding: 12px 18px;
    font-size: 14px; }
)")) + detail::namedRules();
    // Returns the theme by value, and each call builds the whole sheet again from scratch.
    // theme::sheet runs only on the literal, so the text from detail::namedRules is added to its
    // result unchanged by this call. Because those rules come last, they override any rule of
    // equal specificity above them, such as the font sizes set on QWidget, labels and buttons,
    // whenever both match the same widget.
    return t;
}

} // namespace theme
