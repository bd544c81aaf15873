#include "presentation/SubmissionStaging.h"

#include "common/FileText.h"
#include "common/Format.h"
#include "common/TaxId.h"
#include "db/DeedRecords.h"
#include "db/NeverSavedDeed.h"
#include "db/ParcelRecords.h"
#include "db/Pinicio.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "presentation/SubmissionLines.h"
#include "statements/Footing.h"
#include "statements/StatementTotals.h"

#include <algorithm>
#include <optional>
#include <set>

namespace tarvi::presentation {

namespace {

using db::Recordset;
using db::Value;

Value Int(std::int64_t v) { return Value{v}; }

AgentRow readAgent(const Recordset& rs) {
    AgentRow a;
    a.maeNombre = rs.text("MaeNombre");
    a.maeCuit = rs.money("MaeCuit");
    a.maeTitAds = rs.text("MaeTit_ads");
    a.maeNroReg = static_cast<int>(rs.integer("MaeNroReg"));
    a.maeDia = static_cast<int>(rs.integer("MaeDia"));
    a.maeFecIni = rs.date("MaeFecIni");
    a.maeLet = rs.text("MaeLet");
    a.maeRec = static_cast<int>(rs.integer("MaeRec"));
    a.maeReg = static_cast<int>(rs.integer("MaeReg"));
    a.locCod = static_cast<int>(rs.integer("LocCod"));
    a.maeCalle = rs.text("MaeCalle");
    a.maePuerta = static_cast<int>(rs.integer("MaePuerta"));
    a.maeDpto = rs.text("MaeDpto");
    a.maeOfic = rs.text("MaeOfic");
    a.maePiso = rs.text("MaePiso");
    a.maeTipo = rs.text("MaeTipo");
    a.maeTAgente = rs.text("MaeTAgente");
    a.maeTCuit = rs.money("MaeTCuit");
    a.maeTNom = rs.text("MaeTNom");
    a.maeTel = rs.text("MaeTel");
    a.maeMail = rs.text("MaeMail");
    return a;
}

TaxpayerRow readTaxpayer(const Recordset& rs) {
    TaxpayerRow p;
    p.padronNro = static_cast<int>(rs.integer("PadronNro"));
    p.padronNomCont = rs.text("PadronNomCont");
    p.padronTipo = static_cast<int>(rs.integer("PadronTipo"));
    p.padronCuitCont = rs.money("PadronCuitCont");
    p.padronCalleCont = rs.text("PadronCalleCont");
    p.padronPuertaCont = static_cast<int>(rs.integer("PadronPuertaCont"));
    p.padronPisoCont = rs.text("PadronPisoCont");
    p.padronDptoCont = rs.text("PadronDptoCont");
    p.padronOficCont = rs.text("PadronOficCont");
    p.padronLocCod = static_cast<int>(rs.integer("PadronLocCod"));
    return p;
}

// "A 105/2024", "A 105/2024 bis 1"
std::string deedNumber(const db::PercabeRecord& deed) {
    std::string s = Trim(deed.pCabEsPro) + " " + std::to_string(deed.pCabEsNro) + "/" + std::to_string(deed.pCabEsAno);
    if (deed.pCabEsBis != 0)
        s += " bis " + std::to_string(deed.pCabEsBis);
    return s;
}

std::string deedName(const db::PercabeRecord& deed) { return "la escritura " + deedNumber(deed); }

// "x de y", with "de el" said "del".
std::string Of(const std::string& what, const std::string& owner) {
    if (owner.rfind("el ", 0) == 0)
        return what + " del " + owner.substr(3);
    return what + " de " + owner;
}

// A person recognises a taxpayer by the CUIT, when there is one.
std::string taxpayerName(const TaxpayerRow& taxpayer) {
    const TaxId id = TaxId::fromMoney(taxpayer.padronCuitCont);
    if (id > TaxId{})
        return "el contribuyente " + id.text();
    return "el contribuyente Nro " + std::to_string(taxpayer.padronNro);
}

// At most this many refused fields are listed; a message box beyond it no longer fits a screen.
constexpr std::size_t kListedRefusals = 20;

// The items as lines of a message, at most kListedRefusals of them and how many more.
std::string ListedItems(const std::vector<std::string>& items) {
    std::string m;
    for (std::size_t i = 0; i < items.size() && i < kListedRefusals; ++i)
        m += "\n- " + items[i];
    if (items.size() > kListedRefusals)
        m += "\n... y " + std::to_string(items.size() - kListedRefusals) + " más.";
    return m;
}

// The run could not take or keep the file: said in plain words, the engine's own to the log; a
// file held by another workstation as every refused task says it.
std::string NotStagedMessage(db::Database& database, db::WriteResult why) {
    db::LogEngineError("preparar el archivo de presentación", database.lastError());
    if (why == db::WriteResult::Locked)
        return db::DataFileBusyMessage();
    return "No se generó el archivo: no se pudo grabar en el archivo de datos. Intente nuevamente; si vuelve a "
           "ocurrir, verifique el acceso a la carpeta de datos.";
}

// The status of a run the file refused for `why`.
StagedFile::Status NotStagedStatus(db::WriteResult why) {
    return why == db::WriteResult::Locked ? StagedFile::Status::Busy : StagedFile::Status::Failed;
}

class Stager {
public:
    Stager(Context& ctx, const StatementKey& key, Money amount) : ctx_(ctx), key_(key), amount_(amount) {}

