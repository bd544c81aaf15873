#include "presentation/SubmissionFile.h"

#include "common/SystemFolder.h"
#include "db/BusyRefusal.h"
#include "db/ReadFault.h"
#include "presentation/SubmissionStaging.h"
#include "presentation/SubmissionWriter.h"

namespace tarvi::presentation {

GenerationResult PGENERAARCHIVO(Context& ctx, const StatementKey& key, Money amountToDeposit) {
    // The agent number becomes the file's name: refused before anything is written.
    if (!IsSafeAgentNumber(key.agent)) {
        ctx.dialogs.message("No se generó el archivo: el número de agente \"" + key.agent +
                                "\" no puede formar el nombre del archivo.",
                            BoxIcon::Warning);
        return GenerationResult::Failed;
    }

    const StagedFile staged = StageSubmissionLines(ctx, key, amountToDeposit);
    if (staged.status == StagedFile::Status::Busy) {
        db::SayDataFileBusy(ctx.dialogs);
        return GenerationResult::Failed;
    }
    if (staged.status != StagedFile::Status::Staged) {
        // A read that failed is said here, in the file's words with why and what to do about it
        // (a damaged file is not read by trying again): not again program-wide.
        const bool unread = staged.status == StagedFile::Status::Failed && ctx.db.readFailed();
        const std::string message = unread ? db::ReadFailureText(ctx.db, staged.message) : staged.message;
        if (ctx.db.readFailed())
            ctx.db.readFailureTold();
        ctx.dialogs.message(message,
                            staged.status == StagedFile::Status::Refused ? BoxIcon::Warning : BoxIcon::Critical);
        return GenerationResult::Failed;
    }

    // No transaction and no read is pending while the person chooses.
    std::string folder;
    if (!ctx.dialogs.chooseFolder(kFolderTitle, SystemFolder(ctx.db.path()), folder)) {
        ctx.dialogs.message("Cancelado", BoxIcon::Information);
        return GenerationResult::Cancelled;
    }
    const std::string path = SubmissionFilePath(folder, SubmissionFileName(key));
    if (path.empty()) {
        ctx.dialogs.message("No se generó el archivo: la carpeta \"" + folder + "\" no sirve para grabarlo.",
                            BoxIcon::Critical);
        return GenerationResult::Failed;
    }
    std::string error;
    if (!WriteSubmissionFile(path, staged.lines, error)) {
        ctx.dialogs.message(error, BoxIcon::Critical);
        return GenerationResult::Failed;
    }
    ctx.dialogs.message("Generado", BoxIcon::Information);
    return GenerationResult::Generated;
}

}  // namespace tarvi::presentation
