#include "shell/Pictures.h"

#include "shell/FormParts.h"
#include "shell/ProgramPictures.h"

#include "common/ImagePath.h"
#include "common/Ini.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace tarvi::shell {

namespace {
std::string& GraphFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void SetGraphPath(const std::string& folder) { GraphFolder() = folder; }

const std::string& GraphPath() {
    if (GraphFolder().empty())
        GraphFolder() = tarvi::ProgramFolder();
    return GraphFolder();
}

QPixmap LoadPicture(const QString& name) {
    if (name.isEmpty())
        return {};
    const std::string path = ResolveImagePath(name.toStdString(), GraphPath());
    QPixmap pixmap;
    if (!path.empty() && pixmap.load(QString::fromStdString(path)))
        return pixmap;
    // Not in the folder (or not a picture): the program's own drawing of it, when it has one.
    return QPixmap::fromImage(ProgramPicture(name));
}

QIcon LoadIcon(const QString& name) {
    const QPixmap p = LoadPicture(name);
    return p.isNull() ? QIcon() : QIcon(p);
}

void SetPicture(QLabel* label, const QString& name, bool stretch) {
    const QPixmap p = LoadPicture(name);
    if (p.isNull()) {
        label->clear();
        return;
    }
    label->setPixmap(p);
    label->setScaledContents(stretch);
}

void SetButtonPicture(QAbstractButton* button, const QString& name) {
    const QIcon icon = LoadIcon(name);
    if (icon.isNull()) {
        // The caption stands in for the picture: the button is at least as wide as it.
        if (!button->text().isEmpty())
            button->resize(std::max(button->width(), button->sizeHint().width()), button->height());
        return;
    }
    const int side = std::min(button->width(), button->height()) * 3 / 4;
    button->setIconSize(QSize(side, side));
    button->setIcon(icon);
    // The caption stays where the button holds it beside the picture; on a picture button too
    // small for both the picture stands for it and the caption becomes the button's tip.
    if (!button->text().isEmpty() && button->sizeHint().width() > button->width()) {
        if (button->toolTip().isEmpty())
            button->setToolTip(QString(button->text()).remove(QLatin1Char('&')));
        button->setText(QString());
    }
}

void SetProgramIcon() {
    QApplication::setWindowIcon(LoadIcon(QStringLiteral("Tesalda.ico")));
}

QLabel* AddBackgroundPicture(QWidget* form, const QString& objectName) {
    auto* label = new BackgroundPicture(form, {}, objectName);
    label->setGeometry(form->rect());
    return label;
}

}  // namespace tarvi::shell
