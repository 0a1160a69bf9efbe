#pragma once

// The forms' fonts: layout fonts in pixels, substitute fonts, texts fitted to their controls.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Layout files give font sizes in points at 96 dots per inch, while the layouts
// themselves are in pixels: every font a layout sets is turned into the pixel
// height it has at 96 dpi, so text fits its controls on any screen.
void setLayoutFontsInPixels(QWidget *form);

// Whether one of the substitutes of a layout's font family is installed.
bool substituteInstalled(const QString &family);

// For a window whose every text is fixed and drawn whole by any substitute
// font: each font becomes its installed substitutes alone, with no merging of
// fallback fonts, so the toolkit never sorts every installed font to find some.
void useSubstituteFontsAlone(QWidget *form);

// Narrows a label's font just enough for its text to fit the label's width.
void condenseToFit(QLabel *label);


// Widens a label to its text where the substitute font is wider than the
// layout's, keeping its left and top, as a label that sizes itself to its text.
void widenToText(QLabel *label);

// Narrows a one-line field's font just enough for `sample` to fit its width.
void condenseToFit(QLineEdit *field, const QString &sample);
