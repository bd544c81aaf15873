// The 42 columns of the nomenclator grid and the way between a grid row and a NomenclatorRow,
// by field name. The yearly columns list 2015 to 2017 as rate, minimum, fixed amount and 2018
// to 2024 as rate, fixed amount, minimum.
#pragma once

#include "nomenclator/NomenclatorRow.h"
#include "shell/GridModel.h"

#include <vector>

namespace tarvi::nomenclator {

// Pictures of the rates and amounts by year.
const char* NomenclatorRatePicture(int year);
const char* NomenclatorAmountPicture(int year);

std::vector<shell::GridColumn> NomenclatorGridColumns();
// The row's values in the order of `columns`.
std::vector<shell::GridValue> NomenclatorGridValues(const NomenclatorRow& row,
                                                    const std::vector<shell::GridColumn>& columns);
// The row shown in a grid row (each value found by its field name).
NomenclatorRow NomenclatorRowFromGrid(const shell::GridModel& model, int row);

}  // namespace tarvi::nomenclator
