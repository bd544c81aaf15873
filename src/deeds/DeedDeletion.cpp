#include "deeds/DeedDeletion.h"

namespace tarvi::deeds {

DeedRows PELIMINAESCRITURA(Context&, const DeedKey&) { return {}; }
DeedRows PELIMINADETALLE(Context&, const DeedKey&, int) { return {}; }

}  // namespace tarvi::deeds
