/*
 * Draws the program's built-in button pictures and its icon with QPainter, each on a 64-unit grid
 * that ProgramPicture scales to the size asked for. Pictures are found by bare file name, ignoring
 * case, in one fixed table. The shared helpers Outline, Sheet and Arrow give the pictures one pen
 * style and the paper sheet that several of them use. Button pictures are painted over the
 * button-face grey and the icon over transparency. WriteProgramPictures stores in a folder each
 * table picture that is not already there, in the format its name's suffix gives.
 */
#include "shell/ProgramPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvi::shell {

namespace {

// Every picture is drawn on a 64 x 64 grid, scaled to the size asked for.
const QColor kFace(240, 240, 240);  // the button face the pictures stand on
const QColor kInk(60, 60, 60);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 100, 180);
const QColor kGreen(40, 145, 70);
const QColor kRed(200, 45, 45);
const QColor kYellow(240, 190, 60);

// Round joins and caps soften polygon corners and line ends. The width is in grid units and scales
// with the picture: width 2 at size 32 draws 1 pixel.
QPen Outline(QColor colour = kInk, double width = 2) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A sheet of paper with a folded corner and a few lines of text.
void Sheet(QPainter& p, QRectF r, bool lines = true) {
    // The fold is 30% of the width, and the outline cuts the top right corner from fold units left
    // of it to fold units below it. For the 36 x 50 sheet at (10, 6), a fold of 10.8 cuts from
    // (35.2, 6) to (46, 16.8).
    const double fold = r.width() * 0.3;
    const QPolygonF sheet(
        {r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(), r.bottomLeft()});
    p.setPen(Outline());
    p.setBrush(kPaper);
    p.drawPolygon(sheet);
    p.setBrush(QColor(215, 215, 215));
    // The grey triangle is the folded-over flap behind the cut.
    p.drawPolygon(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                             QPointF(r.right(), r.top() + fold)}));
    if (!lines)
        return;
    p.setPen(Outline(QColor(150, 150, 150), 2));
    // Text lines start 6 below the fold, 7 apart and inset 6 on each side, and they stop 5 above
    // the bottom. That sheet gets lines at y 22.8, 29.8, 36.8, 43.8 and 50.8, and no line at 57.8
    // because it is past 51.
    for (double y = r.top() + fold + 6; y < r.bottom() - 5; y += 7)
        p.drawLine(QPointF(r.left() + 6, y), QPointF(r.right() - 6, y));
}

// An arrow along a straight line, its head at `to`.
void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width = 7) {
    // The head is 1.9 times the width long and spreads 0.8 of that to each side. from and to must
    // differ, because the length divides. For Import's arrow from (32, 4) to (32, 44) at width 8:
    // the head is 15.2, the base is (32, 28.8), and the head corners are (19.84, 28.8) and (44.16,
    // 28.8).
    const double head = width * 1.9;
    const QLineF back = QLineF(to, from);
    // y is negated because screen y grows downward, which makes the side vector below
    // perpendicular to the shaft.
    const double angle = std::atan2(-(to.y() - from.y()), to.x() - from.x());
    const QPointF base = back.pointAt(head / back.length());
    // The flat-capped shaft stops at the head's base, so it does not poke past the tip.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, base);
    const QPointF side(std::sin(angle) * head * 0.8, std::cos(angle) * head * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({to, base + side, base - side}));
}

// Two arrows chasing each other round a circle.
void Refresh(QPainter& p) {
    // The ring has its centre at (32, 32) and radius 18. drawArc counts in sixteenths of a degree,
    // counterclockwise from three o'clock, so the arcs span 30 to 150 and 210 to 330 degrees.
    const QRectF ring(14, 14, 36, 36);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 7, Qt::SolidLine, Qt::FlatCap));
    for (int start : {30, 210}) {
        p.drawArc(ring, start * 16, 120 * 16);
        // The head at the arc's end, pointing on round the circle.
        const double end = (start + 120) * std::numbers::pi / 180;
        // tip is the arc's end point (sine negated for screen y), and out is its radius direction.
        // For start 30 the end is at 150 degrees: tip (16.41, 23), along (-0.5, 0.866), so the
        // head's point lands at (10.91, 32.53).
        const QPointF tip(32 + 18 * std::cos(end), 32 - 18 * std::sin(end));
        const QPointF along(-std::sin(end), -std::cos(end));  // the direction of travel
        const QPointF out(std::cos(end), -std::sin(end));
        const QPointF ahead = tip + along * 11;
        // Without the save and restore, the second arc would be drawn with no pen.
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({ahead, tip + out * 9, tip - out * 9}));
        p.restore();
    }
}

