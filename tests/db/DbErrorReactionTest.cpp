#include "db/Database.h"
#include "db/DbErrorReaction.h"

#include <gtest/gtest.h>

namespace tarvi::db::test {
namespace {

// The table alone, without any box: procedures rely on it to word their faults.
TEST(DbErrorReaction, WordsWithoutShowing) {
    const DbErrorReaction picture = DbErrorReactionFor(kErrPathNotFound, "Path not found");
    EXPECT_EQ(picture.box, ErrorBox::None);
    EXPECT_EQ(picture.returned, kErrPictureMissing);

    EXPECT_TRUE(DbErrorReactionFor(kErrFormEndProgram, "Fin").endProgram);
    EXPECT_EQ(DbErrorReactionFor(kErrChangedByOther).box, ErrorBox::Question);
    // A number of a form's own keeps its words after the number.
    EXPECT_EQ(DbErrorReactionFor(1201, "fuera de rango").text, "Error No. 1201 fuera de rango");
}

// The data file's own errors carry the engine's words as their description: the box says in
// Spanish what happened, with the number, and the engine's words are kept for the log only.
TEST(DbErrorReaction, TheDataFilesErrorsAreSaidInSpanishWithTheirNumber) {
    struct Case {
        int number;
        const char* engineWords;
        std::string text;
    };
    const Case cases[] = {
        {kErrLocked, "BEGIN IMMEDIATE: database is locked",
         "Error No. 3260 Otra estación de trabajo tiene reservado el archivo de datos: no se modificó nada. Intente "
         "nuevamente."},
        {kErrFailed, "disk I/O error",
         "Error No. 3000 No se pudo grabar en el archivo de datos: no se modificó nada. Intente nuevamente; si vuelve a "
         "ocurrir, verifique el acceso a la carpeta de datos."},
        {kErrNoCurrentRecord, "no such row", "Error No. 3021 No se encontro el registro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const DbErrorReaction r = DbErrorReactionFor(c.number, c.engineWords);
        EXPECT_EQ(r.box, ErrorBox::Message);
        EXPECT_EQ(r.returned, c.number);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.text.find(c.engineWords), std::string::npos);
        EXPECT_EQ(r.engineWords, c.engineWords);
    }
}

}  // namespace
}  // namespace tarvi::db::test
