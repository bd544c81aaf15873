#include "presentation/SubmissionWriter.h"

#include "common/Format.h"
#include "common/Leftovers.h"
#include "common/SystemError.h"
#include "common/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cctype>
#include <cerrno>
#include <optional>

namespace tarvi::presentation {

bool IsSafeAgentNumber(const std::string& agent) {
    if (Trim(agent).empty() || agent.find_first_not_of('.') == std::string::npos)
        return false;
    for (char ch : agent) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos)
            return false;
    }
    // C1 control characters (U+0080-U+009F) in UTF-8.
    for (std::size_t i = 0; i + 1 < agent.size(); ++i)
        if (static_cast<unsigned char>(agent[i]) == 0xC2 && static_cast<unsigned char>(agent[i + 1]) < 0xA0)
            return false;
    return true;
}

std::string SubmissionFileName(const StatementKey& key) {
    const std::string month = FormatFixed(std::int64_t{key.month} + 100, 3, 0).substr(1, 2);
    const std::string sequence = key.sequence == 0 ? "0" : Trim(FormatFixed(std::int64_t{key.sequence}, 10, 0));
    return key.agent + "_" + FormatFixed(std::int64_t{key.year}, 4, 0) + month + sequence + ".dat";
}

std::string SubmissionFilePath(const std::string& chosenFolder, const std::string& fileName) {
    const QString folder = QString::fromStdString(Trim(chosenFolder));
    if (folder.isEmpty() || fileName.empty())
        return {};
    const QString separator = QDir::separator();
    const QString path = (folder.endsWith(separator) || folder.endsWith(QLatin1Char('/')) ? folder : folder + separator) +
                         QString::fromStdString(fileName);
    // The name must not lead anywhere but into the chosen folder.
    const QString parent = QFileInfo(QDir::cleanPath(QDir::fromNativeSeparators(path))).absolutePath();
    if (QDir::cleanPath(parent) != QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath()))
        return {};
    return path.toStdString();
}

namespace {

// The file is written beside its final name, under that name followed by "." and six letters
// or digits, and renamed once whole: a run killed in between leaves that file, which the next
// run into the same folder removes unless its writer is still at work.
void RemoveWritingLeftovers(const std::string& path) {
    const QFileInfo target(QString::fromStdString(path));
    const std::string prefix = target.fileName().toStdString() + ".";
    RemoveLeftovers(target.absolutePath().toStdString(), [&](const std::string& name) -> std::optional<std::string> {
        if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0)
            return std::nullopt;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(name[i])))
                return std::nullopt;
        return name;
    });
}

}  // namespace

bool WriteSubmissionFile(const std::string& path, const std::vector<db::ArchivoRecord>& lines, std::string& error) {
    std::string bytes;
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.archivoChar.size() + 6;
    bytes.reserve(size);
    for (const auto& l : lines) {
        bytes += std::to_string(l.archivoLin);
        bytes.push_back('|');
        if (!EncodeWindows1252(l.archivoChar, bytes)) {
            error = "La línea " + std::to_string(l.archivoNro) + " tiene un carácter que el archivo no admite.";
            return false;
        }
        bytes += "\r\n";
    }
    RemoveWritingLeftovers(path);
    QSaveFile file(QString::fromStdString(path));
    file.setDirectWriteFallback(false);
    // The system's reason, in words (its own text is English); errno is cleared before each call
    // so an earlier one's is never taken for it.
    const auto because = [&path] {
        if (errno != 0)
            return SystemErrorWords(errno);
        // The last step, giving the file its name, leaves no reason when a folder holds the name.
        if (QFileInfo(QString::fromStdString(path)).isDir())
            return std::string("es una carpeta");
        return std::string("no se pudo escribir");
    };
    const auto failed = [&] {
        error = "No se pudo grabar el archivo " + path + ": " + because() + ".";
        file.cancelWriting();
        return false;
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // Held until the file has its name: another workstation's run never takes it for a leftover.
    const WriterLock writing = WriterLock::onOpenFile(file.handle());
    errno = 0;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return failed();
    errno = 0;
    if (!file.commit()) {
        error = "No se pudo grabar el archivo " + path + ": " + because() + ".";
        return false;
    }
    return true;
}

}  // namespace tarvi::presentation
