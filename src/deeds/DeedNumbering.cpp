#include "deeds/DeedNumbering.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "deeds/NumberingRead.h"
#include "statements/KeyValues.h"

namespace tarvi::deeds {

using db::RecordOutcome;
using db::Recordset;
using db::Value;

long NextDeedNumber(db::Database& db, const std::string& agentIn, int year, const std::string& protocolIn,
                    RecordOutcome* outcome) {
    const std::string agent = TrimRight(agentIn);
    const std::string protocol = TrimRight(protocolIn);
    // A start number or a highest number that could not be read is no 0: nothing is proposed.
    const auto unread = [outcome](const Recordset& rs) {
        if (outcome)
            *outcome = db::ReadFailureOutcome(rs);
        return 0L;
    };
    Recordset agents(db, "MAESTRO", "IMAESTRO");
    std::int64_t startA = 0, startAYear = 0, startB = 0, startBYear = 0;
    if (agents.seek("=", {Value{agent}})) {
        startA = agents.integer("MaeEscNro");
        startAYear = agents.integer("MaeEscAno");
        startB = agents.integer("MAEESCBNRO");
        startBYear = agents.integer("MAEESCBANO");
    }
    if (db::ReadFailedOn(agents))
        return unread(agents);
    agents.releaseReadLock();
    // The index holds the numbers of a year descending: its first row is the highest. Every
    // header counts, annulled, bis and rectification copies alike.
    Recordset deeds(db, "PERCABE", "IPERCABUSU1");
    std::int64_t number = 0;
    if (deeds.seek("=", {Value{agent}, Value{protocol}, Value{std::int64_t{year}}}))
        number = deeds.integer("PCabEsNro");
    if (db::ReadFailedOn(deeds))
        return unread(deeds);
    deeds.releaseReadLock();
    if (outcome)
        *outcome = RecordOutcome::Done;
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
    out.number = NextDeedNumber(ctx.db, agent, year, protocol, &out.outcome);
    return out;
}

RecordOutcome PCHEQUEANROESCRITURA(Context& ctx, const std::string& agent, const std::string& protocol, int year,
                                   long number, int bis, int sequence) {
    Recordset rs(ctx.db, "PERCABE", "IPERCABE");
    const DeedKey key = statements::Trimmed(DeedKey{agent, protocol, number, year, bis, sequence});
    const bool found = rs.seek("=", statements::DeedValues(key));
    // A header that could not be read is neither there nor missing.
    if (db::ReadFailedOn(rs))
        return db::ReadFailureOutcome(rs);
    rs.releaseReadLock();
    return found ? RecordOutcome::Done : RecordOutcome::NotFound;
}

}  // namespace tarvi::deeds
