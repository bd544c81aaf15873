#include "shell/Pictures.h"

#include "shell/FormParts.h"

#include "common/ImagePath.h"
#include "common/Ini.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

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
    if (path.empty())
        return {};
    QPixmap pixmap;
    if (!pixmap.load(QString::fromStdString(path)))
        return {};
    return pixmap;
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
    if (icon.isNull())
        return;
    button->setIcon(icon);
    button->setIconSize(button->size() * 3 / 4);
}

QLabel* AddBackgroundPicture(QWidget* form, const QString& objectName) {
    auto* label = new BackgroundPicture(form, {}, objectName);
    label->setGeometry(form->rect());
    return label;
}

}  // namespace tarvi::shell
