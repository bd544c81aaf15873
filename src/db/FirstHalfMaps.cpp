// The record maps of the registry, calendar and nomenclator tables and of SISTEMA.
#include "db/CalendarRecords.h"
#include "db/NomenclatorRecords.h"
#include "db/RegistryRecords.h"

#include <deque>
#include <string>
#include <utility>

namespace tarvi::db {

// Each map is a function-local static: it is built on the first call, with C++11's thread-safe
// initialisation, and the same object is returned to every caller after that.
const RecordMap<SistemaRecord>& SistemaMap() {
    using R = SistemaRecord;
    static const RecordMap<R> map("SISTEMA", "ISISTEMA",
        {{"SistemaNro", &R::sistemaNro, 0},
         {"SistemaVs", &R::sistemaVs},
         {"SistemaFecAct", &R::sistemaFecAct},
         {"SistemaDescrip", &R::sistemaDescrip}});
    return map;
}

const RecordMap<MaestroRecord>& MaestroMap() {
    using R = MaestroRecord;
    // In the order of the agent writer's insert.
    static const RecordMap<R> map("MAESTRO", "IMAESTRO",
        {{"MaeAgente", &R::maeAgente, 0},
         {"MaeCuit", &R::maeCuit},
         {"MaeGrupo", &R::maeGrupo},
         {"MaeNombre", &R::maeNombre},
         {"MaeTit_ads", &R::maeTitAds},
         {"MaeNroReg", &R::maeNroReg},
         {"MaeLet", &R::maeLet},
         {"MaeRec", &R::maeRec},
         {"MaeReg", &R::maeReg},
         {"MaeCalle", &R::maeCalle},
         {"MaePuerta", &R::maePuerta},
         {"MaePiso", &R::maePiso},
         {"MaeDpto", &R::maeDpto},
         {"MaeOfic", &R::maeOfic},
         {"MaeTel", &R::maeTel},
         {"MaeMail", &R::maeMail},
         {"LocCod", &R::locCod},
         {"MaeFecIni", &R::maeFecIni},
         {"MaeTipo", &R::maeTipo},
         {"MaeTNom", &R::maeTNom},
         {"MaeTCuit", &R::maeTCuit},
         {"MaeTAgente", &R::maeTAgente},
         {"MaeDia", &R::maeDia},
         {"MaeBolPago", &R::maeBolPago},
         {"MaeConsAno", &R::maeConsAno},
         {"MaeConsNro", &R::maeConsNro},
         {"MaeEscAno", &R::maeEscAno},
         {"MaeEscNro", &R::maeEscNro},
         {"MAEESCBNRO", &R::maeEscBNro},
         {"MAEESCBANO", &R::maeEscBAno}});
    return map;
}

const RecordMap<LocalidadRecord>& LocalidadMap() {
    using R = LocalidadRecord;
    static const RecordMap<R> map("LOCALIDAD", "ILOCALIDAD",
        {{"LocCod", &R::locCod, 0},
         {"LocProv", &R::locProv},
         {"LocDes", &R::locDes},
         {"LocPos", &R::locPos}});
    return map;
}

const RecordMap<PadronRecord>& PadronMap() {
    using R = PadronRecord;
    static const RecordMap<R> map("PADRON", "IPADRON",
        {{"PadronNro", &R::padronNro, 0},
         {"MaeAgente", &R::maeAgente},
         {"PadronNomCont", &R::padronNomCont},
         {"PadronTipo", &R::padronTipo},
         {"PadronCuitCont", &R::padronCuitCont},
         {"PadronCalleCont", &R::padronCalleCont},
         {"PadronPuertaCont", &R::padronPuertaCont},
         {"PadronPisoCont", &R::padronPisoCont},
         {"PadronDptoCont", &R::padronDptoCont},
         {"PadronOficCont", &R::padronOficCont},
         {"PadronLocCod", &R::padronLocCod}});
    return map;
}

const RecordMap<FeriadoRecord>& FeriadoMap() {
    using R = FeriadoRecord;
    static const RecordMap<R> map("FERIADO", "IFERIADO",
        {{"FeriadoFecha", &R::feriadoFecha, 0},
         {"FeriadoDesc", &R::feriadoDesc}});
    return map;
}

const RecordMap<VenagenteRecord>& VenagenteMap() {
    using R = VenagenteRecord;
    static const RecordMap<R> map("VENAGENTE", "IVENAGENTE",
        {{"VenAno", &R::venAno, 0},
         {"VenMes", &R::venMes, 1},
         {"VenDia", &R::venDia, 2},
         {"VenFecha", &R::venFecha},
         {"VenDesc", &R::venDesc}});
    return map;
}

namespace {

// The slot of one value of a year's triple, for the map's field list.
template <int Year, Money OperaYear::*Part>
Money& YearSlot(OperaRecord& r) {
    // year() goes through std::array::at, so a Year outside 2015..2024 would throw; AddYears only
    // instantiates years in that range. For Year 2017 the slot is years[2].
    return r.year(Year).*Part;
}

// The column names stay alive, in place, for the map's life.
template <int Year>
void AddYear(std::vector<SlotField<OperaRecord>>& fields, std::deque<std::string>& names) {
    // For Year 2015, names gains OperaAlic2015, OperaMin2015 and OperaFijo2015, and the three
    // fields below point at them in that order: rate, minimum, fixed.
    names.push_back("OperaAlic" + std::to_string(Year));
    names.push_back("OperaMin" + std::to_string(Year));
    names.push_back("OperaFijo" + std::to_string(Year));
    const std::size_t n = names.size();
    // These c_str pointers stay valid because deque::push_back keeps references to existing
    // elements valid and the strings are never changed again. A vector's growth could move the
    // strings and leave every earlier name dangling.
    fields.push_back({names[n - 3].c_str(), &YearSlot<Year, &OperaYear::alic>});
    fields.push_back({names[n - 2].c_str(), &YearSlot<Year, &OperaYear::minimo>});
    fields.push_back({names[n - 1].c_str(), &YearSlot<Year, &OperaYear::fijo>});
}

// The fold over the comma operator calls AddYear left to right, so the years come in ascending
// order: Offsets 0..9 give 2015..2024, 30 fields in all.
template <int... Offsets>
void AddYears(std::vector<SlotField<OperaRecord>>& fields, std::deque<std::string>& names,
              std::integer_sequence<int, Offsets...>) {
    (AddYear<OperaRecord::kFirstYear + Offsets>(fields, names), ...);
}

std::vector<SlotField<OperaRecord>> OperaYearFields() {
    // The names are static so they outlive this call and stay alive for the map that points into
    // them. OperaYearFields is reached only from OperaMap's static initialiser, so the 30 names
    // are appended once.
    static std::deque<std::string> names;  // a deque keeps its elements in place as it grows
    std::vector<SlotField<OperaRecord>> fields;
    // kLastYear - kFirstYear + 1 is 10, the same count as OperaRecord::years, so each element of
    // the array gets its three columns.
    AddYears(fields, names, std::make_integer_sequence<int, OperaRecord::kLastYear - OperaRecord::kFirstYear + 1>{});
    return fields;
}

std::vector<MappedField<OperaRecord>> OperaFields() {
    using R = OperaRecord;
    std::vector<MappedField<R>> fields = {
        {"OperaNro", &R::nro, 0},
        {"OperaConcepto", &R::concepto},
        {"OperaDescrip", &R::descrip},
        {"OperaNorma1", &R::norma1},
        {"OperaNorma2", &R::norma2},
        {"OperaCalculo", &R::calculo},
        {"OperaBaseImp", &R::baseImp},
        {"OperaTipo", &R::tipo},
        {"OperaAlic", &R::alic},
        {"OperaMinimo", &R::minimo},
        {"OperaImpFijo", &R::impFijo}};
    // OperaInmue goes in after the list, so it follows OperaImpFijo as the last of the plain
    // fields.
    fields.push_back({"OperaInmue", &R::inmue});
    return fields;
}

}  // namespace

const RecordMap<OperaRecord>& OperaMap() {
    // The map takes two lists: plain fields that name members directly, and slot fields that reach
    // into years through the YearSlot functions. Both lists are built once, with the static.
    static const RecordMap<OperaRecord> map("OPERA", "IOPERA", OperaFields(), OperaYearFields());
    return map;
}

}  // namespace tarvi::db
