#include "db/Database.h"
#include "db/DbErrorReaction.h"

#include <gtest/gtest.h>

namespace tarvi::db::test {
namespace {

// The table alone, without any box: procedures rely on it to word their faults.
TEST(DbErrorReaction, WordsWithoutShowing) {
    const DbErrorReaction failed = DbErrorReactionFor(kErrFailed, "disco lleno");
    EXPECT_EQ(failed.box, ErrorBox::Message);
    EXPECT_EQ(failed.text, "Error No. 3000 disco lleno");
    EXPECT_EQ(failed.returned, kErrFailed);

    const DbErrorReaction picture = DbErrorReactionFor(kErrPathNotFound, "Path not found");
    EXPECT_EQ(picture.box, ErrorBox::None);
    EXPECT_EQ(picture.returned, kErrPictureMissing);

    EXPECT_TRUE(DbErrorReactionFor(kErrFormEndProgram, "Fin").endProgram);
    EXPECT_EQ(DbErrorReactionFor(kErrChangedByOther).box, ErrorBox::Question);
}

}  // namespace
}  // namespace tarvi::db::test
