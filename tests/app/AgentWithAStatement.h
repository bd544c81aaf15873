// The fixture of the tests that run the program's own forms over one statement: agent "A-1"
// with the statement of March 2024, its highest "A" deed of 2024 (57, so a new deed is 58), the
// taxpayer 4, the fixture nomenclator, and every typed entry filled as the program fills them.
#pragma once

#include "operations/PanelTestSupport.h"
#include "statements/Rows.h"
#include "statements/SecondHalfRows.h"

#include "app/FillEntries.h"
#include "db/DeedRecords.h"

namespace tarvi::test {

inline const StatementKey kMarch2024{"A-1", 2024, 3, 0};

class AgentWithAStatement : public SecondHalfFormTest {
protected:
    AgentWithAStatement() {
        QApplication::setQuitOnLastWindowClosed(false);
        AddAgent(tdb, "A-1", "ALFA");
        AddRecord(tdb.db(), db::DeclaraMap(), Statement("A-1", 2024, 3, 0));
        AddRecord(tdb.db(), db::PercabeMap(), Deed(StatementKey{"A-1", 2024, 2, 0}, "A", 57));
        tdb.exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont) VALUES "
                 "(4, 'PEREZ JUAN', 202222222220000)");
        InsertFixtureNomenclator(tdb.db());
        shell::FillEntries();
    }
    ~AgentWithAStatement() override { shell::ClearEntries(); }
};

}  // namespace tarvi::test