    // Builds every line in memory; false when a row could not be read or a field was refused
    // (message_ says which).
    bool build();
    // Empties ARCHIVO, inserts the lines, reads them back; false on a failure of the file.
    bool stage(std::vector<db::ArchivoRecord>& readBack);
    const std::string& message() const { return message_; }
    bool refused() const { return !refusals_.empty() || !neverSaved_.empty(); }
    // Another workstation held the file past the wait (not a read that failed).
    bool busy() const { return busy_; }

private:
    // Stages the line, or notes each of its refused fields under the record's name; `record`
    // names what it comes from and is called only for a refusal (the names of every line would
    // cost as much as the lines).
    template <class Name>
    void add(int type, LineText line, const Name& record) {
        if (!line.ok())
            refuse(line, record());
        else if (!refused())  // the file will not be written: only the refusals are still gathered
            keep(type, std::move(line));
    }
    void refuse(const LineText& line, const std::string& record);
    void keep(int type, LineText line);
    bool buildLines();
    bool addDeed(const db::PercabeRecord& deed, Recordset& padron, Recordset& localidad, Recordset& perdeta,
                 Recordset& perpadron, Recordset& perpadron1);
    // A row that could not be read stops the run: no line is taken for a row that is not stored.
    bool unread(const std::string& what, const std::string& fault) {
        // A failed read of the file is said whole by the caller, with why and what to do: the
        // record's own fault would repeat its first words.
        message_ = "No se generó el archivo: no se pudo leer " + what;
        if (!ctx_.db.readFailed())
            message_ += ". " + fault;
        refusals_.clear();  // a failure, not a refusal: the list could not be completed
        neverSaved_.clear();
        return false;
    }
    bool unread(const std::string& what, const Recordset& rs) { return unread(what, db::FirstReadFault({&rs})); }
    bool fail(const std::string& what, const Recordset& rs) {
        db::LogEngineError("preparar el archivo de presentación: " + what, rs.lastError());
        message_ = "No se generó el archivo: no se pudo " + what + " en el archivo de datos. Intente nuevamente; si "
                   "vuelve a ocurrir, verifique el acceso a la carpeta de datos.";
        return false;
    }
    std::string refusalMessage() const;
    std::string neverSavedMessage() const;

