#include "common/ReportFileName.h"

#include "common/Format.h"

#include <string_view>

namespace tarvi {

std::string ReportFileName(const std::vector<std::string>& parts) {
    std::string name;
    for (const std::string& part : parts) {
        const std::string text = Trim(part);
        if (text.empty())
            continue;
        if (!name.empty())
            name += ' ';
        name += text;
    }
    for (char& ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Also the characters other systems of the office refuse, so the file can be copied there.
        if (c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos)
            ch = '-';
    }
    // A leading dot would hide the file.
    name.erase(0, name.find_first_not_of(". "));
    return name.empty() ? std::string("Reporte") : name;
}

}  // namespace tarvi
