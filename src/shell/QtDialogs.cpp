#include "shell/QtDialogs.h"

#include "shell/NeverMinimized.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace tarvi::shell {

namespace {
QMessageBox::Icon ToQt(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Critical: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString Caption(const std::string& caption) {
    return QString::fromStdString(caption.empty() ? std::string(kAppTitle) : caption);
}
}  // namespace

namespace {
// A message box sizes itself for its text and buttons only; widen it so its caption is whole.
void FitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(CaptionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                  0, 1, grid->columnCount());
}

// A box waits for its answer: its frame offers no minimize or maximize (minimizing it would hide
// the program behind a box nobody sees), only its title and close.
void BoxFrame(QMessageBox& box) {
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    KeepFromMinimizing(box);
}

// A folder that does not exist (any more) falls back to home.
QString Folder(const std::string& folder) {
    const QString f = QString::fromStdString(folder);
    return QFileInfo(f).isDir() ? f : QDir::homePath();
}

// A modal box takes the keyboard from the form that asked; when it closes, the window system
// gives the frame back its activation but not the box that had the focus. Hand it back, so a
// correction typed right after a refusal reaches the box.
class KeepFocus {
public:
    KeepFocus() : widget_(QApplication::focusWidget()) {}
    ~KeepFocus() {
        if (!widget_ || !widget_->isVisible() || !widget_->isEnabled())
            return;
        QWidget* top = widget_->window();
        if (!top->isActiveWindow())
            top->activateWindow();
        widget_->setFocus(Qt::ActiveWindowFocusReason);
    }
    KeepFocus(const KeepFocus&) = delete;
    KeepFocus& operator=(const KeepFocus&) = delete;

private:
    QPointer<QWidget> widget_;
};

// The list's size, type and date columns fit their texts and the name takes the rest (Qt's own
// widths cut "55,0 KiB" and the dates); the focus comes back to the form's box as after a message.
bool RunFileDialog(QFileDialog& dialog, std::string& chosen) {
    dialog.resize(dialog.sizeHint().expandedTo(QSize(860, 480)));
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    const KeepFocus keep;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        chosen.clear();
        return false;
    }
    chosen = dialog.selectedFiles().first().toStdString();
    return true;
}
}  // namespace

void QtDialogs::message(const std::string& text, BoxIcon icon, const std::string& caption) {
    QMessageBox box(ToQt(icon), Caption(caption), QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    BoxFrame(box);
    FitCaption(box);
    const KeepFocus keep;
    box.exec();
}

bool QtDialogs::ask(const std::string& text, bool defaultYes, BoxIcon icon, const std::string& caption) {
    QMessageBox box(ToQt(icon), Caption(caption), QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(defaultYes ? yes : no);
    box.setEscapeButton(no);
    BoxFrame(box);
    FitCaption(box);
    const KeepFocus keep;
    box.exec();
    return box.clickedButton() == yes;
}

bool QtDialogs::chooseFile(const std::string& title, const std::string& initialFolder,
                           const std::string& extension, std::string& chosen) {
    QString filters;
    if (!extension.empty()) {
        // The entry is labelled with the pattern itself; files of either spelling match.
        const QString pattern = QStringLiteral("*.") + QString::fromStdString(extension);
        filters = pattern.toUpper() + QStringLiteral(" (") + pattern.toLower() + QLatin1Char(' ') + pattern.toUpper() +
                  QStringLiteral(");;");
    }
    filters += QStringLiteral("Todos los archivos (*)");
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title), Folder(initialFolder), filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The list shows each entry's label only, not its patterns again.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    return RunFileDialog(dialog, chosen);
}

bool QtDialogs::chooseSaveFile(const std::string& title, const std::string& suggestedPath,
                               const std::string& extension, std::string& chosen) {
    QString filter;
    if (!extension.empty()) {
        const QString ext = QString::fromStdString(extension);
        filter = ext.toUpper() + QStringLiteral(" (*.") + ext.toLower() + QLatin1Char(')');
    }
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title), QString::fromStdString(suggestedPath),
                       filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without its extension still makes a file of that kind.
    dialog.setDefaultSuffix(QString::fromStdString(extension));
    return RunFileDialog(dialog, chosen);
}

bool QtDialogs::chooseFolder(const std::string& title, const std::string& initialFolder, std::string& chosen) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title), Folder(initialFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return RunFileDialog(dialog, chosen);
}

bool QtDialogs::openDocument(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace tarvi::shell
