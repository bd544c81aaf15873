// The deed register WOPERACIONES: its list, colours and footer, reloads, actions and the
// recomputation of the statement on every closing.
#include "statements/EntryDouble.h"
#include "statements/SecondHalfRows.h"

#include "deeds/ui/DeedsEntries.h"
#include "deeds/ui/WOPERACIONES.h"
#include "support/OneRefusal.h"
#include "shell/Entries.h"
#include "support/DamagedPage.h"
#include "support/UnreadableTables.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <optional>

namespace tarvi::deeds {
namespace {

using test::Cents;
using W = WOPERACIONES;

const StatementKey kStatement{"A-1", 2024, 3, 0};

class DeedRegister : public test::SecondHalfFormTest {
protected:
    DeedRegister() {
        test::AddAgent(tdb, "A-1", "ALFA");
        auto s = test::Statement("A-1", 2024, 3, 0);
        s.decFecVenc = Date(2024, 4, 15);
        test::AddRecord(tdb.db(), db::DeclaraMap(), s);
        Add("A", 5, Cents(10000), "", 0, EmptyDate);
        Add("A", 3, Cents(4000), "S", 0, EmptyDate);                // annulled: dark red
        Add("A", 10, Cents(2500), "", 12, EmptyDate);               // unpaid slip: blue
        Add("B", 1, Cents(6000), "", 8, Date(2024, 3, 20));         // paid slip: navy, counted
        Add("A", 7, Cents(3000), "S", 9, Date(2024, 3, 21));        // annulled with a paid slip: navy
        Add("A", 8, Cents(1000), "", 0, Date(2024, 3, 22));         // a date without slip
        // Neighbours: the rectification's copy, another month, another agent.
        test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed({"A-1", 2024, 3, 1}, "A", 4));
        test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed({"A-1", 2024, 2, 0}, "A", 2));
        test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed({"B-2", 2024, 3, 0}, "A", 6));
    }
    // A paid deed paid its total unless `paidAmount` says otherwise.
    void Add(const char* pro, int nro, Money total, const char* anula, int slip, Date paid,
             std::optional<Money> paidAmount = std::nullopt) {
        db::PercabeRecord d = test::Deed(kStatement, pro, nro);
        d.pCabTotalSel = total;
        d.pCabAnula = anula;
        d.pCabBoleta = slip;
        d.pCabBolFPago = paid;
        d.pCabBolImporte = paidAmount ? *paidAmount : paid.isEmpty() ? Money{} : total;
        d.pCabPadNom = "PAGADOR";
        test::AddRecord(tdb.db(), db::PercabeMap(), d);
    }
    void WithRegister(const std::function<void(W&)>& body, bool close = true) {
        Soon<W>([body, close](W& f) {
            body(f);
            if (close && !f.isUnloaded())
                f.requestClose();
        });
        int mode = 0;
        StatementKey key = kStatement;
        W::GXObjDsp(mode, key);
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(key, kStatement);
    }
    static std::vector<std::string> Deeds(W& f) {
        std::vector<std::string> out;
        auto& m = f.grid()->model();
        for (int r = 0; r < m.rowCount(); ++r)
            out.push_back(m.text(r, "PCabEsPro") + std::to_string(m.integer(r, "PCabEsNro")));
        return out;
    }
    int StoredInt(const char* field) {
        db::DeclaraRecord d;
        db::Recordset rs(tdb.db(), "DECLARA", "IDECLARA");
        EXPECT_TRUE(rs.seek("=", {db::Value{std::string("A-1")}, db::Value{std::int64_t{2024}},
                                  db::Value{std::int64_t{3}}, db::Value{std::int64_t{0}}}));
        return static_cast<int>(rs.integer(field));
    }
};

