#include "calendar/DayGroups.h"

#include "common/Format.h"
#include "db/Recordset.h"

namespace tarvi::calendar {

int DayGroupForCuit(Money cuit) {
    const std::string text = FormatFixed(cuit, 11, 0);
    const char digit = text.size() >= 11 ? text[10] : '0';
    return digit > '5' && digit <= '9' ? 9 : 8;
}

namespace {

bool rewriteGroups(db::Database& db) {
    db::Recordset agents(db, "MAESTRO", "IMAESTRO", db::Recordset::Mode::ReadWrite);
    if (!agents.isOpen())
        return false;
    for (bool more = agents.moveFirst(); more; more = agents.moveNext()) {
        const Money cuit = agents.money("MaeCuit");
        if (cuit <= Money{})
            continue;
        const int group = DayGroupForCuit(cuit);
        if (agents.integer("MaeDia") == group)
            continue;
        if (agents.edit() != db::WriteResult::Done)
            return false;
        agents.setInt("MaeDia", group);
        if (agents.update() != db::WriteResult::Done)
            return false;
    }
    return true;
}

}  // namespace

bool PCAMBIADIA(Context& ctx) {
    // One transaction for the whole pass, and no event pumping inside it: another form's write
    // must not slip into this transaction, and a half-done pass must not be left behind.
    db::Transaction tx(ctx.db);
    if (!tx.ok())
        return false;
    if (!rewriteGroups(ctx.db))
        return false;
    return tx.commit();
}

}  // namespace tarvi::calendar
