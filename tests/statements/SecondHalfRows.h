// Rows the statement, deed register and operations grid tests put into a fresh data file,
// written through the tables' record maps, and the fixture those form tests run in.
#pragma once

#include "common/Date.h"
#include "common/Format.h"
#include "common/Keys.h"
#include "db/DeedKeyFields.h"
#include "db/DeedRecords.h"
#include "db/Recordset.h"
#include "db/StatementRecords.h"
#include "shell/AppEnv.h"
#include "shell/FormBase.h"
#include "shell/Frame.h"
#include "shell/Grid.h"
#include "support/FormTestSupport.h"
#include "support/ShellFixture.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvi::test {

template <class R>
void AddRecord(db::Database& db, const db::RecordMap<R>& map, const R& rec) {
    db::Recordset rs(db, map.table(), map.keyIndex(), db::Recordset::Mode::ReadWrite);
    ASSERT_TRUE(rs.isOpen()) << map.table();
    ASSERT_EQ(rs.addNew(), db::WriteResult::Done) << map.table();
    map.write(rec, rs);
    ASSERT_EQ(rs.update(), db::WriteResult::Done) << map.table() << ": " << rs.lastError();
}

inline void AddAgent(TestDatabase& t, const std::string& agent, const std::string& name, int dayGroup = 1) {
    t.exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeDia) VALUES ('" + agent + "', '" + name + "', " +
           std::to_string(dayGroup) + ")");
}

inline void AddDueDate(TestDatabase& t, int year, int month, int group, Date due) {
    t.exec("INSERT INTO VENAGENTE (VenAno, VenMes, VenDia, VenFecha) VALUES (" + std::to_string(year) + ", " +
           std::to_string(month) + ", " + std::to_string(group) + ", '" + due.toIso() + "')");
}

inline db::DeclaraRecord Statement(const std::string& agent, int year, int month, int sequence,
                                   int presented = 0, Money toDeposit = Money{}) {
    db::DeclaraRecord d;
    d.maeAgente = agent;
    d.decAno = year;
    d.decMes = month;
    d.decSec = sequence;
    d.decPresentada = presented;
    d.decMontoDepositar = toDeposit;
    d.decPeriodo = PeriodText(year, month, sequence);
    d.decPeriNro = static_cast<int>(PeriodNumber(year, month, sequence));
    return d;
}

inline db::PercabeRecord Deed(const StatementKey& s, const std::string& protocol, int number, int bis = 0) {
    db::PercabeRecord d;
    d.maeAgente = s.agent;
    d.pCabEsPro = protocol;
    d.pCabEsNro = number;
    d.pCabEsAno = s.year;
    d.pCabEsBis = bis;
    d.pCabEsSec = s.sequence;
    d.decAno = s.year;
    d.decMes = s.month;
    d.decSec = s.sequence;
    return d;
}

inline db::PerdetaRecord Line(const DeedKey& k, int number, const std::string& percibe, Money impSel,
                              Money baseImp = Money{}) {
    db::PerdetaRecord l;
    l.pDetNro = number;
    db::SetDeedKey(l, k);
    l.pDetPercibe = percibe;
    l.pDetImpSel = impSel;
    l.pDetBImp = baseImp;
    return l;
}

inline Money Cents(std::int64_t cents) { return Money::fromRaw(cents * 100); }

// A key pressed on a widget. Each event lives until the test program ends, so no two events
// share an address (the forms look at an event travelling up their controls once, by address).
inline void PressKey(QWidget* w, Qt::Key key) {
    static std::vector<std::unique_ptr<QKeyEvent>> events;
    events.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier));
    QApplication::sendEvent(w, events.back().get());
}

// The form tests of the statements, deed register and deed editor: the shared widget fixture and
// the grids' shown cells.
class SecondHalfFormTest : public ShellTest {
protected:
    // The shown cells of every row, as displayed, without the blanks around them.
    static std::vector<std::vector<std::string>> Shown(shell::Grid* grid) { return GridTexts(grid, true); }
};

}  // namespace tarvi::test
