// Drivers for the operation forms: the harness with the fixture nomenclator, typing into boxes
// key by key, choosing in lists, and the stored lines of a deed.
#pragma once

#include "OperationsTestSupport.h"
#include "db/DeedRecords.h"
#include "db/ParcelRecords.h"
#include "operations/ui/WCARGAPADRONMODIF.h"
#include "operations/ui/WPARTIDAINMOBILIARIA.h"
#include "operations/ui/WPERCIBE.h"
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

// An operation line typed as a person fills it: the code, the province "S", the instrument's
// date, the subject and, when given, the valuation.
inline void EnterLine(QObject* panel, const char* code, int subject, const char* valuation,
                      const char* date = "01/05/2016") {
    TypeKeys(panel, "edtGXVOperanro", code);
    Choose(panel, "cmbGXVPdetprovin", QStringLiteral("S"));
    TypeKeys(panel, "edtGXVPdetfecinst", date);
    Choose(panel, "cmbGXVPdetsujeto", subject);
    if (valuation)
        TypeKeys(panel, "edtGXVPdetvalfis", valuation);
}

inline QString Text(QObject* form, const char* box) {
    auto* b = Child<QLineEdit>(form, box);
    return b ? b->text() : QString();
}

// Grabo, with the perceived-or-not dialog answered by `answer` (its "Grabo" or "Btn_cancel").
inline void SaveAnswering(shell::FormBase* panel, const char* answer) {
    QTimer::singleShot(0, [answer] {
        shell::FormBase* d = shell::FormBase::loaded(QString::fromLatin1(operations::WPERCIBE::kName));
        ASSERT_NE(d, nullptr);
        Click(d, answer);
    });
    Click(panel, "Grabo");
}

// The parcel list, once it opens: one urban parcel of valuation `valFis` at 100 per cent (its
// base twice the valuation), then "&Grabar", or "Cancelar" answered Yes.
inline void OnTheParcelList(const char* valFis, bool save) {
    QTimer::singleShot(0, [valFis, save] {
        shell::FormBase* list = shell::FormBase::loaded(QString::fromLatin1(operations::WPARTIDAINMOBILIARIA::kName));
        ASSERT_NE(list, nullptr);
        QTimer::singleShot(0, [valFis] {
            shell::FormBase* e = shell::FormBase::loaded(QString::fromLatin1(operations::WCARGAPADRONMODIF::kName));
            ASSERT_NE(e, nullptr);
            for (auto [box, text] : {std::pair{"edtGXVPpadpadreg", "1"}, {"edtGXVPpadpadpad", "123"},
                                     {"edtGXVPpadcert", "9"}, {"edtGXVPpadfecreg", "02/01/2018"},
                                     {"edtGXVPpadparteind", "100"}, {"edtGXVPpadvalfis", valFis}})
                if (auto* b = Child<QLineEdit>(e, box))
                    b->setText(QString::fromLatin1(text));
            if (auto* type = Child<QComboBox>(e, "cmbGXVPpadtinmue"))
                type->setCurrentIndex(1);  // "U": VIR = 2 x valuation
            Click(e, "gxBtn28");
        });
        Click(list, "gxBtn39");
        if (save) {
            Click(list, "gxBtn44");
            return;
        }
        // Left by its way out, the question answered Yes: the parcel goes with the list.
        auto* answers = dynamic_cast<ScriptedDialogs*>(&shell::AppEnv::current().dialogs());
        ASSERT_NE(answers, nullptr);
        answers->nextAnswer(true);
        Click(list, "gxBtn47");
    });
}

inline std::vector<db::PerpadronRecord> StoredGroups(db::Database& database) {
    std::vector<db::PerpadronRecord> out;
    db::Recordset rs(database, "PERPADRON", "IPERPADRON");
    for (bool more = rs.moveFirst(); more; more = rs.moveNext())
        out.push_back(db::PerpadronMap().read(rs));
    return out;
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
