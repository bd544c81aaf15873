/*
 * Tests PBORRAAGENTE, which removes an agent's master row and history in one transaction and
 * reports per-table counts, a status and a dialog. AddHistory gives two agents the same shape of
 * history, so counting rows for each agent shows that only the named agent's rows went. kHistory
 * holds the rows per agent that AddHistory writes, and serves both as the count the other agent
 * keeps and as the count left when nothing is deleted. The cases cover the counts, the shared
 * taxpayer register, no event pumping inside the transaction, trailing blanks, an empty agent, an
 * agent already gone and a file held by another connection.
 */
#include "registries/AgentDeletion.h"

#include "RegistryRows.h"
#include "support/OneRefusal.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace tarvi::registries {
namespace {

using test::AddRow;
using test::CountAgentRows;
using test::V;

// An agent's whole history: statements, deeds with lines, parcels and certificates.
void AddHistory(db::Database& db, const std::string& agent, int lineBase) {
    test::AddAgentRow(db, agent, "AGENTE " + agent);
    // Two statements, for months 1 and 2 of 2024.
    for (int month : {1, 2})
        AddRow(db, "DECLARA", "IDECLARA",
               {{"MaeAgente", V(agent)}, {"DecAno", V(2024)}, {"DecMes", V(month)}, {"DecSec", V(0)}});
    // Three deeds, A 1 to 3 of 2024.
    for (int deed = 1; deed <= 3; ++deed)
        AddRow(db, "PERCABE", "IPERCABE",
               {{"MaeAgente", V(agent)}, {"PCabEsPro", V("A")}, {"PCabEsNro", V(deed)},
                {"PCabEsAno", V(2024)}, {"PCabEsBis", V(0)}, {"PCabEsSec", V(0)}});
    // Five lines over the three deeds, line numbers interleaved with the other agent's.
    const int deedOfLine[5] = {1, 1, 2, 3, 3};
    for (int i = 0; i < 5; ++i)
        AddRow(db, "PERDETA", "IPERDETA",
               {{"PDetNro", V(lineBase + 2 * i)}, {"MaeAgente", V(agent)}, {"PCabEsPro", V("A")},
                {"PCabEsNro", V(deedOfLine[i])}, {"PCabEsAno", V(2024)}, {"PCabEsBis", V(0)},
                {"PCabEsSec", V(0)}});
    // Two parcel groups on deed 1, each with one parcel line, adds 2 rows to each of the two
    // parcel tables.
    for (int group = 1; group <= 2; ++group) {
        AddRow(db, "PERPADRON", "IPERPADRON",
               {{"PPadNro", V(group)}, {"MaeAgente", V(agent)}, {"PCabEsPro", V("A")},
                {"PCabEsNro", V(1)}, {"PCabEsAno", V(2024)}, {"PCabEsBis", V(0)}, {"PCabEsSec", V(0)}});
        AddRow(db, "PERPADRON1", "IPERPADRON11",
               {{"PPadNro", V(group)}, {"MaeAgente", V(agent)}, {"PCabEsPro", V("A")},
                {"PCabEsNro", V(1)}, {"PCabEsAno", V(2024)}, {"PCabEsBis", V(0)}, {"PCabEsSec", V(0)},
                {"PPadLin", V(1)}});
    }
    // Certificates 1 and 2 point at deeds 1 and 2.
    for (int cert = 1; cert <= 2; ++cert)
        AddRow(db, "CONSTANCIA", "ICONSTANCIA",
               {{"MaeAgente", V(agent)}, {"ConstaAno", V(2024)}, {"ConstaNro", V(cert)},
                {"PCabEsPro", V("A")}, {"PCabEsNro", V(cert)}, {"PCabEsAno", V(2024)}});
}

struct TableCount {
    const char* table;
    const char* index;
    int rows;
};

// Each count must match what AddHistory writes: 1, 2, 3, 5, 2, 2 and 2.
const TableCount kHistory[] = {
    {"MAESTRO", "IMAESTRO", 1},       {"DECLARA", "IDECLARA", 2},      {"PERCABE", "IPERCABE", 3},
    {"PERDETA", "IPERDETA", 5},       {"PERPADRON", "IPERPADRON", 2},  {"PERPADRON1", "IPERPADRON11", 2},
    {"CONSTANCIA", "ICONSTANCIA", 2},
};

TEST(AgentDeletion, RemovesExactlyThatAgentsRowsInOneGo) {
    test::TestDatabase t;
    AddHistory(t.db(), "S-1", 1);
    AddHistory(t.db(), "S-2", 2);
    // The taxpayer row for S-1 in PADRON must still be there after the deletion.
    test::AddTaxpayer(t.db(), 1, "CONTRIBUYENTE", "S-1");

    AgentDeletion out = PBORRAAGENTE(t.ctx(), "S-1");
    EXPECT_EQ(out.status, AgentDeletion::Status::Done);
    EXPECT_EQ(out.agents, 1);
    EXPECT_EQ(out.statements, 2);
    EXPECT_EQ(out.deeds, 3);
    EXPECT_EQ(out.lines, 5);
    EXPECT_EQ(out.parcelGroups, 2);
    EXPECT_EQ(out.parcels, 2);
    EXPECT_EQ(out.certificates, 2);
    EXPECT_EQ(t.dialogs().texts(), std::vector<std::string>{"Eliminado!"});

    // S-1 is left with none of its rows, while S-2 keeps every one of its rows in every table.
    for (const auto& c : kHistory) {
        EXPECT_EQ(CountAgentRows(t.db(), c.table, c.index, "S-1"), 0) << c.table;
        EXPECT_EQ(CountAgentRows(t.db(), c.table, c.index, "S-2"), c.rows) << c.table;
    }
    // The taxpayer register is shared by all agents: the agent's taxpayers stay.
    EXPECT_EQ(CountAgentRows(t.db(), "PADRON", "IPADRON", "S-1"), 1);
}

TEST(AgentDeletion, LetsNoWindowMessageRunWhileItsTransactionIsOpen) {
    test::TestDatabase t;
    AddHistory(t.db(), "S-1", 1);
    int pumps = 0;
    // Counts each event pump. The deletion must finish with the count still 0.
    t.ctx().pumpEvents = [&pumps] { ++pumps; };
    EXPECT_EQ(PBORRAAGENTE(t.ctx(), "S-1").status, AgentDeletion::Status::Done);
    EXPECT_EQ(pumps, 0);
}

TEST(AgentDeletion, TrailingBlanksMatchTheStoredAgent) {
    test::TestDatabase t;
    AddHistory(t.db(), "S-1", 1);
    // "S-1" with trailing blanks must find the rows stored as "S-1".
    EXPECT_EQ(PBORRAAGENTE(t.ctx(), "S-1   ").status, AgentDeletion::Status::Done);
    EXPECT_EQ(CountAgentRows(t.db(), "MAESTRO", "IMAESTRO", "S-1"), 0);
    EXPECT_EQ(CountAgentRows(t.db(), "PERDETA", "IPERDETA", "S-1"), 0);
}

TEST(AgentDeletion, EmptyAgentIsRefusedAndBlankAgentRowsStay) {
    test::TestDatabase t;
    // A statement row with an empty agent must survive both refused calls.
    AddRow(t.db(), "DECLARA", "IDECLARA",
           {{"MaeAgente", V("")}, {"DecAno", V(2024)}, {"DecMes", V(1)}, {"DecSec", V(0)}});
    for (const char* agent : {"", "   "}) {
        // Cleared on each pass so that the size check counts only this call's dialog.
        t.dialogs().clear();
        EXPECT_EQ(PBORRAAGENTE(t.ctx(), agent).status, AgentDeletion::Status::EmptyAgent);
        ASSERT_EQ(t.dialogs().texts().size(), 1u);
        EXPECT_NE(t.dialogs().texts()[0], "Eliminado!");
    }
    EXPECT_EQ(CountAgentRows(t.db(), "DECLARA", "IDECLARA", ""), 1);
}

TEST(AgentDeletion, AnAgentAlreadyGoneIsStillDone) {
    test::TestDatabase t;
    // No rows exist for S-9. The result is still Done, with 0 agents and the usual success
    // message.
    AgentDeletion out = PBORRAAGENTE(t.ctx(), "S-9");
    EXPECT_EQ(out.status, AgentDeletion::Status::Done);
    EXPECT_EQ(out.agents, 0);
    EXPECT_EQ(t.dialogs().texts(), std::vector<std::string>{"Eliminado!"});
}

TEST(AgentDeletion, AFileHeldByAnotherStationDeletesNothing) {
    test::TestDatabase t;
    AddHistory(t.db(), "S-1", 1);
    auto other = t.openSecond();
    // An open transaction on a second connection holds the file until the rollback after the call.
    ASSERT_TRUE(other->begin());
    // A short busy wait lets the deletion give up quickly and report Locked.
    t.db().setBusyTimeout(50);
    AgentDeletion out = PBORRAAGENTE(t.ctx(), "S-1");
    other->rollback();
    EXPECT_EQ(out.status, AgentDeletion::Status::Locked);
    test::ExpectTheOneRefusal(t.dialogs());
    // Every table keeps all of S-1's rows, so nothing was removed even in part.
    for (const auto& c : kHistory)
        EXPECT_EQ(CountAgentRows(t.db(), c.table, c.index, "S-1"), c.rows) << c.table;
}

}  // namespace
}  // namespace tarvi::registries
