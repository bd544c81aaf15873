#include "app/Startup.h"

#include "common/MemoryReuse.h"
#include "common/Format.h"
#include "common/Ini.h"
#include "common/ReportFonts.h"
#include "common/ui/PreviewWait.h"
#include "common/ui/ReportPreview.h"
#include "db/DataFile.h"
#include "db/FileFault.h"
#include "shell/AppEnv.h"
#include "shell/Spanish.h"
#include "shell/Documents.h"
#include "shell/FileWait.h"
#include "shell/FormBase.h"
#include "shell/Pictures.h"
#include "shell/QtDialogs.h"
#include "app/FillEntries.h"
#include "app/FormDirectory.h"
#include "app/MainForm.h"
#include "app/SaveRestore.h"
#include "app/Utarvi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace tarvi {

namespace {

ProgramPaths g_paths;

struct Program {
    std::unique_ptr<db::Database> db;
    std::unique_ptr<shell::QtDialogs> dialogs;
    QPointer<shell::MainForm> frame;
    std::unique_ptr<shell::AppEnv> env;
    bool ended = false;
};
Program* g_program = nullptr;

void CloseDatabase() {
    if (g_program)
        g_program->db.reset();
}

// The end of the run: the data file closed, every form hidden, the event loop left.
// With `waitForPreviews` a report preview still open keeps the program alive, checked every
// 800 ms, until the person closes it; the frame's own unload does not wait.
void EndProgram(bool waitForPreviews) {
    if (!g_program || g_program->ended)
        return;
    g_program->ended = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->inherits("QPrintPreviewDialog"))
            w->hide();
    if (!waitForPreviews)
        CloseReportPreviews();
    WhenNoReportPreviewOpen([] { QApplication::exit(0); });
}

// While the start waits for the data file another workstation is writing or restoring, the
// waiting window says so at once (the start waits between tries; the windows paint in between).
class WaitingForDataFile {
public:
    void operator()(db::FileWait wait) {
        window_.show(db::WaitingText(wait));
        shell::PaintWhileWaiting();
    }

private:
    shell::FileWaitWindow window_;
};

}  // namespace

const ProgramPaths& Paths() { return g_paths; }

bool TellHowTheDataFileOpened(Dialogs& dialogs, const db::DataFileResult& opened) {
    if (!opened.db) {
        // Without its data file the program can do nothing: say why and end.
        dialogs.message(opened.message + "\n\nEl aplicativo se cerrará.", BoxIcon::Critical);
        return false;
    }
    if (!opened.interrupted.empty())
        dialogs.message(opened.interrupted, BoxIcon::Warning);
    if (!opened.unmarked.empty())
        dialogs.message(opened.unmarked, BoxIcon::Warning);
    if (!opened.damaged.empty())
        dialogs.message(opened.damaged, BoxIcon::Warning);
    return true;
}

void StartMainObject(db::Database& db, bool damageSaid) {
    const std::uint64_t before = db.readFailureNumber();
    shell::UTARVI::GXObjDsp();
    // A failed read is told once the running code is over: when the file still reads damaged
    // (not held by another workstation), it is the damage the start has just said.
    if (damageSaid && db.readFailureNumber() != before && db::QuickCheckFindsDamage(db)) {
        db.readFailureTold();
        db.clearReadFailure();
    }
}

std::string UserNameFromEnvironment() {
    const char* v = std::getenv("LOGNAME");
    const std::string name = v ? Trim(v) : std::string();
    return name.empty() ? "GUEST" : name;
}

void GXObjCount(int delta) {
    if (shell::AppEnv::exists())
        shell::AppEnv::current().GXObjCount(delta);
}

void GXCallObject(const std::string& name) {
    for (const auto& known : shell::DirectoryNames()) {
        if (known == name) {
            shell::OpenObject(name);
            return;
        }
    }
    if (shell::AppEnv::exists())
        shell::AppEnv::current().dialogs().message(" Error Calling " + name, BoxIcon::None);
}

void GXExitOrHelp(int code) {
    if (!shell::AppEnv::exists())
        return;
    if (code == 0)
        shell::AppEnv::current().frame().close();
    else if (code >= 50)
        shell::OpenProgramDocument(shell::AppEnv::current().dialogs(), shell::kHelpFile);
}

int RunProgram(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARVI"));
    QApplication::setApplicationVersion(QStringLiteral("1.12.0"));
    shell::UseSpanish(app);
    // The faces that stand in for the reports' fonts, from the start: the forms that name
    // Tahoma get the same face as the printouts.
    LoadReportFaces();

    const std::string ini = IniFileFor(QCoreApplication::applicationFilePath().toStdString());
    g_paths.dataPath = ReadIniPath(ini, "DataPath");
    g_paths.menuPath = ReadIniPath(ini, "MenuPath");
    g_paths.graphPath = ReadIniPath(ini, "GraphPath");
    g_paths.chartPath = ReadIniPath(ini, "ChartPath");
    g_paths.auxPath = ReadIniPath(ini, "AuxPath");
    g_paths.userName = UserNameFromEnvironment();
    shell::SetGraphPath(g_paths.graphPath);
    shell::SetProgramIcon();

    Program program;
    g_program = &program;
    program.dialogs = std::make_unique<shell::QtDialogs>();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::DataFileResult opened;
    {
        WaitingForDataFile waiting;
        opened = db::OpenDataFile(g_paths.dataPath, db::DatabasePassword(), Date::today(), std::ref(waiting));
    }
    QApplication::restoreOverrideCursor();
    if (!TellHowTheDataFileOpened(*program.dialogs, opened)) {
        g_program = nullptr;
        return 1;
    }
    program.db = std::move(opened.db);

    auto* frame = new shell::MainForm;
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    program.frame = frame;
    program.env = std::make_unique<shell::AppEnv>(*program.db, *program.dialogs, *frame);
    // Both ends leave the event loops; the data file is closed once they have wound down (below):
    // a form closed under a nested wait resumes its caller's code for a moment, and that code
    // must meet an open file, not a freed one (the program hung there at the frame's close).
    program.env->setOnLastObjectClosed([] { EndProgram(true); });
    frame->setOnUnload([] { EndProgram(false); });
    SaveRestoreHooksForProgram().closeDatabase = [] { CloseDatabase(); };
    SaveRestoreHooksForProgram().endProgram = [] {
        // A completed restore ends the program at once: nothing more may touch the new file.
        std::fflush(nullptr);
        std::_Exit(0);
    };
    shell::FillEntries();
    frame->showMaximized();

    program.env->GXObjCount(+1);
    StartMainObject(*program.db, !opened.damaged.empty());
    program.env->GXObjCount(-1);

    int rc = 0;
    // An end reached during the main object's start still waits for an open preview.
    if (!program.ended || ReportPreviewIsOpen())
        rc = QApplication::exec();
    // Forms first (they may still hold recordsets), then the services, then the data file.
    for (auto* f : shell::FormBase::allLoaded())
        f->closeForFrame();
    delete frame;
    program.env.reset();
    program.db.reset();
    g_program = nullptr;
    return rc;
}

}  // namespace tarvi
