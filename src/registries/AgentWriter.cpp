#include "registries/AgentWriter.h"

#include "common/Format.h"
#include "db/Recordset.h"
#include "registries/RowWrite.h"

namespace tarvi::registries {

using db::Recordset;
using db::Value;

namespace {

constexpr const char* kTable = "MAESTRO";
constexpr const char* kIndex = "IMAESTRO";
constexpr const char* kGroup = "RS";

Value key(const AgentRecord& agent) { return Value{TrimRight(agent.maeAgente)}; }

// The fields both the insert and the update write from the editor's values.
void setEditable(Recordset& rs, const AgentRecord& a) {
    rs.setInt("LocCod", a.locCod);
    rs.setInt("MaeBolPago", a.maeBolPago);
    rs.setText("MaeCalle", a.maeCalle);
    rs.setInt("MaeConsAno", a.maeConsAno);
    rs.setInt("MaeConsNro", a.maeConsNro);
    rs.setMoney("MaeCuit", a.maeCuit);
    rs.setText("MaeDpto", a.maeDpto);
    rs.setInt("MaeEscAno", a.maeEscAno);
    rs.setInt("MaeEscNro", a.maeEscNro);
    rs.setInt("MAEESCBANO", a.maeEscBAno);
    rs.setInt("MAEESCBNRO", a.maeEscBNro);
    rs.setDate("MaeFecIni", a.maeFecIni);
    rs.setText("MaeGrupo", kGroup);
    rs.setText("MaeLet", a.maeLet);
    rs.setText("MaeMail", a.maeMail);
    rs.setText("MaeNombre", a.maeNombre);
    rs.setInt("MaeNroReg", a.maeNroReg);
    rs.setText("MaeOfic", a.maeOfic);
    rs.setText("MaePiso", a.maePiso);
    rs.setInt("MaePuerta", a.maePuerta);
    rs.setInt("MaeRec", a.maeRec);
    rs.setInt("MaeReg", a.maeReg);
    rs.setText("MaeTel", a.maeTel);
    rs.setText("MaeTit_ads", a.maeTitAds);
    rs.setText("MaeTAgente", a.maeTAgente);
    rs.setMoney("MaeTCuit", a.maeTCuit);
    rs.setText("MaeTipo", a.maeTipo);
    rs.setText("MaeTNom", a.maeTNom);
}

void readInto(const Recordset& rs, AgentRecord& a) {
    a.maeBolPago = static_cast<int>(rs.integer("MaeBolPago"));
    a.maeCalle = rs.text("MaeCalle");
    a.maeConsAno = static_cast<int>(rs.integer("MaeConsAno"));
    a.maeConsNro = static_cast<std::int32_t>(rs.integer("MaeConsNro"));
    a.maeCuit = rs.money("MaeCuit");
    a.maeDpto = rs.text("MaeDpto");
    a.maeEscAno = static_cast<int>(rs.integer("MaeEscAno"));
    a.maeEscNro = static_cast<std::int32_t>(rs.integer("MaeEscNro"));
    a.maeFecIni = rs.date("MaeFecIni");
    a.maeLet = rs.text("MaeLet");
    a.maeMail = rs.text("MaeMail");
    a.maeNombre = rs.text("MaeNombre");
    a.maeNroReg = static_cast<int>(rs.integer("MaeNroReg"));
    a.maeOfic = rs.text("MaeOfic");
    a.maePiso = rs.text("MaePiso");
    a.maePuerta = static_cast<std::int32_t>(rs.integer("MaePuerta"));
    a.maeRec = static_cast<int>(rs.integer("MaeRec"));
    a.maeReg = static_cast<std::int32_t>(rs.integer("MaeReg"));
    a.maeTel = rs.text("MaeTel");
    a.maeTitAds = rs.text("MaeTit_ads");
    a.locCod = static_cast<int>(rs.integer("LocCod"));
    a.maeTAgente = rs.text("MaeTAgente");
    a.maeTCuit = rs.money("MaeTCuit");
    a.maeTipo = rs.text("MaeTipo");
    a.maeTNom = rs.text("MaeTNom");
    a.maeEscBAno = static_cast<int>(rs.integer("MAEESCBANO"));
    a.maeEscBNro = static_cast<std::int32_t>(rs.integer("MAEESCBNRO"));
}

RecordOutcome insertAgent(Context& ctx, const AgentRecord& agent) {
    return InsertRow(ctx, kTable, kIndex, [&](Recordset& rs) {
        rs.setText("MaeAgente", TrimRight(agent.maeAgente));
        setEditable(rs, agent);
        rs.setInt("MaeDia", DayGroupFromCuit(agent.maeCuit));
    });
}

RecordOutcome updateAgent(Context& ctx, const AgentRecord& agent) {
    // The agent number and the day group keep their stored values, also when the CUIT changed.
    return UpdateRow(ctx, kTable, kIndex, {key(agent)}, [&](Recordset& rs) { setEditable(rs, agent); });
}

RecordOutcome readAgent(Context& ctx, AgentRecord& agent) {
    Recordset rs(ctx.db, kTable, kIndex);
    if (!rs.isOpen())
        return RecordOutcome::Failed;
    if (!rs.seek("=", {key(agent)}))
        return RecordOutcome::NotFound;
    readInto(rs, agent);
    return RecordOutcome::Done;
}

}  // namespace

int DayGroupFromCuit(Money cuit) {
    const std::string text = FormatFixed(cuit, 11, 0);
    const char last = text.size() >= 11 ? text[10] : '0';
    const int digit = (last >= '0' && last <= '9') ? last - '0' : 0;
    if (digit <= 3)
        return 8;
    if (digit <= 6)
        return 9;
    return 10;
}

RecordOutcome PGRABAMAE(Context& ctx, int mode, AgentRecord& agent) {
    switch (mode) {
    case static_cast<int>(AgentMode::Insert): return insertAgent(ctx, agent);
    case static_cast<int>(AgentMode::Update): return updateAgent(ctx, agent);
    case static_cast<int>(AgentMode::Read): return readAgent(ctx, agent);
    default: return RecordOutcome::NoAction;
    }
}

}  // namespace tarvi::registries
