#include "statements/Rectification.h"

#include "common/Format.h"
#include "db/DeedRecords.h"
#include "db/NeverSavedDeed.h"
#include "db/ParcelRecords.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "statements/KeyValues.h"

#include <algorithm>
#include <set>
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

// Every row whose leading key fields are `key`, through `rs`'s index. false when the rows
// could not be read: a copy must never take a failed read for "no rows".
template <class R, class Map>
bool readMatching(Recordset& rs, const Map& map, const std::vector<db::Value>& key, std::vector<R>& out) {
    if (rs.seek("=", key))
        for (; !rs.eof() && rs.keyMatches(key); rs.moveNext())
            out.push_back(map.read(rs));
    const bool read = !rs.readFailed();
    rs.releaseReadLock();
    return read;
}

Rectification fail(WriteResult r, std::optional<DeedKey> clash = std::nullopt) {
    Rectification out;
    out.outcome = db::OutcomeOf(r);
    out.clashingDeed = std::move(clash);
    return out;
}

// A row of a copied deed already stored under the new key: the deed is named, nothing stays.
Rectification failInDeed(WriteResult r, const db::PercabeRecord& copy) {
    return fail(r, r == WriteResult::Duplicate ? std::optional<DeedKey>(DeedKeyOf(copy)) : std::nullopt);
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
    if (!tx.ok())
        return fail(tx.beginFailure());
    // What it copies from: the agent and the sequence before, as they stand under the lock.
    if (const Lack lack = CheckStatementFooting(ctx.db, {key.agent, key.year, key.month, previous},
                                                kNeedAgent | kNeedStatement);
        lack != Lack::None) {
        out.outcome = OutcomeOfLack(lack);
        out.lack = lack;
        return out;
    }
    Recordset statements(ctx.db, "DECLARA", "IDECLARA", Recordset::Mode::ReadWrite);
    Recordset sourceDeeds(ctx.db, "PERCABE", "IPERCABE1");
    Recordset sourceLines(ctx.db, "PERDETA", "IPERDETA1");
    Recordset sourceGroups(ctx.db, "PERPADRON", "IPERPADRON2");
    Recordset sourceParcels(ctx.db, "PERPADRON1", "IPERPADRON11");
    Recordset newDeeds(ctx.db, "PERCABE", "IPERCABE", Recordset::Mode::ReadWrite);
    Recordset newLines(ctx.db, "PERDETA", "IPERDETA", Recordset::Mode::ReadWrite);
    Recordset newGroups(ctx.db, "PERPADRON", "IPERPADRON", Recordset::Mode::ReadWrite);
    Recordset newParcels(ctx.db, "PERPADRON1", "IPERPADRON11", Recordset::Mode::ReadWrite);
    for (const Recordset* rs : {&statements, &sourceDeeds, &sourceLines, &sourceGroups, &sourceParcels, &newDeeds,
                                &newLines, &newGroups, &newParcels})
        if (!rs->isOpen())
            return fail(rs->readFailure() == WriteResult::Locked ? WriteResult::Locked : WriteResult::Failed);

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
    if (!readMatching(sourceDeeds, db::PercabeMap(), StatementValues({key.agent, key.year, key.month, previous}),
                      sources))
        return fail(sourceDeeds.readFailure());
    // Copied in the deed index's order, so a clash names the deed the deed walk meets first.
    std::sort(sources.begin(), sources.end(), [](const db::PercabeRecord& a, const db::PercabeRecord& b) {
        const DeedKey ka = DeedKeyOf(a), kb = DeedKeyOf(b);
        return std::tie(ka.protocol, ka.number, ka.year, ka.bis, ka.sequence) <
               std::tie(kb.protocol, kb.number, kb.year, kb.bis, kb.sequence);
    });

    for (const db::PercabeRecord& source : sources) {
        // A deed never saved is no deed of the statement: the rectification starts without it.
        if (db::NeverSaved(source))
            continue;
        // The deed's own rows are keyed by its own PCabEsSec, which need not be its statement's
        // (a bis deed of older data, every deed of an upgraded file): they are read by that key.
        const std::vector<db::Value> sourceKey = DeedValues(DeedKeyOf(source));
        db::PercabeRecord deed = source;
        deed.pCabEsSec = key.sequence;
        deed.decSec = key.sequence;
        // A copy whose key another statement holds already (a typed number of protocol "E")
        // would pour these lines into that deed: the rectification is refused instead.
        if (const WriteResult r = insert(newDeeds, db::PercabeMap(), deed); r != WriteResult::Done)
            return failInDeed(r, deed);
        ++out.deeds;

        std::vector<db::PerdetaRecord> lines;
        if (!readMatching(sourceLines, db::PerdetaMap(), sourceKey, lines))
            return fail(sourceLines.readFailure());
        std::set<int> codes;  // a parcel group belongs to the deed's lines of its operation code
        for (db::PerdetaRecord& line : lines) {
            codes.insert(line.pDetOperaNro);
            line.pCabEsSec = key.sequence;
            if (const WriteResult r = insert(newLines, db::PerdetaMap(), line); r != WriteResult::Done)
                return failInDeed(r, deed);
            ++out.lines;
        }

        std::vector<db::PerpadronRecord> groups;
        if (!readMatching(sourceGroups, db::PerpadronMap(), sourceKey, groups))
            return fail(sourceGroups.readFailure());
        for (db::PerpadronRecord& group : groups) {
            if (!codes.count(group.pPadOperaNro))
                continue;  // no copied line of its code: it is no operation's parcels
            std::vector<db::Perpadron1Record> parcels;
            if (!readMatching(sourceParcels, db::Perpadron1Map(), db::PerpadronMap().key(group), parcels))
                return fail(sourceParcels.readFailure());
            group.pCabEsSec = key.sequence;  // PPadConfir stays as it was
            if (const WriteResult r = insert(newGroups, db::PerpadronMap(), group); r != WriteResult::Done)
                return failInDeed(r, deed);
            ++out.groups;
            for (db::Perpadron1Record& parcel : parcels) {
                parcel.pCabEsSec = key.sequence;
                if (const WriteResult r = insert(newParcels, db::Perpadron1Map(), parcel); r != WriteResult::Done)
                    return failInDeed(r, deed);
                ++out.parcels;
            }
        }
    }
    // A commit that another workstation's pending read holds up past the wait is the file in
    // use, not a fault: Locked, as for every other write.
    if (!tx.commit())
        return fail(tx.commitFailure());
    out.outcome = RecordOutcome::Done;
    return out;
}

}  // namespace tarvi::statements
