// The run of a presentation report that reads its tables under one read lock: the destination
// is chosen, the tables are opened, and the document is handed over only when every read went
// through; otherwise no half-drawn report is handed over and the fault is told.
#pragma once

#include "common/ReportFileName.h"
#include "common/ReportService.h"
#include "db/Context.h"
#include "db/ReadFault.h"

#include <memory>
#include <utility>
#include <string>

namespace tarvi::presentation {

// `Tables` opens the report's recordsets from the database and tells their fault(); `print`
// draws on the canvas and returns the fault that stopped it (empty when none). `fileName` is
// what a PDF of it is offered as. `prepare` runs once every question is answered, just before
// the drawing reads the tables; when it returns false (it said why) nothing is handed over.
template <class Tables, class Print, class Prepare>
void RunTableReport(Context& ctx, ReportService& reports, const char* title, const std::string& fileName,
                    Print print, Prepare prepare) {
    ReportDestination destination = ReportDestination::Screen;
    if (!reports.chooseDestination(title, destination))
        return;
    std::string fault;
    {
        Tables tables(ctx.db);
        fault = tables.fault();
        if (fault.empty()) {
            ReportPageSetup setup;
            setup.documentName = title;
            setup.fileName = fileName;
            std::unique_ptr<ReportCanvas> canvas = reports.startDocument(destination, setup);
            if (!canvas)
                return;
            // The hourglass only once the document is set up: the file name for "Archivo" is
            // asked with the normal pointer.
            ReportBusyPointer hourglass(reports);
            if (!prepare())
                return;
            fault = print(tables, *canvas);
            if (fault.empty()) {
                canvas->endPage();
                canvas->endDocument();
            }
        }
    }
    if (!fault.empty())
        db::ShowReadFault(ctx.db, ctx.dialogs, fault);
}

template <class Tables, class Print>
void RunTableReport(Context& ctx, ReportService& reports, const char* title, const std::string& fileName,
                    Print print) {
    RunTableReport<Tables>(ctx, reports, title, fileName, std::move(print), [] { return true; });
}

}  // namespace tarvi::presentation
