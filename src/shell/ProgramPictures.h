// The program's own pictures: the button, toolbar and window pictures the forms load by name
// from GraphPath, drawn here for this program. The build writes them into the pictures folder
// beside the program (tools/WritePictures.cpp), where an office may put its own in their place;
// a name missing from the folder is drawn by the program itself.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace tarvi::shell {

// The file names, as the forms give them ("Grabar.jpg", "Trabajar con DDJJ1.bmp", "Tesalda.ico").
QStringList ProgramPictureNames();

// The picture of `name` (a leading ".\" and the case of the letters do not matter), `size`
// pixels square on the light face of a button; a null image when the program has none of
// that name (backgrounds and logos).
QImage ProgramPicture(const QString& name, int size = 64);

// Writes every picture the folder has no file of (its name in any case) into `folder` (made
// when missing), in the format its name's extension says; a file already there is left alone.
// False, with the file that failed, when one could not be written.
bool WriteProgramPictures(const QString& folder, QString& failed);

}  // namespace tarvi::shell
