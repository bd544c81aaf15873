/*
 * Registers the operation entry panels and the operation view as the callbacks behind their shared
 * entries. Each callback unpacks the deed key into the field-by-field arguments that form's
 * GXObjDsp takes.
 */
#include "operations/ui/OperationsEntries.h"

#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WNUEVAOPERAEXTRA.h"
#include "operations/ui/WVISUALIZAOPERA.h"
#include "shell/Entries.h"

namespace tarvi::operations {

namespace {

// The panels take the deed key field by field, in their parameter order.
template <class Panel>
bool EnterPanel(DeedKey& deed, Date& deedDate, std::string& carried) {
    Panel::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol, deed.sequence, deedDate, carried);
    return true;
}

}  // namespace

void FillOperationsEntries() {
    namespace e = shell::entries;
    e::WNUEVAOPERA.fill(&EnterPanel<WNUEVAOPERA>);
    e::WNUEVAOPERAEXTRA.fill(&EnterPanel<WNUEVAOPERAEXTRA>);
    e::WVISUALIZAOPERA.fill([](DeedKey& deed, int& line, Date& deedDate) {
        // The line goes through a local long, so nothing GXObjDsp writes to number reaches line.
        long number = line;
        WVISUALIZAOPERA::GXObjDsp(deed.agent, deed.year, deed.bis, deed.number, deed.protocol, deed.sequence,
                                  number, deedDate);
        return true;
    });
}

}  // namespace tarvi::operations
