#include "nomenclator/NomenclatorRow.h"

#include "db/Recordset.h"

namespace tarvi {

std::string AlicColumn(int year) {
    return "OperaAlic" + std::to_string(year);
}
std::string MinColumn(int year) {
    return "OperaMin" + std::to_string(year);
}
std::string FijoColumn(int year) {
    return "OperaFijo" + std::to_string(year);
}

NomenclatorRow ReadNomenclatorRow(const db::Recordset& rs) {
    NomenclatorRow r;
    r.nro = static_cast<int>(rs.integer("OperaNro"));
    r.concepto = rs.text("OperaConcepto");
    r.descrip = rs.text("OperaDescrip");
    r.norma1 = rs.text("OperaNorma1");
    r.norma2 = rs.text("OperaNorma2");
    r.calculo = rs.text("OperaCalculo");
    r.baseImp = rs.money("OperaBaseImp");
    r.tipo = static_cast<int>(rs.integer("OperaTipo"));
    r.alic = rs.money("OperaAlic");
    r.minimo = rs.money("OperaMinimo");
    r.impFijo = rs.money("OperaImpFijo");
    for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y) {
        NomenclatorYear& v = r.year(y);
        v.alic = rs.money(AlicColumn(y));
        v.minimo = rs.money(MinColumn(y));
        v.fijo = rs.money(FijoColumn(y));
    }
    r.inmue = static_cast<int>(rs.integer("OperaInmue"));
    return r;
}

void WriteNomenclatorRow(db::Recordset& rs, const NomenclatorRow& r, bool withCode) {
    if (withCode)
        rs.setInt("OperaNro", r.nro);
    rs.setText("OperaConcepto", r.concepto);
    rs.setText("OperaDescrip", r.descrip);
    rs.setText("OperaNorma1", r.norma1);
    rs.setText("OperaNorma2", r.norma2);
    rs.setText("OperaCalculo", r.calculo);
    rs.setMoney("OperaBaseImp", r.baseImp);
    rs.setInt("OperaTipo", r.tipo);
    rs.setMoney("OperaAlic", r.alic);
    rs.setMoney("OperaMinimo", r.minimo);
    rs.setMoney("OperaImpFijo", r.impFijo);
    for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y) {
        const NomenclatorYear& v = r.year(y);
        rs.setMoney(AlicColumn(y), v.alic);
        rs.setMoney(MinColumn(y), v.minimo);
        rs.setMoney(FijoColumn(y), v.fijo);
    }
    rs.setInt("OperaInmue", r.inmue);
}

}  // namespace tarvi
