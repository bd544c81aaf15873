/*
 * Tests ReportFileName, which joins a report's identifying parts into one file name. Parts are
 * trimmed and empty ones dropped, and characters some file systems refuse each become '-'. Leading
 * dots are removed, and "Reporte" is used when nothing is left.
 */
#include "common/ReportFileName.h"

#include <gtest/gtest.h>

using namespace tarvi;

TEST(ReportFileNameTest, JoinsThePartsThatTellTheDocumentApartInANameEveryFileSystemTakes) {
    struct Case {
        std::vector<std::string> parts;
        std::string name;
    } cases[] = {
        {{"F-0184", "AG1", "2024/03-0"}, "F-0184 AG1 2024-03-0"},
        {{"F-0185", " A-1  ", "Constancia", "000151/2024", ""}, "F-0185 A-1 Constancia 000151-2024"},
        {{"F-0186", "A:1*?", "Boleta 57"}, "F-0186 A-1-- Boleta 57"},
        {{"Detalle", "a\\b\"c<d>e|f\tg"}, "Detalle a-b-c-d-e-f-g"},
        {{"..", "..hidden"}, "hidden"},
        {{"Último", "Peña"}, "Último Peña"},
        {{"", "  "}, "Reporte"},
        {{".."}, "Reporte"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportFileName(c.parts), c.name);
}
