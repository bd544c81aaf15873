#include "payments/PrintableDeed.h"

#include "db/NeverSavedDeed.h"
#include "deeds/OperationTotals.h"
#include "payments/DeedRows.h"

namespace tarvi::payments {

const db::FieldSubset& LineCheckFields() {
    static const db::FieldSubset fields =
        db::PerdetaMap().subset({"PDetNro", "PDetPercibe", "PDetImpSel", "PDetBImp"});
    return fields;
}

std::vector<db::PerdetaRecord> ReadLinesOfDeed(db::Recordset& lines, const DeedKey& deed,
                                               const db::FieldSubset& fields) {
    std::vector<db::PerdetaRecord> out;
    const std::vector<db::Value> key = DeedKeyValues(deed);
    for (bool more = lines.seek("=", key); more && lines.keyMatches(key); more = lines.moveNext()) {
        db::PerdetaRecord line;
        db::PerdetaMap().readInto(lines, line, fields);
        out.push_back(std::move(line));
    }
    return out;
}

bool HeaderAgreesWithLines(const db::PercabeRecord& header, const std::vector<db::PerdetaRecord>& lines) {
    if (db::NeverSaved(header))
        return false;
    // Counted and added up as the deed's save does.
    int numbered = 0;
    deeds::OperationTotals totals;
    for (const db::PerdetaRecord& line : lines) {
        if (line.pDetNro > 0)
            ++numbered;
        totals.add(line);
    }
    return header.pCabCantOper == numbered && header.pCabTotalSel == totals.Xtotal;
}

std::string DeedBeingChangedText(const std::string& what) {
    return "La Escritura se está modificando en otra estación de trabajo: no se imprime " + what +
           ". Imprímala cuando se haya grabado (si nadie la está modificando, ábrala con \"Modifica Escritura\" y "
           "grábela).";
}

}  // namespace tarvi::payments
