/*
 * Appends and reads operation lines in PERDETA. PGRABADETALLE opens a transaction, checks that the
 * agent, statement and deed still stand, and scans the deed's lines for the highest number. It
 * then inserts the record built by RecordOf with the next number and commits. PTRAEPERCEDETA seeks
 * one line by its number followed by the deed key, and copies only the fields the view shows.
 * DeedValues gives the deed key in the order both seeks compare.
 */
#include "operations/OperationLines.h"

#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "deeds/DeedFooting.h"

#include <algorithm>

namespace tarvi::operations {
namespace {

using db::Value;

// The order is agent, protocol, number, year, bis, sequence. It must follow the index key columns
// the seeks compare against.
std::vector<Value> DeedValues(const DeedKey& deed) {
    return {Value{deed.agent}, Value{deed.protocol}, Value{std::int64_t{deed.number}},
            Value{std::int64_t{deed.year}}, Value{std::int64_t{deed.bis}}, Value{std::int64_t{deed.sequence}}};
}

// Fields not set here keep PerdetaRecord's defaults. With noPerc 2 the liquidation pair stays at
// its defaults; with any other noPerc the plan pair does. The long settlement and resolution
// numbers are narrowed to int.
db::PerdetaRecord RecordOf(const NewOperationLine& in, int number) {
    db::PerdetaRecord r;
    r.pDetNro = number;
    db::SetDeedKey(r, in.deed);
    r.pDetOperaNro = in.operaNro;
    r.pDetOperaDesc = in.operaDesc;
    r.pDetTipo = in.tipo;
    r.pDetAlic = in.alic;
    r.pDetSujeto = in.sujeto;
    r.pDetProvin = in.provin;
    r.pDetFecInst = in.fecInst;
    r.pDetFecVen = in.fecVen;
    r.pDetValFis = in.valFis;
    r.pDetCantAno = in.cantAno;
    r.pDetMasDe = in.masDe;
    r.pDetBImp = in.bImp;
    r.pDetImpCalc = in.impCalc;
    r.pDetTipExe = in.tipExe;
    r.pDetPorExe = in.porExe;
    if (in.noPerc == kPlanReason) {
        r.pDetPlanNro = static_cast<int>(in.settlementNumber);
        r.pDetPlanAno = in.settlementYear;
    } else {
        r.pDetLiqNro = static_cast<int>(in.settlementNumber);
        r.pDetLiqAno = in.settlementYear;
    }
    r.pDetImpDeu = in.impDeu;
    r.pDetImpSel = in.impSel;
    r.pDetObs = in.obs;
    r.pDetPercibe = in.percibe;
    r.pDetNoPerc = in.noPerc;
    r.pDetOperaCalc = in.operaNro == kFreeOperation ? in.operaCalc : std::string(" ");
    r.pDetExCuil = in.exCuil;
    r.pDetResNro = static_cast<int>(in.resNro);
    r.pDetResAno = in.resAno;
    return r;
}

}  // namespace

LineWritten PGRABADETALLE(Context& ctx, const NewOperationLine& line) {
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return {db::OutcomeOf(tx.beginFailure()), 0};
    // What another workstation may have changed since the entry opened: the agent, the
    // statement (deleted or presented), the deed (deleted or annulled).
    if (const deeds::DeedFooting footing =
            deeds::CheckDeedFooting(ctx.db, line.deed,
                                    statements::kNeedAgent | statements::kNeedOpenStatement |
                                        statements::kNeedLiveDeed);
        !footing.ok())
        return {footing.outcome(), 0, footing.lack};

    // The deed's lines through the index that begins with the deed; the highest number wins
    // (numbers freed below it are not reused).
    const std::vector<Value> deed = DeedValues(line.deed);
    // Stays 0 for a deed with no lines, so the first line gets number 1.
    int highest = 0;
    {
        db::Recordset lines(ctx.db, "PERDETA", "IPERDETA1");
        if (!lines.isOpen())
            return {db::RecordOutcome::Failed, 0};
        // The walk stops at end of file, at the first key of another deed, or when moveNext
        // reports no more.
        for (bool more = lines.seek("=", deed); more && !lines.eof() && lines.keyMatches(deed);
             more = lines.moveNext())
            highest = std::max(highest, static_cast<int>(lines.integer("PDetNro")));
        // A walk that stopped on an error is not the deed's last line: a number below the
        // highest stored would be drawn again.
        if (lines.readFailed())
            return {db::ReadFailureOutcome(lines), 0};
    }

    const auto& map = db::PerdetaMap();
    db::Recordset rs(ctx.db, map.table(), map.keyIndex(), db::Recordset::Mode::ReadWrite);
    if (!rs.isOpen())
        return {db::RecordOutcome::Failed, 0};
    const int number = highest + 1;
    // The fields are written and update is tried only after addNew succeeded. Either failure
    // returns without committing.
    db::WriteResult written = rs.addNew();
    if (written == db::WriteResult::Done) {
        map.write(RecordOf(line, number), rs);
        written = rs.update();
    }
    if (written != db::WriteResult::Done)
        return {db::OutcomeOf(written), 0};
    // The number is returned only after the commit succeeds. For example, a deed whose lines reach
    // 4 yields number 5 with outcome Done.
    if (const db::RecordOutcome committed = db::CommitOutcome(tx); committed != db::RecordOutcome::Done)
        return {committed, 0};
    return {db::RecordOutcome::Done, number};
}

namespace {

// What the view shows of a line: only those fields are read.
const db::FieldSubset& ShownLineFields() {
    // Built once, on the first call, from PERDETA's field map.
    static const db::FieldSubset fields = db::PerdetaMap().subset(
        {"PDetOperaNro", "PDetAlic", "PDetBImp", "PDetCantAno", "PDetFecInst", "PDetImpCalc", "PDetImpSel",
         "PDetMasDe", "PDetPorExe", "PDetResAno", "PDetResNro", "PDetSujeto", "PDetTipExe", "PDetValFis",
         "PDetProvin", "PDetOperaDesc", "PDetOperaCalc"});
    return fields;
}

}  // namespace

db::RecordOutcome PTRAEPERCEDETA(Context& ctx, const OperationLineKey& key, StoredOperationLine& out) {
    const auto& map = db::PerdetaMap();
    db::Recordset rs(ctx.db, map.table(), map.keyIndex(), ShownLineFields().names);
    auto unread = [&] {
        return db::ReadFailureOutcome(rs);
    };
    if (!rs.isOpen())
        return unread();
    // The full key is the line number first, then the six deed values.
    std::vector<Value> full{Value{std::int64_t{key.line}}};
    for (Value& v : DeedValues(key.deed))
        full.push_back(std::move(v));
    const bool positioned = rs.seek("=", full);
    if (rs.readFailed())
        return unread();  // another workstation holding the file is no missing line
    // An "=" seek can still leave the cursor on a neighbouring key, so keyMatches confirms the
    // exact line before anything is read.
    if (!positioned || !rs.keyMatches(full))
        return db::RecordOutcome::NotFound;
    // Value-initialised, because readInto fills only the shown subset.
    db::PerdetaRecord r{};
    map.readInto(rs, r, ShownLineFields());
    out.operaNro = r.pDetOperaNro;
    out.alic = r.pDetAlic;
    out.bImp = r.pDetBImp;
    out.cantAno = r.pDetCantAno;
    out.fecInst = r.pDetFecInst;
    out.impCalc = r.pDetImpCalc;
    out.impSel = r.pDetImpSel;
    out.masDe = r.pDetMasDe;
    out.porExe = r.pDetPorExe;
    out.resAno = r.pDetResAno;
    out.resNro = r.pDetResNro;
    out.sujeto = r.pDetSujeto;
    out.tipExe = r.pDetTipExe;
    out.valFis = r.pDetValFis;
    out.provin = r.pDetProvin;
    out.operaDesc = r.pDetOperaDesc;
    out.operaCalc = r.pDetOperaCalc;
    return db::RecordOutcome::Done;
}

}  // namespace tarvi::operations
