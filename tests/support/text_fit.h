#pragma once
// Whether a screen shows its texts whole: every widget under a root is painted on its own into a
// recording device, and each text it draws is judged against what it had room for. A text is cut
// when it was drawn shortened with an ellipsis, when it runs past its widget or the clip its
// painter set (a label narrower than its words), past a label's padding and border (a pill's)
// into them, or when it was shrunk below a readable size; a
// widget is cut when an enclosing widget hides part of it. Sideways scrolling counts too, except
// in strips made to scroll sideways (chip rows).
//
//     const QStringList cuts = testing::cutTexts(shell);
//     QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(u'\n')));
//
// Texts that are free text by nature (a note, an address, a message preview) may end in an
// ellipsis where their widget, or one around it, has the property "freeText" set. A status chip's
// word is never such a text, and its cut is told apart from a name's ("\"Pa…\" is a status cut
// short"), so that a page whose names may end in an ellipsis still fails on it: "Pa…" may be
// Paid, Partial or Part returned.

#include <QList>
#include <QRectF>
#include <QStringList>

class QWidget;

namespace testing {

// Every cut text and cut widget under the root, one line each: what was cut, where and why.
QStringList cutTexts(QWidget *root);

// Every scroll area under the root that shows a sideways scroll bar, other than chip rows.
QStringList sidewaysScrolls(QWidget *root);

// Every two texts a widget under the root draws over one another.
QStringList overlappingTexts(QWidget *root);

// The texts one widget paints (its children left out), each with where it is drawn.
struct DrawnText {
    QString text;
    QRectF extent;
};
QList<DrawnText> textsDrawn(QWidget *widget);

// The smallest text size still read as whole, in pixels.
inline constexpr double smallestText = 9.0;

} // namespace testing
