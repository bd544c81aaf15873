// The program's own pictures: every button, toolbar and window picture the forms load has one,
// the build's files read back in their formats, a file of the office's own in the picture folder
// comes first, and a button shows its picture instead of a cut caption.
#include "shell/Pictures.h"
#include "shell/ProgramPictures.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvi::shell;

namespace {

// Points GraphPath at a folder for the life of the test.
class PictureFolder {
public:
    PictureFolder() : previous_(GraphPath()) { SetGraphPath(dir_.path().toStdString() + "/"); }
    ~PictureFolder() { SetGraphPath(previous_); }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    std::string previous_;
};

}  // namespace

TEST(ProgramPicturesTest, EveryPictureTheButtonsToolbarAndWindowsLoadIsDrawn) {
    // As the forms name them: a leading ".\", any case.
    for (const char* name : {".\\Cancelar2.jpg", ".\\cancelar2.jpg", ".\\Grabar.jpg", ".\\Refrescar1.jpg",
                             ".\\Modificar2.jpg", ".\\Nuevo1.bmp", "Nuevo1.bmp", ".\\Imprimir1.bmp",
                             ".\\Seleccionar.jpg", ".\\Buscar4.jpg", ".\\Borrar2.bmp", ".\\Pago.jpg",
                             ".\\Importar.jpg", ".\\GENERARARCHIVO.JPG", ".\\GenerarArchivo.jpg",
                             ".\\Trabajar con DDJJ1.bmp", "Cut.bmp", "Copy.bmp", "Paste.bmp", "Paint.bmp",
                             "Help.bmp", "Tesalda.ico"}) {
        const QImage image = ProgramPicture(QString::fromLatin1(name), 32);
        EXPECT_EQ(image.size(), QSize(32, 32)) << name;
    }
    // Backgrounds and logos are not the program's to draw.
    for (const char* name : {".\\fondotarvi.JPG", ".\\Logo11.jpg", ".\\Tarvi3.jpg", "Sin nombre.bmp"})
        EXPECT_TRUE(ProgramPicture(QString::fromLatin1(name)).isNull()) << name;
}

TEST(ProgramPicturesTest, AreWrittenUnderTheirNamesInTheFormatOfTheirExtension) {
    QTemporaryDir dir;
    QString failed;
    ASSERT_TRUE(WriteProgramPictures(dir.filePath(QStringLiteral("pictures")), failed)) << failed.toStdString();
    const QDir pictures(dir.filePath(QStringLiteral("pictures")));
    ASSERT_EQ(pictures.entryList(QDir::Files).size(), ProgramPictureNames().size());
    for (const QString& name : ProgramPictureNames()) {
        QImageReader reader(pictures.filePath(name));
        const QByteArray expected = QFileInfo(name).suffix().toLower() == QLatin1String("jpg")
                                        ? QByteArray("jpeg")
                                        : QFileInfo(name).suffix().toLower().toLatin1();
        EXPECT_EQ(reader.format(), expected) << name.toStdString();
        EXPECT_FALSE(reader.read().isNull()) << name.toStdString();
    }
}

TEST(ProgramPicturesTest, WritingThemAgainLeavesTheOfficesOwnPictureOfTheSameName) {
    QTemporaryDir dir;
    const QDir pictures(dir.filePath(QStringLiteral("pictures")));
    ASSERT_TRUE(QDir().mkpath(pictures.path()));
    QImage own(10, 12, QImage::Format_RGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(pictures.filePath(QStringLiteral("Grabar.jpg")), "JPEG"));
    ASSERT_TRUE(own.save(pictures.filePath(QStringLiteral("CANCELAR2.JPG")), "JPEG"));  // as the forms find it
    QString failed;
    ASSERT_TRUE(WriteProgramPictures(pictures.path(), failed)) << failed.toStdString();
    EXPECT_EQ(QImageReader(pictures.filePath(QStringLiteral("Grabar.jpg"))).size(), QSize(10, 12));
    EXPECT_EQ(QImageReader(pictures.filePath(QStringLiteral("CANCELAR2.JPG"))).size(), QSize(10, 12));
    // The rest written, and no second "Cancelar2.jpg" beside the office's.
    EXPECT_EQ(pictures.entryList(QDir::Files).size(), ProgramPictureNames().size());
    EXPECT_EQ(QImageReader(pictures.filePath(QStringLiteral("Nuevo1.bmp"))).size(), QSize(64, 64));
}

