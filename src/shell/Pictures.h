// Pictures of the forms, looked up by name in GraphPath. A name missing from the folder (or not
// a picture there) is the program's own drawing of it (ProgramPictures.h) or, for the pictures
// it has none of (backgrounds, logos), an empty picture, silently.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <string>

class QAbstractButton;
class QLabel;

namespace tarvi::shell {

// The GraphPath folder read at start (the program's folder until then).
void SetGraphPath(const std::string& folder);
const std::string& GraphPath();

QPixmap LoadPicture(const QString& name);
QIcon LoadIcon(const QString& name);
// Shows the picture on a label (scaled to the label when `stretch`); nothing when missing.
void SetPicture(QLabel* label, const QString& name, bool stretch = true);
// The picture as the button's icon; its caption stays beside it where the button has room for
// both, else it becomes the button's tip (when it has none). Without a picture the button keeps
// its caption and is widened to it.
void SetButtonPicture(QAbstractButton* button, const QString& name);
// The program's icon ("Tesalda.ico") for every window that sets none of its own: the frame's
// dialogs, message boxes, previews and the forms that load no icon.
void SetProgramIcon();
// A picture label under every other control of `form`, stretched over the whole form and
// following it when the window is resized (load its picture with SetPicture).
QLabel* AddBackgroundPicture(QWidget* form, const QString& objectName);

}  // namespace tarvi::shell