void Cancel(QPainter& p) {
    p.setPen(Outline(QColor(140, 20, 20), 2));
    p.setBrush(kRed);
    p.drawEllipse(QRectF(8, 8, 48, 48));
    p.setPen(QPen(kPaper, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 22), QPointF(42, 42));
    p.drawLine(QPointF(42, 22), QPointF(22, 42));
}

// A floppy disk: what every office program saves with.
void Save(QPainter& p) {
    // The body has its top right corner cut off; the shutter, its slot and the label are drawn
    // over it.
    const QPolygonF body({{10, 8}, {48, 8}, {56, 16}, {56, 56}, {10, 56}});
    p.setPen(Outline(QColor(20, 45, 90)));
    p.setBrush(kBlue);
    p.drawPolygon(body);
    p.setBrush(QColor(210, 215, 225));
    p.drawRect(QRectF(20, 8, 24, 15));
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(36, 11, 5, 9));
    p.setPen(Outline(QColor(20, 45, 90)));
    p.setBrush(kPaper);
    p.drawRect(QRectF(17, 32, 32, 24));
    p.setPen(Outline(QColor(150, 150, 150), 2));
    for (double y : {39.0, 45.0, 51.0})
        p.drawLine(QPointF(22, y), QPointF(44, y));
}

void Edit(QPainter& p) {
    Sheet(p, QRectF(10, 6, 36, 50));
    // A pencil across the sheet, its point at the lower left.
    p.save();
    // The pencil is drawn upright around its own origin, and the translate and rotate set it
    // aslant. The restore then drops that transform.
    p.translate(36, 38);
    p.rotate(-45);
    p.setPen(Outline(QColor(120, 80, 20), 1.5));
    p.setBrush(kYellow);
    p.drawRect(QRectF(-4, -22, 9, 30));
    p.setBrush(QColor(230, 120, 120));
    p.drawRect(QRectF(-4, -28, 9, 6));
    p.setBrush(QColor(240, 215, 170));
    p.drawPolygon(QPolygonF({QPointF(-4, 8), QPointF(5, 8), QPointF(0.5, 18)}));
    p.restore();
}

void New(QPainter& p) {
    Sheet(p, QRectF(10, 6, 36, 50));
    p.setPen(Outline(QColor(20, 90, 40), 2));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(32, 32, 26, 26));
    p.setPen(QPen(kPaper, 5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(45, 37), QPointF(45, 53));
    p.drawLine(QPointF(37, 45), QPointF(53, 45));
}

void Print(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(kPaper);
    p.drawRect(QRectF(18, 6, 28, 20));  // paper going in
    p.setBrush(QColor(150, 155, 165));
    p.drawRoundedRect(QRectF(6, 22, 52, 24), 4, 4);
    p.setBrush(QColor(90, 95, 105));
    p.drawRect(QRectF(14, 38, 36, 6));
    p.setBrush(kPaper);
    p.drawRect(QRectF(16, 42, 32, 16));  // the printed sheet
    p.setPen(Outline(QColor(150, 150, 150), 2));
    p.drawLine(QPointF(21, 49), QPointF(43, 49));
    p.drawLine(QPointF(21, 54), QPointF(37, 54));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(49, 27, 5, 5));
}

// A list with its chosen row marked and a hand's arrow on it.
void Select(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 8, 44, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 120, 210));
    // The blue band is the chosen row, and the white line at y 30 stands for its text.
    p.drawRect(QRectF(8, 25, 40, 10));
    p.setPen(Outline(QColor(150, 150, 150), 2));
    for (double y : {16.0, 44.0})
        p.drawLine(QPointF(11, y), QPointF(44, y));
    p.setPen(Outline(kPaper, 2));
    p.drawLine(QPointF(11, 30), QPointF(44, 30));
    // The mouse pointer.
    const QPolygonF pointer({{38, 28}, {38, 58}, {45, 51}, {50, 61}, {55, 59}, {50, 49}, {59, 48}});
    p.setPen(Outline(Qt::black, 1.5));
    p.setBrush(kPaper);
    p.drawPolygon(pointer);
}

