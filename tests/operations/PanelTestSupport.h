// Drivers for the operation forms: the harness with the fixture nomenclator, typing into boxes
// key by key, choosing in lists, and the stored lines of a deed.
#pragma once

#include "OperationsTestSupport.h"
#include "db/DeedRecords.h"
#include "support/FormTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace tarvi::test {

struct OperationsHarness : FormHarness {
    OperationsHarness() { InsertFixtureNomenclator(tdb.db()); }
};

// Types `text` key by key into the box (after emptying it) and leaves it.
inline void TypeKeys(QObject* form, const char* box, const char* text) {
    auto* b = Child<QLineEdit>(form, box);
    if (!b)
        return;
    SendFocus(b, QEvent::FocusIn);
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, QString::fromLatin1(text));
    SendFocus(b, QEvent::FocusOut);
}

// Chooses the item of `value` in a list as the user would (a click), then leaves the list.
inline void Choose(QObject* form, const char* list, const QVariant& value) {
    auto* c = Child<QComboBox>(form, list);
    if (!c)
        return;
    SendFocus(c, QEvent::FocusIn);
    const int index = c->findData(value);
    EXPECT_GE(index, 0) << list;
    c->setCurrentIndex(index);
    emit c->activated(index);
    SendFocus(c, QEvent::FocusOut);
}

inline QString Text(QObject* form, const char* box) {
    auto* b = Child<QLineEdit>(form, box);
    return b ? b->text() : QString();
}

inline std::vector<db::PerdetaRecord> StoredLines(db::Database& database, const DeedKey& deed) {
    const auto& map = db::PerdetaMap();
    db::Recordset rs(database, map.table(), map.keyIndex());
    std::vector<db::PerdetaRecord> lines;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        db::PerdetaRecord r = map.read(rs);
        if (r.maeAgente == deed.agent && r.pCabEsPro == deed.protocol && r.pCabEsNro == deed.number &&
            r.pCabEsAno == deed.year && r.pCabEsBis == deed.bis && r.pCabEsSec == deed.sequence)
            lines.push_back(r);
    }
    return lines;
}

}  // namespace tarvi::test
