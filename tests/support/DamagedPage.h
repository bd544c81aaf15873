// A page of a data file that no longer reads as it was written, as a failing sector or a torn
// write leaves it: one byte flipped inside the encrypted page, so the page fails its check.
// The file must be closed by every connection (one still open would read its cached page).
#pragma once

#include "db/Database.h"

#include <sqlcipher/sqlite3.h>

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvi::test {

// Flips a byte in the first page of `table` (its root: every read of the table passes there).
inline void DamageTablePage(const std::string& path, const std::string& table,
                            const std::string& key = db::DatabasePassword()) {
    std::int64_t root = 0, pageSize = 0;
    {
        auto opened = db::Database::open(path, key);
        ASSERT_TRUE(opened.db) << opened.message;
        std::vector<std::vector<db::Value>> rows;
        ASSERT_TRUE(opened.db->query("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?1",
                                     {db::Value{table}}, rows))
            << opened.db->lastError();
        ASSERT_EQ(rows.size(), 1u) << table;
        root = std::get<std::int64_t>(rows[0][0]);
        rows.clear();
        ASSERT_TRUE(opened.db->query("PRAGMA page_size", {}, rows));
        pageSize = std::get<std::int64_t>(rows.at(0).at(0));
    }
    ASSERT_GT(root, 1);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::streamoff at = (root - 1) * pageSize + pageSize / 2;
    file.seekg(at);
    char byte = 0;
    ASSERT_TRUE(file.get(byte));
    file.seekp(at);
    file.put(static_cast<char>(byte ^ 0x10));
    ASSERT_TRUE(file.flush());
}

// The same in the file `db` has open: the connection lets go of the pages it keeps, so its next
// read of the table reads the damaged page from the file, as the next start of the program does.
inline void DamageTablePageUnder(db::Database& db, const std::string& table) {
    DamageTablePage(db.path(), table);
    sqlite3_db_release_memory(db.handle());
}

// The boxes `texts` say once that the data file is damaged and how to put the backup back from
// the program, and none of them says to try again (the same page would be read).
inline void ExpectDamageToldOnce(const std::vector<std::string>& texts) {
    std::string all;
    int damaged = 0;
    for (const std::string& t : texts) {
        all += t + "\n";
        if (t.find("está dañado") != std::string::npos) {
            ++damaged;
            EXPECT_NE(t.find("\"Restaurar Datos del Sistema\""), std::string::npos) << t;
        }
        EXPECT_EQ(t.find("Intente nuevamente"), std::string::npos) << t;
    }
    EXPECT_EQ(damaged, 1) << all;
}

}  // namespace tarvi::test