void Search(QPainter& p) {
    // The handle is drawn first, so the lens covers its inner end.
    p.setPen(QPen(QColor(90, 60, 30), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 38), QPointF(54, 54));
    p.setPen(Outline(kInk, 4));
    p.setBrush(QColor(190, 220, 245));
    p.drawEllipse(QRectF(8, 8, 34, 34));
    p.setPen(Outline(kPaper, 3));
    p.drawArc(QRectF(15, 15, 20, 20), 100 * 16, 70 * 16);
}

void Delete(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(24, 6, 16, 8), 2, 2);  // handle
    p.drawRoundedRect(QRectF(10, 12, 44, 8), 2, 2);  // lid
    const QPolygonF can({{14, 22}, {50, 22}, {46, 58}, {18, 58}});
    p.drawPolygon(can);
    p.setPen(Outline(kInk, 2.5));
    // Each stripe leans toward the centre line by a tenth of its offset from it, following the
    // can's taper: x 24 ends at 24.8, 40 ends at 39.2, and 32 stays upright.
    for (double x : {24.0, 32.0, 40.0})
        p.drawLine(QPointF(x, 28), QPointF(x - (x - 32) * 0.1, 52));
}

// A banknote with a coin on it.
void Payment(QPainter& p) {
    p.setPen(Outline(QColor(20, 90, 40)));
    p.setBrush(QColor(120, 190, 120));
    p.drawRect(QRectF(4, 16, 50, 28));
    p.setBrush(QColor(170, 220, 170));
    p.drawEllipse(QRectF(19, 20, 20, 20));
    p.setPen(Outline(QColor(20, 90, 40), 1.5));
    p.drawRect(QRectF(8, 20, 42, 20));
    p.setPen(Outline(QColor(140, 100, 10)));
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(36, 36, 22, 22));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(41, 41, 12, 12));
}

// A tray with an arrow coming down into it.
void Import(QPainter& p) {
    p.setPen(Outline());
    p.setBrush(QColor(170, 175, 185));
    // The dip in the tray's rim is where the arrow's tip lands, at y 44.
    const QPolygonF tray({{6, 40}, {20, 40}, {24, 47}, {40, 47}, {44, 40}, {58, 40}, {58, 58}, {6, 58}});
    p.drawPolygon(tray);
    Arrow(p, QPointF(32, 4), QPointF(32, 44), kBlue, 8);
}

// A sheet with an arrow coming out of it: a file made.
void MakeFile(QPainter& p) {
    Sheet(p, QRectF(6, 6, 36, 50));
    Arrow(p, QPointF(26, 44), QPointF(60, 44), kGreen, 8);
}

// A folder holding its statements.
void Folder(QPainter& p) {
    p.setPen(Outline(QColor(140, 100, 10)));
    p.setBrush(QColor(225, 170, 50));
    // The back is drawn first, then a sheet without lines, then the front, so the sheet shows only
    // above y 30.
    const QPolygonF back({{4, 14}, {22, 14}, {27, 20}, {58, 20}, {58, 56}, {4, 56}});
    p.drawPolygon(back);
    Sheet(p, QRectF(16, 10, 34, 38), false);
    p.setPen(Outline(QColor(140, 100, 10)));
    p.setBrush(kYellow);
    const QPolygonF front({{4, 30}, {58, 30}, {58, 56}, {4, 56}});
    p.drawPolygon(front);
}

void Cut(QPainter& p) {
    p.setPen(QPen(QColor(130, 135, 145), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 6), QPointF(40, 40));
    p.drawLine(QPointF(42, 6), QPointF(24, 40));
    p.setPen(Outline(kRed, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(8, 38, 18, 18));
    p.drawEllipse(QRectF(38, 38, 18, 18));
}

void Copy(QPainter& p) {
    Sheet(p, QRectF(6, 4, 32, 40));
    Sheet(p, QRectF(24, 20, 32, 40));
}

void Paste(QPainter& p) {
    p.setPen(Outline(QColor(110, 70, 30)));
    p.setBrush(QColor(185, 130, 70));
    p.drawRoundedRect(QRectF(6, 10, 40, 48), 4, 4);
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(16, 4, 20, 10), 3, 3);
    Sheet(p, QRectF(26, 22, 32, 38));
}