TEST_F(DeedRegister, ListsTheStatementsDeedsInKeyOrderColouredWithTheirTotals) {
    WithRegister([](W& f) {
        EXPECT_EQ(Deeds(f), (std::vector<std::string>{"A3", "A5", "A7", "A8", "A10", "B1"}));
        const std::vector<std::string> styles = {"WHT0RED", "", "WHT0BLU", "", "WHT0BLU0", "WHT0BLU"};
        auto& m = f.grid()->model();
        const int sec = m.columnOf("PCabEsSec");
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < m.columnCount(); ++c) {
                const bool styled = !f.grid()->isColumnHidden(c) && c != sec;
                EXPECT_EQ(m.cellStyle(r, c), styled ? styles[r] : "") << r << "," << c;
            }
        EXPECT_EQ(m.data(m.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(128, 0, 0));
        EXPECT_EQ(m.data(m.index(4, 1), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
        EXPECT_EQ(m.data(m.index(5, 1), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 128));
        EXPECT_EQ(f.xperce(), 6);
        EXPECT_EQ(f.pcabtotalsel(), Cents(19500));
        EXPECT_EQ(f.xpagos(), 1);
        EXPECT_EQ(f.xtotalpago(), Cents(6000));
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVPcabtotalsel")->text().trimmed(), "195.00");
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVPeriodo")->text(), "2024/03-0");
        EXPECT_EQ(f.dueDate(), Date(2024, 4, 15));
        EXPECT_TRUE(Find<QPushButton>(f, "Btn_extra")->isHidden());
        EXPECT_EQ(f.grid()->model().columnCount(), 27);
    });
}

// Slip 41 paid by a program that does not keep the amount paid (NULL): the slip row counts the
// deed's total.
TEST_F(DeedRegister, APaidSlipWithNoAmountRecordedCountsTheDeedsTotal) {
    Add("B", 41, Cents(150000), "", 41, Date(2024, 3, 15));
    tdb.exec("UPDATE PERCABE SET PCabBolImporte = NULL WHERE PCabEsNro = 41");
    WithRegister([](W& f) {
        EXPECT_EQ(f.xpagos(), 2);
        EXPECT_EQ(f.xtotalpago(), Cents(6000) + Cents(150000));
    });
}

// Slip 20 paid for 1 500.00, then a line of 50 000 000.00 added: the perceived total shows the
// deed as it is, the slip row what was paid.
TEST_F(DeedRegister, ThePaidSlipRowAddsWhatThePaymentPaidNotWhatTheDeedGrewTo) {
    Add("B", 20, Cents(5000150000), "", 20, Date(2024, 3, 15), Cents(150000));
    WithRegister([](W& f) {
        EXPECT_EQ(f.pcabtotalsel(), Cents(19500) + Cents(5000150000));
        EXPECT_EQ(f.xpagos(), 2);
        EXPECT_EQ(f.xtotalpago(), Cents(6000) + Cents(150000));
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVXtotalpago")->text().trimmed(), "1560.00");
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVPcabtotalsel")->text().trimmed(), "50001695.00");
    });
}

TEST_F(DeedRegister, AReloadThatCannotReadTheDeedsSaysSoAndShowsNoneOfThem) {
    WithRegister([this](W& f) {
        tdb.dialogs().clear();
        {
            test::UnreadableTables unreadable(tdb.db(), {"PERCABE"});
            f.reloadFromTop();
        }
        EXPECT_EQ(f.grid()->model().rowCount(), 0) << "no part of the month passes for all of it";
        EXPECT_EQ(f.xperce(), 0);
        EXPECT_EQ(f.pcabtotalsel(), Money{});
        ASSERT_EQ(tdb.dialogs().shown().size(), 1u);
        EXPECT_EQ(tdb.dialogs().shown()[0].text.rfind("Error No. ", 0), 0u) << tdb.dialogs().shown()[0].text;
        f.reloadFromTop();
        EXPECT_EQ(Deeds(f), (std::vector<std::string>{"A3", "A5", "A7", "A8", "A10", "B1"}));
    });
}

// A damaged page of the deeds' table: no deed and no figure (a 0 would pass for a month without
// deeds), and one box saying that the file is damaged and how to restore it.
TEST_F(DeedRegister, ADamagedPageOfTheDeedsShowsNoFigureAndSaysHowToRestoreOnce) {
    test::DamageTablePageUnder(tdb.db(), "PERCABE");
    tdb.dialogs().clear();
    WithRegister([this](W& f) {
        QApplication::processEvents();  // the program-wide notice, had the register not told it
        EXPECT_EQ(f.grid()->model().rowCount(), 0);
        for (const char* box : {"edtGXVXperce", "edtGXVPcabtotalsel", "edtGXVXpagos", "edtGXVXtotalpago"})
            EXPECT_EQ(Find<QLineEdit>(f, box)->text(), "") << box;
        test::ExpectDamageToldOnce(tdb.dialogs().texts());
        // A reload meets the same damaged page: no figure, and nothing more to say.
        tdb.dialogs().clear();
        f.reloadFromTop();
        QApplication::processEvents();
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVXperce")->text(), "");
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
    });
}

// A due date that cannot be read (a damaged page of the statements' table) is no empty due date:
// the deeds are listed, the damage is said once, and no slip panel is asked for against it.
TEST_F(DeedRegister, ADueDateThatCannotBeReadOpensNoSlipPanel) {
    test::DamageTablePageUnder(tdb.db(), "DECLARA");
    tdb.dialogs().clear();
    WithRegister([this](W& f) {
        QApplication::processEvents();
        EXPECT_EQ(Deeds(f).size(), 6u);
        test::ExpectDamageToldOnce(tdb.dialogs().texts());
        f.grid()->setActiveRow(5);  // B 1, 60.00
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_pago")->click();  // an empty entry would say "Opcion no disponible"
        QApplication::processEvents();
        test::ExpectDamageToldOnce(tdb.dialogs().texts());
        EXPECT_EQ(tdb.dialogs().texts().size(), 1u);
    });
}

TEST_F(DeedRegister, EveryClosingRecomputesTheStatement) {
    EXPECT_EQ(StoredInt("DecCantEsc"), 0);
    WithRegister([](W& f) { f.subWindow()->close(); }, false);
    EXPECT_EQ(StoredInt("DecCantEsc"), 6);
    tdb.exec("UPDATE DECLARA SET DecCantEsc = 0");
    WithRegister([](W& f) { f.closeForFrame(); }, false);
    EXPECT_EQ(StoredInt("DecCantEsc"), 6);
}

// Another workstation holds the file when the register closes: the close waits once, says the
// one refusal, stores nothing, and tells its caller the totals were not brought up to date.
TEST_F(DeedRegister, AClosingThatCannotRecomputeSaysItOnceAndTellsItsCaller) {
    FillDeedsEntries();
    std::unique_ptr<db::Database> other;
    Soon<W>([&](W& f) {
        other = tdb.openSecond();
        EXPECT_TRUE(other->exec("BEGIN IMMEDIATE"));
        tdb.db().setBusyTimeout(50);
        tdb.dialogs().clear();
        f.requestClose();
    });
    int mode = 0;
    StatementKey key = kStatement;
    EXPECT_FALSE(shell::entries::WOPERACIONES(tdb.dialogs(), mode, key));
    shell::entries::WOPERACIONES.clear();
    other->exec("ROLLBACK");
    test::ExpectTheOneRefusal(tdb.dialogs());
    EXPECT_EQ(StoredInt("DecCantEsc"), 0);
}

// A header never saved (its workstation stopped inside "Nueva Escritura" after storing a line)
// is listed, to be finished or deleted, but counted neither in the footer nor by the close.
TEST_F(DeedRegister, ADeedNeverSavedIsListedButNotCounted) {
    db::PercabeRecord d = test::Deed(kStatement, "A", 20);
    d.pCabCantOper = 1;
    d.pCabTotalSel = Cents(4000);
    test::AddRecord(tdb.db(), db::PercabeMap(), d);
    WithRegister([](W& f) {
        EXPECT_EQ(Deeds(f).size(), 7u);
        EXPECT_EQ(f.xperce(), 6);
        EXPECT_EQ(f.pcabtotalsel(), Cents(19500));
    });
    EXPECT_EQ(StoredInt("DecCantEsc"), 6);
}

TEST_F(DeedRegister, EmptyEditorEntriesAnswerOpcionNoDisponibleAndTheListReloads) {
    WithRegister([this](W& f) {
        f.grid()->setActiveRow(3);
        tdb.exec("UPDATE PERCABE SET PCabPadNom = 'OTRO' WHERE PCabEsNro = 8");
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_modifica")->click();
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{"Opcion no disponible"}));
        EXPECT_EQ(f.grid()->activeRow(), 3) << "modify keeps the position";
        EXPECT_EQ(f.grid()->model().text(3, "PCabPadNom"), "OTRO");
        Find<QPushButton>(f, "Btn_nuevaop")->click();
        EXPECT_EQ(f.grid()->activeRow(), 0) << "a new deed shows the list from the top";
        f.grid()->setActiveRow(5);
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_pago")->click();  // total above 0: the slip panel is asked for
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{"Opcion no disponible"}));
        EXPECT_EQ(f.grid()->activeRow(), 5);
    });
}

