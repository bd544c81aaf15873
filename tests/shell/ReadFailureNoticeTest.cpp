// A read the data file refused during the program's work is said once, in the person's words,
// with what to do about it: a damaged file is not a read to try again.
#include "support/ShellFixture.h"

#include <sqlcipher/sqlite3.h>

namespace tarvi::test {
namespace {

class ReadFailureNotice : public ShellTest {};

TEST_F(ReadFailureNotice, SaysWhatTheEnginesCodeMeansNeverItsWords) {
    const struct {
        int code;
        const char* says;
        const char* never;
    } cases[] = {
        {SQLITE_CORRUPT, "está dañado", "Intente nuevamente"},
        {SQLITE_NOTADB, "Restaurar Datos del Sistema", "Intente nuevamente"},
        {SQLITE_BUSY, "reservado por otra estación de trabajo", "dañado"},
        {SQLITE_IOERR_READ, "verifique el acceso a la carpeta de datos", "dañado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        tdb.db().clearReadFailure();
        tdb.dialogs().clear();
        tdb.db().noteReadFailure(c.code, "database disk image is malformed");
        tdb.db().noteReadFailure(c.code, "database disk image is malformed");  // said once
        QApplication::processEvents();
        const std::vector<std::string> texts = tdb.dialogs().texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.says), std::string::npos) << texts[0];
        EXPECT_EQ(texts[0].find(c.never), std::string::npos) << texts[0];
        EXPECT_EQ(texts[0].find("malformed"), std::string::npos) << texts[0];
    }
}

}  // namespace
}  // namespace tarvi::test
