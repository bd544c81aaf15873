// Small pieces the statement and deed panels share: a black-framed band without fill, picture
// buttons that fall back to their caption, and grid columns at least as wide as their headings.
#pragma once

#include <QString>

class QAbstractButton;
class QFrame;
class QWidget;

namespace tarvi::shell {
class Grid;
}

namespace tarvi::statements {

QFrame* FramedBand(QWidget* parent);
// The picture on the button; without the picture file the button shows `caption`, so it is
// never a blank square.
void SetPictureOrCaption(QAbstractButton* button, const QString& picture, const QString& caption);
// Widens every column whose heading would be cut.
void FitHeadings(shell::Grid* grid);

}  // namespace tarvi::statements
