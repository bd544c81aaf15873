// A table that could not be read is told as a fault, never taken for rows that are not stored.
#include "db/ReadFault.h"
#include "support/TestDatabase.h"
#include "support/UnknownNames.h"

#include <gtest/gtest.h>

namespace tarvi::db {
namespace {

TEST(ReadFault, NoneWhenEveryRecordsetReadThrough) {
    test::TestDatabase t;
    Recordset maestro(t.db(), "MAESTRO", "IMAESTRO");
    Recordset localidad(t.db(), "LOCALIDAD", "ILOCALIDAD");
    EXPECT_FALSE(maestro.seek("=", {Value{std::string("S-1")}}));
    EXPECT_EQ(FirstReadFault({&maestro, &localidad}), "");
}

TEST(ReadFault, TheFirstRecordsetThatCouldNotBeReadIsTold) {
    test::TestDatabase t;
    test::HeardUnknownNames missing;  // the table is taken away on purpose
    t.exec("DROP TABLE LOCALIDAD");
    Recordset maestro(t.db(), "MAESTRO", "IMAESTRO");
    Recordset localidad(t.db(), "LOCALIDAD", "ILOCALIDAD");
    const std::string fault = FirstReadFault({&maestro, &localidad});
    EXPECT_NE(fault.find("LOCALIDAD"), std::string::npos) << fault;

    ShowReadFault(t.db(), t.dialogs(), fault);
    ASSERT_EQ(t.dialogs().texts().size(), 1u);
    EXPECT_NE(t.dialogs().texts()[0].find(fault), std::string::npos) << t.dialogs().texts()[0];
}

// A read the other workstation kept out past the wait: told in Spanish, with what to do; the
// engine's words stay out of the box.
TEST(ReadFault, AReadTheFileWasHeldAgainstIsToldInSpanish) {
    test::TestDatabase t;
    auto other = t.openSecond();
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    t.db().setBusyTimeout(50);
    Recordset localidad(t.db(), "LOCALIDAD", "ILOCALIDAD");
    EXPECT_FALSE(localidad.seek("=", {Value{std::int64_t{1}}}));
    const std::string fault = FirstReadFault({&localidad});
    ShowReadFault(t.db(), t.dialogs(), fault);
    ASSERT_TRUE(other->exec("ROLLBACK"));
    EXPECT_EQ(t.dialogs().texts(), std::vector<std::string>{"Error No. 3000 El archivo de datos está reservado por "
                                                            "otra estación de trabajo. Intente nuevamente."});
}

}  // namespace
}  // namespace tarvi::db
