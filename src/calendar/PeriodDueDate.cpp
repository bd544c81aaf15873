/*
 * PTRAEVENC finds the agent's day group in MAESTRO and then the VENAGENTE row for the year, month
 * and group, each through its own read-only recordset. Both lookups seek with ">=" and then
 * compare the row found, because that seek lands on the next key when the exact one is missing.
 * PTRAEMES formats a month number as a name and two digits.
 */
#include "calendar/PeriodDueDate.h"

#include "common/Format.h"
#include "db/Recordset.h"

#include <array>

namespace tarvi::calendar {

namespace {

int dayGroupOf(db::Database& db, const std::string& agent) {
    db::Recordset agents(db, "MAESTRO", "IMAESTRO", db::Recordset::Mode::ReadOnly);
    const std::string wanted = TrimRight(agent);
    // A ">=" seek for an agent that is not stored lands on the next agent in the index, which the
    // name check below rejects.
    if (!agents.isOpen() || !agents.seek(">=", {db::Value{wanted}}))
        return 0;
    // Agents are stored in upper case: the comparison is exact, only trailing blanks aside.
    if (TrimRight(agents.text("MaeAgente")) != wanted)
        return 0;
    // A stored group of 0 is returned as is, and PTRAEVENC treats it the same as a missing agent.
    return static_cast<int>(agents.integer("MaeDia"));
}

Date dueDateOf(db::Database& db, int year, int month, int group) {
    db::Recordset dues(db, "VENAGENTE", "IVENAGENTE", db::Recordset::Mode::ReadOnly);
    const std::vector<db::Value> key{db::Value{std::int64_t{year}}, db::Value{std::int64_t{month}},
                                     db::Value{std::int64_t{group}}};
    if (!dues.isOpen() || !dues.seek(">=", key))
        return EmptyDate;
    // For example, when 2024/3 group 9 is missing, the seek can land on 2024/3 group 10 or on
    // 2024/4, so all three fields must match.
    if (dues.integer("VenAno") != year || dues.integer("VenMes") != month ||
        dues.integer("VenDia") != group)
        return EmptyDate;
    return dues.date("VenFecha");
}

}  // namespace

void PTRAEVENC(Context& ctx, const std::string& agent, int year, int month, Date& dueDate,
               int& failed) {
    // The outputs are reset first, so every early return leaves EmptyDate and the failure flag set
    // by that branch.
    dueDate = EmptyDate;
    failed = 0;
    const int group = dayGroupOf(ctx.db, agent);
    if (group == 0) {
        ctx.dialogs.message(kMsgAgentWithoutDueDate, BoxIcon::Information);
        failed = 1;
        return;
    }
    dueDate = dueDateOf(ctx.db, year, month, group);
    if (dueDate.isEmpty()) {
        ctx.dialogs.message(kMsgDueDateNotFound, BoxIcon::Information);
        failed = 1;
    }
}

void PTRAEMES(int month, std::string& name, std::string& twoDigits) {
    static const std::array<const char*, 12> kNames{
        "ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
        "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    if (month >= 1 && month <= 12)
        name = kNames[static_cast<std::size_t>(month - 1)];
    // The month plus 100 in three places, less its first digit: "03", "00", "13".
    twoDigits = FormatFixed(std::int64_t{month} + 100, 3, 0).substr(1, 2);
}

}  // namespace tarvi::calendar
