#include "deeds/DeedNumbering.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "deeds/NumberingRead.h"
#include "statements/KeyValues.h"

namespace tarvi::deeds {

using db::RecordOutcome;
using db::Recordset;
using db::Value;

long NextDeedNumber(db::Database& db, const std::string& agentIn, int year, const std::string& protocolIn,
                    bool* ok) {
    const std::string agent = TrimRight(agentIn);
    const std::string protocol = TrimRight(protocolIn);
    Recordset agents(db, "MAESTRO", "IMAESTRO");
    Recordset deeds(db, "PERCABE", "IPERCABUSU1");
    if (ok)
        *ok = agents.isOpen() && deeds.isOpen();
    if (!agents.isOpen() || !deeds.isOpen())
        return 0;
    std::int64_t startA = 0, startAYear = 0, startB = 0, startBYear = 0;
    if (agents.seek("=", {Value{agent}})) {
        startA = agents.integer("MaeEscNro");
        startAYear = agents.integer("MaeEscAno");
        startB = agents.integer("MAEESCBNRO");
        startBYear = agents.integer("MAEESCBANO");
    }
    agents.releaseReadLock();
    // The index holds the numbers of a year descending: its first row is the highest. Every
    // header counts, annulled, bis and rectification copies alike.
    std::int64_t number = 0;
    if (deeds.seek("=", {Value{agent}, Value{protocol}, Value{std::int64_t{year}}}))
        number = deeds.integer("PCabEsNro");
    deeds.releaseReadLock();
    // A start number counts only in its own year; protocol "E" has none.
    if (protocol == "A" && year == startAYear && number < startA)
        number = startA;
    if (protocol == "B" && year == startBYear && number < startB)
        number = startB;
    return static_cast<long>(number + 1);
}

DeedNumber PTRAEULTNROESCRITURA(Context& ctx, const std::string& agent, int year, const std::string& protocol) {
    DeedNumber out;
    out.year = year;
    bool ok = false;
    out.number = NextDeedNumber(ctx.db, agent, year, protocol, &ok);
    out.outcome = ok ? RecordOutcome::Done : RecordOutcome::Failed;
    return out;
}

RecordOutcome PCHEQUEANROESCRITURA(Context& ctx, const std::string& agent, const std::string& protocol, int year,
                                   long number, int bis, int sequence) {
    Recordset rs(ctx.db, "PERCABE", "IPERCABE");
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    const DeedKey key = statements::Trimmed(DeedKey{agent, protocol, number, year, bis, sequence});
    const bool found = rs.seek("=", statements::DeedValues(key));
    rs.releaseReadLock();
    return found ? RecordOutcome::Done : RecordOutcome::NotFound;
}

}  // namespace tarvi::deeds