TEST(ProgramPicturesTest, APictureInTheFolderComesBeforeTheProgramsOwn) {
    PictureFolder folder;
    QImage own(10, 12, QImage::Format_RGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(folder.path(QStringLiteral("Grabar.jpg")), "JPEG"));
    EXPECT_EQ(LoadPicture(QStringLiteral(".\\Grabar.jpg")).size(), QSize(10, 12));
    EXPECT_EQ(LoadPicture(QStringLiteral(".\\Cancelar2.jpg")).size(), QSize(64, 64));  // not there: its own
    // A file of that name that is no picture does not hide the program's.
    QFile broken(folder.path(QStringLiteral("Pago.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no es una imagen");
    broken.close();
    EXPECT_EQ(LoadPicture(QStringLiteral(".\\Pago.jpg")).size(), QSize(64, 64));
    EXPECT_TRUE(LoadPicture(QStringLiteral(".\\fondotarvi.JPG")).isNull());
}

TEST(ProgramPicturesTest, AButtonShowsItsPictureInsteadOfItsCaptionAndKeepsTheCaptionWithoutOne) {
    PictureFolder folder;
    QWidget form;
    QPushButton pictured(QStringLiteral("Imprimir"), &form);
    pictured.setGeometry(0, 0, 43, 43);
    SetButtonPicture(&pictured, QStringLiteral(".\\Imprimir1.bmp"));
    EXPECT_TRUE(pictured.text().isEmpty());
    EXPECT_FALSE(pictured.icon().isNull());
    EXPECT_EQ(pictured.toolTip(), QStringLiteral("Imprimir"));
    EXPECT_EQ(pictured.iconSize(), QSize(32, 32));

    QPushButton tipped(QStringLiteral("Cancelar"), &form);
    tipped.setToolTip(QStringLiteral("Salir sin grabar"));
    SetButtonPicture(&tipped, QStringLiteral(".\\Cancelar2.jpg"));
    EXPECT_EQ(tipped.toolTip(), QStringLiteral("Salir sin grabar"));  // its own tip stays

    // A wide button keeps its caption (and its key) beside the picture.
    QPushButton wide(QStringLiteral("&Grabar"), &form);
    wide.setGeometry(0, 100, 89, 23);
    SetButtonPicture(&wide, QStringLiteral(".\\Grabar.jpg"));
    EXPECT_EQ(wide.text(), QStringLiteral("&Grabar"));
    EXPECT_FALSE(wide.icon().isNull());
    EXPECT_LE(wide.sizeHint().width(), wide.width());

    QPushButton captioned(QStringLiteral("Trabajar con las declaraciones"), &form);
    captioned.setGeometry(0, 50, 43, 43);
    SetButtonPicture(&captioned, QStringLiteral(".\\NoHayTal.jpg"));
    EXPECT_EQ(captioned.text(), QStringLiteral("Trabajar con las declaraciones"));
    EXPECT_GE(captioned.width(), captioned.sizeHint().width());
}

TEST(ProgramPicturesTest, EveryWindowWithoutItsOwnIconGetsTheProgramsIcon) {
    PictureFolder folder;
    SetProgramIcon();
    QWidget window;
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.windowIcon().pixmap(64).toImage().convertToFormat(QImage::Format_ARGB32),
              ProgramPicture(QStringLiteral("Tesalda.ico")).convertToFormat(QImage::Format_ARGB32));
}
