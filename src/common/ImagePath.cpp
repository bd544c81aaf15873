#include "common/ImagePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cctype>

namespace tarvi {
namespace {

bool hasDrive(const std::string& s) {
    return s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

// Walks `relative` from `base` one part at a time, taking a case-blind match where the exact
// name is missing. Returns "" when a part has no match.
QString findCaseBlind(const QString& base, const QString& relative) {
    QString current = base;
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i == parts.size() - 1;
        QString next = current.isEmpty() || current.endsWith('/') ? current + part : current + '/' + part;
        if (!QFileInfo::exists(next)) {
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries =
                dir.entryList(last ? QDir::Files | QDir::Dirs | QDir::Hidden : QDir::Dirs | QDir::Hidden,
                              QDir::Name);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match == entries.end()) return {};
            next = current.isEmpty() || current.endsWith('/') ? current + *match : current + '/' + *match;
        }
        current = next;
    }
    return current;
}

}  // namespace

std::string ResolveImagePath(const std::string& name, const std::string& graphPath) {
    std::string n = name;
    // Blanks around the name are not part of it.
    n.erase(0, n.find_first_not_of(' '));
    n.erase(n.find_last_not_of(' ') + 1);
    if (n.empty()) return {};
    std::replace(n.begin(), n.end(), '\\', '/');

    QString base;
    QString relative;
    if (n.front() == '/') {
        base = QStringLiteral("/");
        relative = QString::fromStdString(n.substr(1));
    } else if (hasDrive(n)) {
        // A drive of the old machine means nothing here: look for it as written only.
        return QFileInfo(QString::fromStdString(n)).isFile() ? n : std::string();
    } else {
        while (n.rfind("./", 0) == 0) n.erase(0, 2);
        std::string folder = graphPath;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        base = QString::fromStdString(folder);
        relative = QString::fromStdString(n);
    }
    if (relative.isEmpty()) return {};
    const QString found = findCaseBlind(base, relative);
    if (found.isEmpty() || !QFileInfo(found).isFile()) return {};
    return found.toStdString();
}

}  // namespace tarvi