    Context& ctx_;
    const StatementKey& key_;
    Money amount_;  // the statement's own once its totals are recomputed
    const db::PercabeRecord* deed_ = nullptr;  // the deed whose lines are being built
    std::vector<db::ArchivoRecord> lines_;
    std::string message_;
    bool busy_ = false;
    std::vector<std::string> refusals_;  // each refused field of the run, once, in the file's order
    std::set<std::string> listed_;
    std::vector<std::string> neverSaved_;  // deeds with stored lines whose header was never saved
};

// "no cabe en los 6 caracteres de su campo"
std::string TooWideInWords(int width) {
    if (width == 1)
        return "no cabe en el único carácter de su campo";
    return "no cabe en los " + std::to_string(width) + " caracteres de su campo";
}

void Stager::refuse(const LineText& line, const std::string& record) {
    for (const FieldRefusal& r : line.refused) {
        // The deed's own key repeated on its operation lines is the deed's, said once.
        const bool deedKey = deed_ && r.field.rfind("PCabEs", 0) == 0;
        std::string what = Of(FieldInWords(r.field), deedKey ? deedName(*deed_) : record);
        what += r.fault == FieldFault::TooWide ? ": " + TooWideInWords(r.width)
                                               : ": tiene " + CharacterInWords(r.character);
        if (listed_.insert(what).second)  // a deed's parcels repeat after each operation
            refusals_.push_back(std::move(what));
    }
}

void Stager::keep(int type, LineText line) {
    db::ArchivoRecord r;
    r.maeAgente = key_.agent;
    r.decAno = key_.year;
    r.decMes = key_.month;
    r.decSec = key_.sequence;
    r.archivoNro = static_cast<int>(lines_.size()) + 1;  // a 32-bit counter: no run overflows it
    r.archivoLin = type;
    r.archivoChar = std::move(line.text);
    lines_.push_back(std::move(r));
}

std::string Stager::refusalMessage() const {
    std::string m = "No se generó el archivo: estos datos no pueden ir en él tal como están grabados.\n";
    m += ListedItems(refusals_);
    m += "\n\nEl archivo no admite \"|\", saltos de línea, otros caracteres de control ni caracteres fuera de "
         "windows-1252, ni números más anchos que su campo. Corríjalos y genere el archivo otra vez.";
    return m;
}

// Said as the unpaid slips are said at "Genera DDJJ".
std::string Stager::neverSavedMessage() const {
    std::string m = "Tiene Escrituras con Operaciones que nunca fueron grabadas (sin fecha ni sujeto percibido):\n";
    m += ListedItems(neverSaved_);
    m += "\n\nNo se genera el Archivo!. Complételas con \"Modifica Escritura\" o elimínelas, o espere a que "
         "terminen de grabarlas si se están cargando en otra estación de trabajo.";
    return m;
}

bool Stager::build() {
    if (!buildLines())
        return false;
    if (!neverSaved_.empty()) {
        message_ = neverSavedMessage();
        return false;
    }
    if (refused()) {
        message_ = refusalMessage();
        return false;
    }
    return true;
}

bool Stager::buildLines() {
    const std::string agentName = "el agente " + key_.agent;
    const std::string statementName =
        "la declaración " + PeriodText(key_.year, key_.month, key_.sequence) + " del agente " + key_.agent;
    const SystemVersion version = ReadSystemVersion(ctx_.db);
    if (!version.readError.empty())
        return unread("la versión del sistema", version.readError);

    AgentRow agent;  // empty and zero without a MAESTRO row
    {
        Recordset maestro(ctx_.db, "MAESTRO", "IMAESTRO");
        if (maestro.seek("=", {Value{key_.agent}}))
            agent = readAgent(maestro);
        if (db::ReadFailedOn(maestro))
            return unread(Of("los datos", agentName), maestro);
    }

    // The totals as the deeds stand now, in the transaction that reads the deeds for their lines:
    // no other workstation's save falls between them. Stored too, so that the printed form and
    // the statements panel tell what the file tells.
    // A statement, deed or certificate that could not be read stops the file with the totals.
    if (const db::RecordOutcome totals = statements::PACTUALDECLARA(ctx_, key_);
        totals != db::RecordOutcome::Done && totals != db::RecordOutcome::NotFound) {
        busy_ = totals == db::RecordOutcome::Locked && !ctx_.db.readFailed();
        message_ = totals == db::RecordOutcome::Locked
                       ? NotStagedMessage(ctx_.db, db::WriteResult::Locked)
                       : "No se generó el archivo: no se pudieron recalcular los totales de " + statementName +
                             " (no se pudo leer la declaración, sus escrituras o sus constancias, o grabar los "
                             "totales).";
        return false;
    }
    std::optional<db::DeclaraRecord> statement;
    {
        Recordset declara(ctx_.db, "DECLARA", "IDECLARA");
        if (declara.seek("=", {Value{key_.agent}, Int(key_.year), Int(key_.month), Int(key_.sequence)}))
            statement = db::DeclaraMap().read(declara);
        if (db::ReadFailedOn(declara))
            return unread(statementName, declara);
    }
    // The amount to deposit is the statement's own as just recomputed, not the one the panel was
    // opened with; only a statement without its row keeps the amount passed.
    if (statement)
        amount_ = statement->decMontoDepositar;

    const auto statementNamed = [&] { return statementName; };
    add(1, HeaderLine(key_, amount_, version.version), statementNamed);
    const auto agentNamed = [&] { return agentName; };
    add(2, AgentLine(agent), agentNamed);
    add(3, AgentAddressLine(agent), agentNamed);
    add(4, AgentContactLine(agent), agentNamed);
    add(5, StatementLine(statement ? &*statement : nullptr, amount_), statementNamed);

    Recordset percabe(ctx_.db, "PERCABE", "IPERCABE1");
    Recordset padron(ctx_.db, "PADRON", "IPADRON");
    Recordset localidad(ctx_.db, "LOCALIDAD", "ILOCALIDAD");
    Recordset perdeta(ctx_.db, "PERDETA", "IPERDETA1");
    Recordset perpadron(ctx_.db, "PERPADRON", "IPERPADRON2");
    Recordset perpadron1(ctx_.db, "PERPADRON1", "IPERPADRON11");
    const std::pair<const Recordset*, const char*> needed[] = {
        {&percabe, "IPERCABE1"}, {&padron, "IPADRON"}, {&localidad, "ILOCALIDAD"},
        {&perdeta, "IPERDETA1"}, {&perpadron, "IPERPADRON2"}, {&perpadron1, "IPERPADRON11"}};
    for (const auto& [rs, indexName] : needed)
        if (!rs->isOpen()) {
            message_ = std::string("No se pudo preparar el archivo: falta el índice ") + indexName + ". " +
                       db::FirstReadFault({rs});
            return false;
        }
    const std::vector<Value> statementKey{Value{key_.agent}, Int(key_.year), Int(key_.month), Int(key_.sequence)};
    for (percabe.seek("=", statementKey); !percabe.eof() && percabe.keyMatches(statementKey); percabe.moveNext()) {
        const db::PercabeRecord deed = db::PercabeMap().read(percabe);
        deed_ = &deed;
        const bool added = addDeed(deed, padron, localidad, perdeta, perpadron, perpadron1);
        deed_ = nullptr;
        if (!added)
            return false;
    }
    if (db::ReadFailedOn(percabe))
        return unread(Of("las escrituras", statementName), percabe);
    return true;
}

bool Stager::addDeed(const db::PercabeRecord& deed, Recordset& padron, Recordset& localidad, Recordset& perdeta,
                     Recordset& perpadron, Recordset& perpadron1) {
    const auto name = [&] { return deedName(deed); };
    const std::vector<Value> deedKey = db::PercabeMap().key(deed);
    if (db::NeverSaved(deed)) {
        // No deed of the statement yet, left out of its totals: not written. With lines stored
        // (an editor at work, or one stopped before its save) it stops the file, to be finished.
        const bool hasLines = perdeta.seek("=", deedKey) && perdeta.keyMatches(deedKey);
        if (db::ReadFailedOn(perdeta))
            return unread(Of("las operaciones", name()), perdeta);
        if (hasLines)
            neverSaved_.push_back(deedNumber(deed));
        return true;
    }
    add(6, DeedLine(deed), name);

    if (padron.seek("=", {Int(deed.pCabPadNro)})) {
        const TaxpayerRow taxpayer = readTaxpayer(padron);
        const auto taxpayerOfDeed = [&] { return Of(taxpayerName(taxpayer), name()); };
        std::optional<LocalityRow> locality;
        if (localidad.seek("=", {Int(taxpayer.padronLocCod)}))
            locality = LocalityRow{localidad.text("LocPos"), localidad.text("LocDes")};
        if (db::ReadFailedOn(localidad))
            return unread(Of("la localidad", taxpayerOfDeed()), localidad);
        add(7, TaxpayerLine(taxpayer, locality ? &*locality : nullptr), taxpayerOfDeed);
    }
    if (db::ReadFailedOn(padron))
        return unread(Of("el contribuyente Nro " + std::to_string(deed.pCabPadNro), name()), padron);

    std::vector<db::PerdetaRecord> operations;
    for (perdeta.seek("=", deedKey); !perdeta.eof() && perdeta.keyMatches(deedKey); perdeta.moveNext())
        operations.push_back(db::PerdetaMap().read(perdeta));
    if (db::ReadFailedOn(perdeta))
        return unread(Of("las operaciones", name()), perdeta);
    if (operations.empty())
        return true;  // a deed without operations writes none of its parcels

    // The deed's groups and parcels are read once and repeated after every operation line.
    struct Group {
        db::PerpadronRecord header;
        std::vector<db::Perpadron1Record> parcels;
    };
    std::vector<Group> groups;
    for (perpadron.seek("=", deedKey); !perpadron.eof() && perpadron.keyMatches(deedKey); perpadron.moveNext())
        groups.push_back({db::PerpadronMap().read(perpadron), {}});
    if (db::ReadFailedOn(perpadron))
        return unread(Of("los grupos de partidas", name()), perpadron);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.header.pPadNro < b.header.pPadNro; });
    for (Group& g : groups) {
        std::vector<Value> groupKey{Int(g.header.pPadNro)};
        groupKey.insert(groupKey.end(), deedKey.begin(), deedKey.end());
        for (perpadron1.seek("=", groupKey); !perpadron1.eof() && perpadron1.keyMatches(groupKey);
             perpadron1.moveNext()) {
            db::Perpadron1Record parcel = db::Perpadron1Map().read(perpadron1);
            if (parcel.pPadLin > 0)
                g.parcels.push_back(std::move(parcel));
        }
        if (db::ReadFailedOn(perpadron1))
            return unread(Of("las partidas del grupo " + std::to_string(g.header.pPadNro), name()), perpadron1);
    }

