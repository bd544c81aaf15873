// Building the grid columns of the calendar panels without spelling out every member.
#pragma once

#include "shell/GridModel.h"

#include <string>

namespace tarvi::calendar {

inline shell::GridColumn Column(std::string field, const QString& heading,
                                shell::GridColumn::Kind kind = shell::GridColumn::Kind::Text,
                                std::string picture = {}, int width = 0) {
    shell::GridColumn c;
    c.field = std::move(field);
    c.heading = heading;
    c.kind = kind;
    c.picture = std::move(picture);
    c.width = width;
    return c;
}

}  // namespace tarvi::calendar
