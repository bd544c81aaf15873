// The positioning queries must read their index range in order: a sort would read the
// whole range before the first row, and a scan would start at the table's beginning
// (only a query over every row may scan).
#include "DbFixture.h"

#include "db/SeekSql.h"

namespace tarvi::db::test {
namespace {

class SeekSqlPlan : public DbFixture {
protected:
    // The engine's plan of a query, a step a line.
    std::string planOf(const std::string& sql) {
        std::vector<std::vector<Value>> rows;
        EXPECT_TRUE(db().query("EXPLAIN QUERY PLAN " + sql, {}, rows)) << db().lastError();
        std::string steps;
        for (const auto& row : rows)
            steps += std::get<std::string>(row[3]) + "\n";
        return steps;
    }
};

TEST_F(SeekSqlPlan, EveryRangeIsASearchInIndexOrder) {
    makePeople();
    const TableInfo& table = *db().table("PEOPLE");
    const std::vector<Value> key{Value{"S-1"}, Value{std::int64_t{2}}, Value{std::int64_t{7}}};
    const std::vector<Value> nullKey{Value{}, Value{std::int64_t{2}}, Value{}};
    for (const char* indexName : {"IPEOPLE", "IPEOPLE2"}) {
        const IndexInfo& index = *table.index(indexName);
        const std::string select = "SELECT rowid, * FROM PEOPLE INDEXED BY " + std::string(indexName);
        const int n = static_cast<int>(index.columns.size());
        for (int count = 1; count <= n; ++count)
            for (bool strict : {false, true})
                for (bool backward : {false, true})
                    for (bool withRowid : {false, true})
                        for (const auto* values : {&key, &nullKey}) {
                            if (withRowid && count < n)
                                continue;
                            const SeekSpec spec{count, strict, withRowid, backward};
                            std::vector<Value> used(values->begin(), values->begin() + count);
                            if (indexName == std::string("IPEOPLE"))
                                used = {Value{std::int64_t{5}}};
                            for (const std::string& sql : RangeQueries(select, table, index, spec, used)) {
                                std::vector<std::vector<Value>> plan;
                                ASSERT_TRUE(db().query("EXPLAIN QUERY PLAN " + sql, {}, plan)) << db().lastError();
                                std::string detail;
                                for (const auto& row : plan)
                                    detail += std::get<std::string>(row[3]) + "\n";
                                EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << detail;
                                if (sql.find(" WHERE ") != std::string::npos) {
                                    EXPECT_EQ(detail.find("SCAN"), std::string::npos) << sql << "\n" << detail;
                                }
                            }
                        }
    }
}

// The fields after an index's leading texts are compared as one row value when walking
// forward: the engine must still seek that range in the index, never scan or sort it.
TEST_F(SeekSqlPlan, RowValueRangesAreSearchesInIndexOrder) {
    makePeople();
    exec("CREATE INDEX IPEOPLE3 ON PEOPLE (Agent, Kind, Nro, Born)");
    const TableInfo& table = *db().table("PEOPLE");
    const IndexInfo& index = *table.index("IPEOPLE3");
    const std::string select = "SELECT rowid, * FROM PEOPLE INDEXED BY IPEOPLE3";
    const std::vector<Value> key{Value{"S-1"}, Value{std::int64_t{2}}, Value{std::int64_t{7}}, Value{"2024-01-01"}};
    for (int count = 3; count <= 4; ++count)
        for (bool strict : {false, true})
            for (bool withRowid : {false, true}) {
                if (withRowid && count < 4)
                    continue;
                const SeekSpec spec{count, strict, withRowid, false};
                const std::vector<Value> used(key.begin(), key.begin() + count);
                const PositioningQueries queries = Positioning(select, table, index, spec, used);
                EXPECT_NE(queries.first.find("(\"Kind\", \"Nro\""), std::string::npos) << queries.first;
                for (const std::string& sql : {queries.first, queries.rest}) {
                    const std::string steps = planOf(sql);
                    for (const char* bad : {"TEMP B-TREE", "SCAN"})
                        EXPECT_EQ(steps.find(bad), std::string::npos) << sql << "\n" << steps;
                }
            }
}

}  // namespace
}  // namespace tarvi::db::test