    auto operationName = [&](const db::PerdetaRecord& op) {
        return "la operación " + std::to_string(op.pDetNro) + " (código " + std::to_string(op.pDetOperaNro) +
               ") de " + name();
    };
    for (const db::PerdetaRecord& op : operations) {
        add(8, OperationLine(op), [&] { return operationName(op); });
        for (const Group& g : groups) {
            const auto groupName = [&] { return Of("el grupo de partidas " + std::to_string(g.header.pPadNro), name()); };
            add(10, ParcelGroupLine(g.header), groupName);
            for (const db::Perpadron1Record& parcel : g.parcels)
                add(11, ParcelLine(parcel), [&] { return Of("la partida " + std::to_string(parcel.pPadLin), groupName()); });
        }
    }
    for (const db::PerdetaRecord& op : operations)
        add(9, OperationDescriptionLine(op), [&] { return operationName(op); });
    return true;
}

bool Stager::stage(std::vector<db::ArchivoRecord>& readBack) {
    Recordset archivo(ctx_.db, "ARCHIVO", "IARCHIVO", Recordset::Mode::ReadWrite);
    if (!archivo.isOpen()) {
        message_ = "No se pudo preparar el archivo: falta la tabla ARCHIVO.";
        return false;
    }
    // Every row goes, whatever agent or statement it belongs to, by one statement inside the
    // staging's transaction.
    if (archivo.removeAll() != db::WriteResult::Done)
        return fail("vaciar ARCHIVO", archivo);
    for (const db::ArchivoRecord& line : lines_) {
        if (archivo.addNew() != db::WriteResult::Done)
            return fail("agregar la línea " + std::to_string(line.archivoNro), archivo);
        db::ArchivoMap().write(line, archivo);
        // Even a duplicate key is a failure here: the table was emptied, so it would be a lost line.
        if (archivo.update() != db::WriteResult::Done)
            return fail("grabar la línea " + std::to_string(line.archivoNro), archivo);
    }
    readBack.clear();
    readBack.reserve(lines_.size());
    for (archivo.moveFirst(); !archivo.eof(); archivo.moveNext())
        readBack.push_back(db::ArchivoMap().read(archivo));
    if (readBack.size() != lines_.size()) {
        message_ = "No se pudo preparar el archivo: ARCHIVO no devolvió las líneas grabadas.";
        return false;
    }
    return true;
}

}  // namespace

