#include "statements/Rectification.h"

#include "common/Format.h"
#include "db/DeedRecords.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "statements/KeyValues.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace tarvi::statements {

using db::RecordOutcome;
using db::Recordset;
using db::WriteResult;

namespace {

// Inserts every mapped field of `r` as a new row of `rs`.
template <class R, class Map>
WriteResult insert(Recordset& rs, const Map& map, const R& r) {
    if (const WriteResult a = rs.addNew(); a != WriteResult::Done)
        return a;
    map.write(r, rs);
    return rs.update();
}

Rectification fail(WriteResult r, std::optional<DeedKey> clash = std::nullopt) {
    Rectification out;
    out.outcome = db::OutcomeOf(r);
    out.clashingDeed = std::move(clash);
    return out;
}

}  // namespace

Rectification PGENERARECTIF(Context& ctx, const StatementKey& keyIn, Date dueDate) {
    const StatementKey key = Trimmed(keyIn);
    Rectification out;
    // The period text keeps one digit of the sequence: beyond 9 two statements would share it.
    if (key.agent.empty() || key.sequence < 1 || key.sequence > 9) {
        out.outcome = RecordOutcome::NoAction;
        return out;
    }
    const int previous = key.sequence - 1;

    // The whole rectification is one transaction: it exists complete or not at all.
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.outcome = RecordOutcome::Locked;
        return out;
    }
    Recordset statements(ctx.db, "DECLARA", "IDECLARA", Recordset::Mode::ReadWrite);
    Recordset sourceDeeds(ctx.db, "PERCABE", "IPERCABE1");
    Recordset sourceLines(ctx.db, "PERDETA", "IPERDETA1");
    Recordset newDeeds(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    Recordset newLines(ctx.db, "PERDETA", "IPERDETA", Recordset::Mode::ReadWrite);
    if (!statements.isOpen() || !sourceDeeds.isOpen() || !sourceLines.isOpen() || !newDeeds.isOpen() ||
        !newLines.isOpen())
        return fail(WriteResult::Failed);

    db::DeclaraRecord s;  // every count and amount 0, not presented
    s.maeAgente = key.agent;
    s.decAno = key.year;
    s.decMes = key.month;
    s.decSec = key.sequence;
    s.decPeriodo = PeriodText(key.year, key.month, key.sequence);
    s.decPeriNro = static_cast<int>(PeriodNumber(key.year, key.month, key.sequence));
    s.decFecVenc = dueDate;
    if (const WriteResult r = insert(statements, db::DeclaraMap(), s); r != WriteResult::Done)
        return fail(r);

    // The previous sequence's deeds, annulled ones included, through the statement's index.
    std::vector<db::PercabeRecord> sources;
    const auto sourceKey = StatementValues({key.agent, key.year, key.month, previous});
    if (sourceDeeds.seek("=", sourceKey))
        for (; !sourceDeeds.eof() && sourceDeeds.keyMatches(sourceKey); sourceDeeds.moveNext())
            sources.push_back(db::PercabeMap().read(sourceDeeds));
    sourceDeeds.releaseReadLock();
    // Copied in the deed index's order, so a clash names the deed the deed walk meets first.
    std::sort(sources.begin(), sources.end(), [](const db::PercabeRecord& a, const db::PercabeRecord& b) {
        const DeedKey ka = DeedKeyOf(a), kb = DeedKeyOf(b);
        return std::tie(ka.protocol, ka.number, ka.year, ka.bis, ka.sequence) <
               std::tie(kb.protocol, kb.number, kb.year, kb.bis, kb.sequence);
    });

    for (db::PercabeRecord deed : sources) {
        const DeedKey sourceKeyOfDeed = DeedKeyOf(deed);
        deed.pCabEsSec = key.sequence;
        deed.decSec = key.sequence;
        // A copy whose key another statement holds already (a typed number of protocol "E")
        // would pour these lines into that deed: the rectification is refused instead.
        if (const WriteResult r = insert(newDeeds, db::PercabeMap(), deed); r != WriteResult::Done)
            return fail(r, r == WriteResult::Duplicate ? std::optional<DeedKey>(DeedKeyOf(deed)) : std::nullopt);
        ++out.deeds;
        // A deed whose own sequence is not its statement's keeps its lines where they are.
        if (sourceKeyOfDeed.sequence != previous)
            continue;
        std::vector<db::PerdetaRecord> lines;
        const auto lineKey = DeedValues(sourceKeyOfDeed);
        if (sourceLines.seek("=", lineKey))
            for (; !sourceLines.eof() && sourceLines.keyMatches(lineKey); sourceLines.moveNext())
                lines.push_back(db::PerdetaMap().read(sourceLines));
        sourceLines.releaseReadLock();
        for (db::PerdetaRecord& line : lines) {
            line.pCabEsSec = key.sequence;
            if (const WriteResult r = insert(newLines, db::PerdetaMap(), line); r != WriteResult::Done)
                return fail(r, r == WriteResult::Duplicate ? std::optional<DeedKey>(DeedKeyOf(deed)) : std::nullopt);
            ++out.lines;
        }
    }
    if (!tx.commit())
        return fail(WriteResult::Failed);
    out.outcome = RecordOutcome::Done;
    return out;
}

}  // namespace tarvi::statements
