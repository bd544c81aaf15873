// Pictures of the forms, looked up by name in GraphPath. A missing or unreadable file gives an
// empty picture, silently: the program must look right without its picture folder.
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
// The picture as the button's icon; the button keeps its text when missing.
void SetButtonPicture(QAbstractButton* button, const QString& name);
// A picture label under every other control of `form`, stretched over the whole form and
// following it when the window is resized (load its picture with SetPicture).
QLabel* AddBackgroundPicture(QWidget* form, const QString& objectName);

}  // namespace tarvi::shell
