#include "ui/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>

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
    };
    return r;
}

} // namespace

QString hex(QRgb role)
{
    return QColor::fromRgb(role).name(QColor::HexRgb).toUpper();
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
QPushButton[fab="true"] { background: @navy; color: white; border: none; }
QPushButton[fab="true"]:focus { border: 2px solid @focus; }
QPushButton[chip="true"] { background: white; color: @ink; border: 1px solid @border;
    border-radius: 6px; padding: 5px 12px; font-size: 13px; font-weight: 600; }
QPushButton[chip="true"]:checked, QPushButton[chip="true"][selected="true"] {
    background: @navy; color: white; border-color: @navy; }
QPushButton[chip="true"]:focus, QPushButton[chip="true"][ring="true"] {
    border: 2px solid @focus; }
QToolButton:focus { border: 2px solid @focus; border-radius: 6px; }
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
)"));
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
