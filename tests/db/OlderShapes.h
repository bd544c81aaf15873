// Data files of older shapes: as the program ships them, not yet upgraded, and as the previous
// version left them.
#pragma once

#include "db/Database.h"
#include "db/Pinicio.h"
#include "db/Schema.h"

#include <memory>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvi::test {

// A new file at `path` with the tables the program ships with, not yet upgraded (null, and the
// test failed, when it could not be made).
inline std::unique_ptr<db::Database> ShippedFile(const std::string& path) {
    auto made = db::Database::open(path, db::DatabasePassword(), true);
    EXPECT_TRUE(made.db) << made.message;
    if (made.db && !db::CreateShippedSchema(*made.db)) {
        ADD_FAILURE() << made.db->lastError();
        return nullptr;
    }
    return std::move(made.db);
}

// The shape before: upgraded, but without the amount paid the newest build adds to PERCABE.
// Brings `file` (of the shape it ships with, or newer) there.
inline void WithoutThePaidAmount(db::Database& file) {
    ASSERT_TRUE(PINICIO(file, Date(2024, 5, 2)).ok());
    std::vector<std::vector<db::Value>> rows;
    ASSERT_TRUE(file.query("SELECT sql FROM sqlite_master WHERE name = 'PERCABE'", {}, rows));
    std::string table = std::get<std::string>(rows.at(0).at(0));
    const std::string column = ", PCabBolImporte CURRENCY";
    const auto at = table.find(column);
    ASSERT_NE(at, std::string::npos) << table;
    table.erase(at, column.size());
    rows.clear();
    ASSERT_TRUE(file.query("SELECT sql FROM sqlite_master WHERE tbl_name = 'PERCABE' AND type = 'index' AND sql IS NOT NULL",
                           {}, rows));
    ASSERT_TRUE(file.exec("DROP TABLE PERCABE"));
    ASSERT_TRUE(file.exec(table)) << file.lastError();
    for (const auto& index : rows)
        ASSERT_TRUE(file.exec(std::get<std::string>(index[0]))) << file.lastError();
    file.invalidateSchema();
    ASSERT_FALSE(file.table("PERCABE")->column("PCabBolImporte") >= 0);
}

}  // namespace tarvi::test
