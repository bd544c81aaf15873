// The pieces the operation forms build their screens from, placed by twips as designed.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace tarvi::shell {
class NumberBox;
}

namespace tarvi::operations {

// A control at its designed place (twips, 15 a pixel); a label is widened to show its whole text
// in the fonts at hand.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// A filled rectangle named as its control.
QFrame* NamedPanel(QWidget* parent, const char* name, QColor fill, QColor border);
// A label in the forms' label font, named as its control.
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text);
// A label in its own bold font and colour.
QLabel* StyledLabel(QLabel* label, const char* family, double points, const QColor& colour);
QComboBox* NamedList(QWidget* parent, const char* name);
// Widens each list of the form that is narrower than its longest item in the fonts at hand.
// It grows to the right, and to the left as far as it would run past the panel it lies on.
// Run once the lists are filled, before the labels are kept clear of the boxes.
void FitListsToItems(QWidget* form);
// A right-aligned numeric box read with its digits and decimals and shown with its picture.
shell::NumberBox* NamedNumber(QWidget* parent, const char* name, int digits, int decimals, const char* picture);

// The button's picture, or a short caption when the picture cannot be loaded.
void ButtonPicture(QAbstractButton* button, const QString& picture, const QString& caption);
// A row of buttons on their panel, each made wide enough for the caption it shows (a picture
// keeps its designed size); the row keeps its gaps and its centre, and the panel grows to hold it.
void FitButtonRow(QFrame* panel, const std::vector<QPushButton*>& buttons);

}  // namespace tarvi::operations
