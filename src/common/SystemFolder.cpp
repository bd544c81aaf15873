/*
 * Returns the data file's folder from its absolute path, or from the path as given when it cannot
 * be made absolute.
 */
#include "common/SystemFolder.h"

#include <filesystem>
#include <system_error>

namespace tarvi {

namespace fs = std::filesystem;

std::string SystemFolder(const std::string& dataFile) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(dataFile), ec);
    return (ec ? fs::path(dataFile) : absolute).parent_path().string();
}

}  // namespace tarvi