void Help(QPainter& p) {
    p.setPen(Outline(QColor(20, 60, 120)));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    // The question mark: a hook, its stem and its dot.
    QPainterPath hook;
    hook.moveTo(23, 25);
    hook.cubicTo(23, 13, 41, 13, 41, 24);
    hook.cubicTo(41, 31, 32, 31, 32, 39);
    p.setPen(QPen(kPaper, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(28.5, 44, 7, 7));
}

// The program's own mark: a stamped document, for the stamp tax it keeps.
void ProgramIcon(QPainter& p) {
    p.setPen(Qt::NoPen);
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(55, 120, 200));
    tile.setColorAt(1, QColor(25, 70, 140));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0, 0, 64, 64), 10, 10);
    Sheet(p, QRectF(12, 7, 34, 46));
    p.setPen(Outline(QColor(120, 20, 20), 2));
    p.setBrush(kRed);
    p.drawEllipse(QRectF(30, 32, 26, 26));
    p.setBrush(Qt::NoBrush);
    p.setPen(Outline(QColor(250, 210, 210), 2));
    p.drawEllipse(QRectF(35, 37, 16, 16));
}

struct Picture {
    const char* name;
    void (*paint)(QPainter&);
    bool onFace;  // drawn on the button face; the window icon has its own tile
};

// The table is built once, on first use. Paint.bmp reuses the Refresh drawing. This order is the
// order that ProgramPictureNames gives and that WriteProgramPictures writes in.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures{
        {"Cancelar2.jpg", Cancel, true},       {"Grabar.jpg", Save, true},
        {"Refrescar1.jpg", Refresh, true},     {"Modificar2.jpg", Edit, true},
        {"Nuevo1.bmp", New, true},             {"Imprimir1.bmp", Print, true},
        {"Seleccionar.jpg", Select, true},     {"Buscar4.jpg", Search, true},
        {"Borrar2.bmp", Delete, true},         {"Pago.jpg", Payment, true},
        {"Importar.jpg", Import, true},        {"GenerarArchivo.jpg", MakeFile, true},
        {"Trabajar con DDJJ1.bmp", Folder, true}, {"Cut.bmp", Cut, true},
        {"Copy.bmp", Copy, true},              {"Paste.bmp", Paste, true},
        {"Paint.bmp", Refresh, true},          {"Help.bmp", Help, true},
        {"Tesalda.ico", ProgramIcon, false},
    };
    return pictures;
}

// The bare file name: the folder part of ".\Grabar.jpg" dropped.
QString FileNameOf(const QString& name) {
    // Backslashes become slashes so that either separator ends the folder part. With no separator,
    // lastIndexOf gives -1 and the whole name stays; " img\Nuevo1.bmp " gives "Nuevo1.bmp".
    QString n = name.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

QStringList ProgramPictureNames() {
    QStringList names;
    for (const Picture& p : Pictures())
        names << QString::fromLatin1(p.name);
    return names;
}

// A name that matches no table entry gives a null image. A match is drawn on a size x size image
// scaled from the 64-unit grid, so size 48 scales by 0.75. The ARGB format holds the icon's
// transparent background.
QImage ProgramPicture(const QString& name, int size) {
    const QString file = FileNameOf(name);
    for (const Picture& picture : Pictures()) {
        if (file.compare(QString::fromLatin1(picture.name), Qt::CaseInsensitive) != 0)
            continue;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(picture.onFace ? kFace : QColor(Qt::transparent));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 64.0, size / 64.0);
        picture.paint(painter);
        return image;
    }
    return {};
}

bool WriteProgramPictures(const QString& folder, QString& failed) {
    // mkpath also succeeds for a folder that is already there. On failure, failed names the
    // folder.
    if (!QDir().mkpath(folder)) {
        failed = folder;
        return false;
    }
    // A picture the office put there under one of these names (in any case, as the forms find
    // them) is the office's: it stays as it is.
    const QStringList present = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : ProgramPictureNames()) {
        if (present.contains(name, Qt::CaseInsensitive))
            continue;
        const QString path = QDir(folder).filePath(name);
        const bool icon = name.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive);
        // The .ico is written at 48 pixels and the others at 64.
        QImage image = ProgramPicture(name, icon ? 48 : 64);
        // Pictures without transparency are written flat on their face colour (JPEG, BMP).
        if (!icon)
            image = image.convertToFormat(QImage::Format_RGB32);
        // The format comes from the lowercase suffix: jpg, bmp or ico. The quality setting matters
        // for the JPEG files. The first write that fails stops the loop and puts its path in
        // failed; files written before it stay.
        QImageWriter writer(path, QFileInfo(name).suffix().toLower().toLatin1());
        writer.setQuality(95);
        if (!writer.write(image)) {
            failed = path;
            return false;
        }
    }
    return true;
}

}  // namespace tarvi::shell