StagedFile StageSubmissionLines(Context& ctx, const StatementKey& key, Money amountToDeposit) {
    StagedFile out;
    db::Transaction tx(ctx.db);
    if (!tx.ok()) {
        out.status = NotStagedStatus(tx.beginFailure());
        out.message = NotStagedMessage(ctx.db, tx.beginFailure());
        return out;
    }
    // The panel was opened on a stored statement; the agent or the statement deleted at another
    // workstation since would give a file of zeros for the revenue office.
    if (const statements::Lack lack =
            statements::CheckStatementFooting(ctx.db, key, statements::kNeedAgent | statements::kNeedStatement);
        lack != statements::Lack::None) {
        out.status = lack == statements::Lack::Busy         ? StagedFile::Status::Busy
                     : lack == statements::Lack::Unreadable ? StagedFile::Status::Failed
                                                            : StagedFile::Status::Refused;
        // A failed read is said by the caller, in the file's words.
        out.message = lack == statements::Lack::Unreadable
                          ? "No se generó el archivo: no se pudo leer la declaración " +
                                PeriodText(key.year, key.month, key.sequence) + " ni su agente " + key.agent
                          : statements::LackText(ctx.db, lack, "No se generó el archivo.");
        return out;
    }
    Stager stager(ctx, key, amountToDeposit);
    if (!stager.build()) {
        out.status = stager.refused() ? StagedFile::Status::Refused
                     : stager.busy()  ? StagedFile::Status::Busy
                                      : StagedFile::Status::Failed;
        out.message = stager.message();
        return out;  // the guard rolls back: nothing was written
    }
    if (!stager.stage(out.lines)) {
        out.lines.clear();
        out.message = stager.message();
        return out;
    }
    if (!tx.commit()) {
        out.lines.clear();
        out.status = NotStagedStatus(tx.commitFailure());
        out.message = NotStagedMessage(ctx.db, tx.commitFailure());
        return out;
    }
    out.status = StagedFile::Status::Staged;
    return out;
}

}  // namespace tarvi::presentation
