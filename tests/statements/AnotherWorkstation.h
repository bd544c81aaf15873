// Another workstation on the same data file: its own connection and services, acting between
// two steps of the test's own connection.
#pragma once

#include "statements/StatementUpkeep.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvi::test {

struct AnotherWorkstation {
    explicit AnotherWorkstation(TestDatabase& t) : db(t.openSecond()), ctx{*db, dialogs, status} {}
    std::unique_ptr<db::Database> db;
    ScriptedDialogs dialogs;
    NullStatus status;
    Context ctx;

    // Marks the statement presented, as a click on its "P" cell there does.
    void present(const StatementKey& statement) {
        ASSERT_EQ(statements::PMARCAPRESEN(ctx, statement), db::RecordOutcome::Done);
    }
};

}  // namespace tarvi::test
