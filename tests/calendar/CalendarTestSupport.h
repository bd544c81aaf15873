// Small helpers shared by the calendar tests: seeding rows and a status bar that remembers.
#pragma once

#include "support/TestDatabase.h"
#include "common/Date.h"

#include <map>
#include <string>
#include <vector>

namespace tarvi::test {

inline std::string Iso(Date d) { return d.toIso(); }

inline void AddHoliday(TestDatabase& t, Date d, const std::string& desc = "FERIADO") {
    t.exec("INSERT INTO FERIADO (FeriadoFecha, FeriadoDesc) VALUES ('" + d.toIso() + "', '" + desc + "')");
}

inline void AddDueDate(TestDatabase& t, int year, int month, int group, Date due,
                       const std::string& desc = "") {
    t.exec("INSERT INTO VENAGENTE (VenAno, VenMes, VenDia, VenFecha, VenDesc) VALUES (" +
           std::to_string(year) + ", " + std::to_string(month) + ", " + std::to_string(group) + ", '" +
           due.toIso() + "', '" + desc + "')");
}

// An agent with a CUIT given in whole digits (0 for none) and a day group.
inline void AddAgent(TestDatabase& t, const std::string& agent, long long cuit, int group,
                     const std::string& name = "AGENTE") {
    t.exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeCuit, MaeDia) VALUES ('" + agent + "', '" +
           name + "', " + std::to_string(cuit * 10000) + ", " + std::to_string(group) + ")");
}

class RecordingStatus : public StatusSink {
public:
    void setPanel(int panel, const std::string& text) override {
        panels[panel] = text;
        history.push_back({panel, text});
    }
    std::map<int, std::string> panels;
    std::vector<std::pair<int, std::string>> history;
};

}  // namespace tarvi::test
