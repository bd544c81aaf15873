#include "nomenclator/NomenclatorImport.h"

#include "common/ImportFile.h"
#include "db/BusyRefusal.h"
#include "db/Recordset.h"
#include "nomenclator/NomenclatorFile.h"

namespace tarvi::nomenclator {

namespace {

constexpr const char* kNothingChanged = "No se modificó el nomenclador.";

// Deletes the official codes and writes the file's rows; false at the first refused write.
bool replaceOfficialCodes(db::Database& database, const std::vector<NomenclatorRow>& rows) {
    db::Recordset opera(database, "OPERA", "IOPERA", db::Recordset::Mode::ReadWrite);
    if (!opera.isOpen())
        return false;
    // Every row up to 9000 in code order (0 and negative codes too).
    for (bool more = opera.moveFirst(); more && opera.integer("OperaNro") <= kLastOfficialCode;
         more = opera.moveNext()) {
        if (opera.remove() != db::WriteResult::Done)
            return false;
    }
    for (const NomenclatorRow& row : rows) {
        const db::Value code{std::int64_t{row.nro}};
        if (opera.seek("=", {code})) {
            if (opera.edit() != db::WriteResult::Done)
                return false;
            WriteNomenclatorRow(opera, row, false);
        } else {
            if (opera.addNew() != db::WriteResult::Done)
                return false;
            WriteNomenclatorRow(opera, row, true);
        }
        if (opera.update() != db::WriteResult::Done)
            return false;
    }
    return true;
}

}  // namespace

bool ImportNomenclatorFile(Context& ctx, const std::string& path) {
    const auto read = ReadImportFile(ctx.dialogs, path, kNomenclatorSeparator);
    if (!read)
        return false;
    const NomenclatorFile file = CheckNomenclatorLines(*read);
    switch (file.status) {
    case NomenclatorFile::Status::CannotOpen:
    case NomenclatorFile::Status::ReadFailed:
        return false;  // not for a file already read whole
    case NomenclatorFile::Status::NoLines:
        ctx.dialogs.message(std::string("El archivo no tiene líneas de nomenclador.\n") + kNothingChanged);
        return false;
    case NomenclatorFile::Status::BadLine:
        ctx.dialogs.message("Error en la línea " + std::to_string(file.badLine) + ": " + file.reason + ".\n" +
                            kNothingChanged);
        return false;
    case NomenclatorFile::Status::Ok:
        break;
    }

    // One transaction: a refused write leaves the old nomenclator whole. No window messages run
    // meanwhile, so nothing else can write into this transaction.
    db::Transaction tx(ctx.db);
    if (!tx.ok() || !replaceOfficialCodes(ctx.db, file.rows) || !tx.commit()) {
        const bool busy = !tx.ok() ? tx.beginFailure() == db::WriteResult::Locked : db::IsBusyCode(ctx.db.lastErrorCode());
        tx.rollback();
        if (busy)
            db::SayDataFileBusy(ctx.dialogs);
        else
            ctx.dialogs.message(std::string(kMsgImportError) + "\n" + kNothingChanged);
        return false;
    }
    ctx.dialogs.message("Actualizado!");
    return true;
}

void PIMPORTANOMEN(Context& ctx) {
    if (const auto chosen = ChooseImportFile(ctx.dialogs, kNomenclatorFileTitle, ctx.db.path()))
        ImportNomenclatorFile(ctx, *chosen);
}

}  // namespace tarvi::nomenclator