TEST_F(DeedRegister, ModifyGetsTheCurrentDeedAndItsStatement) {
    std::vector<std::pair<DeedKey, StatementKey>> calls;
    test::EntryDouble modify(shell::entries::WMODFICAPERCEPCION, [&](DeedKey& d, StatementKey& s) {
        calls.emplace_back(d, s);
        return true;
    });
    WithRegister([](W& f) {
        f.grid()->setActiveRow(4);
        Find<QPushButton>(f, "Btn_modifica")->click();
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, (DeedKey{"A-1", "A", 10, 2024, 0, 0}));
    EXPECT_EQ(calls[0].second, kStatement);
}

TEST_F(DeedRegister, ActivaAsksAndReactivatesOnYesOnly) {
    WithRegister([this](W& f) {
        f.grid()->setActiveRow(0);  // A 3, annulled
        tdb.dialogs().clear();
        tdb.dialogs().nextAnswer(false);
        Find<QPushButton>(f, "Btn_activa")->click();
        EXPECT_EQ(tdb.dialogs().texts(),
                  (std::vector<std::string>{"Esta por dejar Activar una Escritura Sin Efecto!. Confirma?"}));
        EXPECT_EQ(f.grid()->model().text(0, "PCabAnula"), "S");
        EXPECT_EQ(f.grid()->model().cellStyle(0, 1), "WHT0RED");
        f.grid()->setActiveRow(1);  // not annulled: nothing said
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_activa")->click();
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        f.grid()->setActiveRow(0);
        tdb.dialogs().nextAnswer(true);
        Find<QPushButton>(f, "Btn_activa")->click();
        EXPECT_EQ(f.grid()->model().text(0, "PCabAnula"), "");
        EXPECT_EQ(f.grid()->model().cellStyle(0, 1), "");
        EXPECT_EQ(f.pcabtotalsel(), Cents(23500));
    });
}

// The print stores the printed mark itself, before it delivers an "Original": the register marks
// nothing after it, delivered or not.
TEST_F(DeedRegister, CertificatePrintIsLeftToMarkItselfPrinted) {
    tdb.exec("UPDATE PERCABE SET PCabAnoCons = 2024, PCabNroCons = 15 WHERE PCabEsNro = 5");
    bool produce = false;
    std::vector<std::tuple<std::string, long, int, int>> printed;
    test::EntryDouble report(shell::entries::RCONSTANCIA, [&](std::string& a, long& n, int& y, int& s) {
        printed.emplace_back(a, n, y, s);
        return produce;
    });
    WithRegister([&](W& f) {
        f.grid()->setActiveRow(0);  // no certificate year
        tdb.dialogs().clear();
        Find<QPushButton>(f, "Btn_emision")->click();
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{"No Imprime Constancia"}));
        f.grid()->setActiveRow(1);
        Find<QPushButton>(f, "Btn_emision")->click();  // the output choice cancelled
        produce = true;
        Find<QPushButton>(f, "Btn_emision")->click();
        EXPECT_EQ(f.grid()->activeRow(), 1);
    });
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], std::make_tuple(std::string("A-1"), 15L, 2024, 0));
    // The report double marked nothing, and neither did the register after it.
    db::Recordset header(tdb.db(), "PERCABE", "IPERCABE");
    for (bool more = header.moveFirst(); more && !header.eof(); more = header.moveNext())
        EXPECT_EQ(header.integer("PCabImpreso"), 0);
}

TEST_F(DeedRegister, TheFilledEntryOpensTheRegister) {
    FillDeedsEntries();
    int rows = 0;
    Soon<W>([&](W& f) {
        rows = f.grid()->model().rowCount();
        f.requestClose();
    });
    int mode = 0;
    StatementKey key = kStatement;
    EXPECT_TRUE(shell::entries::WOPERACIONES(tdb.dialogs(), mode, key));
    shell::entries::WOPERACIONES.clear();
    EXPECT_EQ(rows, 6);
}

TEST_F(DeedRegister, ActionsOnAnEmptyListDoNothing) {
    tdb.exec("DELETE FROM PERCABE");
    WithRegister([this](W& f) {
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVPcabtotalsel")->text().trimmed(), "0.00");
        tdb.dialogs().clear();
        for (const char* b : {"Btn_modifica", "Btn_emision", "Btn_pago", "Btn_activa"})
            Find<QPushButton>(f, b)->click();
        EXPECT_TRUE(tdb.dialogs().texts().empty());
    });
}

}  // namespace
}  // namespace tarvi::deeds
