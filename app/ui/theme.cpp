#include "ui/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace theme {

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
    // ("filled", "outlined", "flat", "chip", "selected", "card", "appBar") so that screens
    // never hard-code the colours defined here.
    t.styleSheet = QStringLiteral(R"(
QWidget { color: #15203B; font-size: 14px; }
QWidget[page="true"] { background: #F4F6FC; }
QFrame[card="true"] { background: white; border: 1px solid #D6DCE6; border-radius: 6px; }
QWidget[appBar="true"] { background: #1749D6; min-height: 52px; max-height: 52px; }
QWidget[appBar="true"] QLabel { color: white; background: transparent; border: none; }
QLabel[appBarTitle="true"] { font-size: 17px; font-weight: 700; }
QWidget[appBar="true"] QToolButton { color: white; background: transparent; border: none;
    border-radius: 6px; padding: 6px; }
QWidget[appBar="true"] QToolButton:hover { background: rgba(255,255,255,0.14); }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox {
    background: white; border: 1px solid #D6DCE6; border-radius: 6px; padding: 7px 10px;
    selection-background-color: #3D7BFF; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QDateEdit:focus {
    border: 1.4px solid #0A1A44; }
QLineEdit[error="true"], QComboBox[error="true"], QPlainTextEdit[error="true"] {
    border: 1px solid #DC2626; }
QLabel[fieldLabel="true"] { color: #6B7489; font-size: 14px; }
QLabel[fieldError="true"] { color: #DC2626; font-size: 12px; }
QLabel[muted="true"] { color: #6B7489; }
QPushButton { border-radius: 6px; padding: 8px 16px; border: 1px solid #D6DCE6;
    background: white; color: #1749D6; font-weight: 600; }
QPushButton:hover { background: #EEF2FB; }
QPushButton:disabled { color: #A0A8B8; background: #F1F3F8; }
QPushButton[filled="true"] { background: #1749D6; color: white; border: none; font-weight: 700; }
QPushButton[filled="true"]:hover { background: #1240C0; }
QPushButton[filled="true"]:disabled { background: #9DB2EA; color: #EEF2FB; }
QPushButton[flat="true"] { border: none; background: transparent; }
QPushButton[flat="true"]:hover { background: #EEF2FB; }
QPushButton[fab="true"] { background: #0A1A44; color: white; border: none; }
QPushButton[chip="true"] { background: white; color: #15203B; border: 1px solid #D6DCE6;
    border-radius: 6px; padding: 5px 12px; font-size: 13px; font-weight: 600; }
QPushButton[chip="true"]:checked, QPushButton[chip="true"][selected="true"] {
    background: #0A1A44; color: white; border-color: #0A1A44; }
QTabBar::tab { color: #6B7489; font-size: 14px; font-weight: 600; padding: 10px 18px;
    border: none; border-bottom: 2.5px solid transparent; background: transparent; }
QTabBar::tab:selected { color: #0A1A44; font-weight: 800; border-bottom: 2.5px solid #0A1A44; }
QTabWidget::pane { border: none; border-top: 1px solid #D6DCE6; }
QScrollArea { border: none; background: transparent; }
QScrollArea > QWidget > QWidget { background: transparent; }
QFrame[divider="true"] { background: #D6DCE6; max-height: 1px; min-height: 1px; border: none; }
QDialog { background: white; border-radius: 8px; }
QLabel#dialogTitle { font-size: 18px; font-weight: 700; color: #0F172A; }
QCheckBox::indicator:checked { background: #1749D6; border: 1px solid #1749D6; border-radius: 3px; }
QToolTip { background: #0A1A44; color: white; border: none; padding: 4px 8px; }
)");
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
