// The deed editors: what each way out leaves of the deed in the five tables, the race for a
// proposed or typed key, the bis choice, the certificate, the modify editor and the date.
#include "statements/EntryDouble.h"
#include "statements/Rows.h"
#include "statements/SecondHalfRows.h"
#include "statements/AnotherWorkstation.h"

#include "deed_entry/ui/DeedEditor.h"
#include "deeds/DeedAnnulment.h"
#include "deeds/DeedRows.h"
#include "statements/StatementTotals.h"
#include "deed_entry/ui/OperationsGrid.h"
#include "deed_entry/ui/WBIS.h"
#include "registries/ui/WPADRON.h"
#include "shell/Boxes.h"
#include "shell/Entries.h"
#include "support/DamagedPage.h"
#include "support/DeedLine.h"
#include "support/UnreadableTables.h"

#include <QCheckBox>
#include <QClipboard>
#include <QTest>
#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvi::deed_entry {
namespace {

using Mode = DeedEditor::Mode;
using test::Cents;

const StatementKey kStatement{"A-1", 2024, 3, 0};
constexpr int kRealEstateCode = 5;
const Date kStoredOn(2024, 3, 6);

enum class Way { Save, Annul, Cancel, Esc, CloseBox, Frame, FrameUnderOperation, FrameUnderPadron };
enum class Before { None, Own, Peer };
enum class After { Nothing, Open, Recorded, Annulled, AsStored };

const char* NameOf(Mode m) {
    return m == Mode::New ? WNUEVAPERCEPCION::kName
                          : m == Mode::Extra ? WNUEVAPERCEPCIONEXTRA::kName : WMODFICAPERCEPCION::kName;
}

class DeedEditorTest : public test::SecondHalfFormTest {
protected:
    DeedEditorTest() {
        QApplication::setQuitOnLastWindowClosed(false);
        test::AddAgent(tdb, "A-1", "ALFA");
        test::AddRecord(tdb.db(), db::DeclaraMap(), test::Statement("A-1", 2024, 3, 0));
        // The agent's highest "A" deed of 2024 is 57, of February: the editor proposes 58.
        test::AddRecord(tdb.db(), db::DeclaraMap(), test::Statement("A-1", 2024, 2, 0));
        test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(StatementKey{"A-1", 2024, 2, 0}, "A", 57));
        tdb.exec("INSERT INTO PADRON (PadronNro, PadronNomCont, PadronCuitCont) VALUES "
                 "(4, 'PEREZ JUAN', 202222222220000), (9, 'ALVAREZ ANA', 271111111110000)");
    }

    // The operation entry double: appends one perceiving line to the deed it is given, with a
    // parcel group and parcel for the real-estate code.
    void FillOperationEntries(bool closeFrame = false) {
        auto add = [this, closeFrame](DeedKey& deed, Date&, std::string&) {
            ++operationCalls;
            if (closeFrame) {
                frame.close();
                return true;
            }
            int next = 1;
            for (const auto& l : test::All(tdb.db(), db::PerdetaMap()))
                if (test::KeyOfRow(l) == deed)
                    next = std::max(next, l.pDetNro + 1);
            auto line = test::Line(deed, next, kRealEstateCode);
            line.pDetPercibe = "S";
            line.pDetImpSel = Cents(10000);
            test::Put(tdb.db(), db::PerdetaMap(), line);
            test::Put(tdb.db(), db::PerpadronMap(), test::Group(deed, next, kRealEstateCode));
            test::Put(tdb.db(), db::Perpadron1Map(), test::Parcel(deed, next, 1));
            return true;
        };
        shell::entries::WNUEVAOPERA.fill(add);
        shell::entries::WNUEVAOPERAEXTRA.fill(add);
        shell::entries::PGENERACONSTANCIA.fill([this](DeedKey& deed, long&, int&) {
            const auto h = test::Get(tdb.db(), db::PercabeMap(), test::Deed(deed, kStatement));
            certificateCalls.push_back({deed, h ? h->pCabCantOper : -1});
            return certificateAnswer;
        });
    }
    ~DeedEditorTest() override {
        shell::entries::WNUEVAOPERA.clear();
        shell::entries::WNUEVAOPERAEXTRA.clear();
        shell::entries::PGENERACONSTANCIA.clear();
    }

    // Opens the editor of `mode` and runs `body` on it once its wait spins.
    void Run(Mode mode, const std::function<void(DeedEditor&)>& body, DeedKey deed = {}) {
        QTimer::singleShot(0, [body, mode] {
            auto* f = qobject_cast<DeedEditor*>(shell::FormBase::loaded(QString::fromLatin1(NameOf(mode))));
            ASSERT_NE(f, nullptr) << NameOf(mode);
            body(*f);
        });
        StatementKey s = kStatement;
        if (mode == Mode::New)
            WNUEVAPERCEPCION::GXObjDsp(s);
        else if (mode == Mode::Extra)
            WNUEVAPERCEPCIONEXTRA::GXObjDsp(s);
        else
            WMODFICAPERCEPCION::GXObjDsp(deed, s);
        EXPECT_EQ(s, kStatement);
    }

    static void Click(DeedEditor& f, const char* name) {
        if (auto* button = Find<QPushButton>(f, name))
            button->click();
    }
    static const char* AddButton(Mode m) { return m == Mode::Extra ? "gxBtn67" : "gxBtn70"; }
    static const char* AnnulButton(Mode m) {
        return m == Mode::New ? "gxBtn85" : m == Mode::Extra ? "gxBtn82" : "gxBtn77";
    }
    static void TypeDate(DeedEditor& f, const char* text) {
        auto* box = Find<shell::DateBox>(f, "edtGXVPcabfecha");
        if (!box)
            return;
        box->setFocus();
        box->setText(QString::fromLatin1(text));
        MoveFocus(box, Find<QWidget>(f, "Btn_refresh"));
    }
    static void TypeNumber(DeedEditor& f, const char* name, const char* text) {
        auto* box = Find<shell::NumberBox>(f, name);
        if (!box)
            return;
        box->setFocus();
        box->setText(QString::fromLatin1(text));
        MoveFocus(box, Find<QWidget>(f, "edtGXVPcabfecha"));
    }

    void WayOut(DeedEditor& f, Way way, Mode mode) {
        switch (way) {
        case Way::Save: Click(f, "Grabo"); break;
        case Way::Annul:
            tdb.dialogs().nextAnswer(true);
            Click(f, AnnulButton(mode));
            break;
        case Way::Cancel:
            if (mode != Mode::Modify)
                tdb.dialogs().nextAnswer(true);
            Click(f, "Btn_cancel");
            break;
        case Way::Esc: test::PressKey(Find<QWidget>(f, "edtGXVPcabfecha"), Qt::Key_Escape); break;
        case Way::CloseBox: f.subWindow()->close(); break;
        case Way::Frame: frame.close(); break;
        case Way::FrameUnderOperation: Click(f, AddButton(mode)); break;
        case Way::FrameUnderPadron:
            Soon<registries::WPADRON>([this](registries::WPADRON&) { frame.close(); });
            Click(f, "Btn_bactividad");
            break;
        }
    }

    // Rows of the deed in the five tables, and the header's state.
    struct Rows {
        After header = After::Nothing;
        int count = 0;  // PCabCantOper
        int lines = 0;
        int groups = 0;
        int parcels = 0;
        int annulledLines = 0;
    };
    Rows Of(const DeedKey& k) {
        Rows r;
        if (auto h = test::Get(tdb.db(), db::PercabeMap(), test::Deed(k, kStatement))) {
            r.count = h->pCabCantOper;
            r.header = TrimRight(h->pCabAnula) == "S" ? After::Annulled
                       : h->pCabFecGraba.isEmpty()    ? After::Open
                       : h->pCabFecGraba == kStoredOn ? After::AsStored
                                                      : After::Recorded;
        }
        for (const auto& l : test::All(tdb.db(), db::PerdetaMap()))
            if (test::KeyOfRow(l) == k) {
                ++r.lines;
                r.annulledLines += l.pDetAnula;
            }
        for (const auto& g : test::All(tdb.db(), db::PerpadronMap()))
            r.groups += test::KeyOfRow(g) == k ? 1 : 0;
        for (const auto& p : test::All(tdb.db(), db::Perpadron1Map()))
            r.parcels += test::KeyOfRow(p) == k ? 1 : 0;
        return r;
    }

    // Recorded deed 57 with two lines, in a lines' table that then has a damaged page.
    DeedKey DeedWithDamagedLines() {
        const DeedKey k{"A-1", "A", 57, 2024, 0, 0};
        for (int n : {1, 2})
            test::Put(tdb.db(), db::PerdetaMap(), test::Line(k, n, n));
        tdb.exec("UPDATE PERCABE SET PCabCantOper = 2, PCabFecha = '2024-02-10' WHERE PCabEsNro = 57");
        test::DamageTablePageUnder(tdb.db(), "PERDETA");
        return k;
    }

    struct CertificateCall {
        DeedKey deed;
        int countAtCall = 0;
    };
    int operationCalls = 0;
    std::vector<CertificateCall> certificateCalls;
    bool certificateAnswer = true;
};


// ---- lifecycle -------------------------------------------------------------------------------

struct Case {
    Mode mode;
    Way way;
    Before before;
    After header;
    int count;   // PCabCantOper
    int lines;   // lines, groups and parcels of the deed
    int annulled;
};

std::string Describe(const Case& c) {
    return std::string(NameOf(c.mode)) + " way " + std::to_string(static_cast<int>(c.way)) + " before " +
           std::to_string(static_cast<int>(c.before));
}

// The new modes: the header the editor inserted is saved, annulled, or deleted with its lines
// and parcels on every other way out; without one nothing is written, and a peer's deed under
// the same key is never touched.
std::vector<Case> NewDeedCases() {
    std::vector<Case> out;
    for (Mode m : {Mode::New, Mode::Extra}) {
        for (Way w : {Way::Cancel, Way::Esc, Way::CloseBox, Way::Frame, Way::FrameUnderOperation,
                      Way::FrameUnderPadron})
            for (Before b : {Before::None, Before::Own, Before::Peer})
                out.push_back({m, w, b, After::Nothing, 0, 0, 0});
        out.push_back({m, Way::Save, Before::None, After::Nothing, 0, 0, 0});
        out.push_back({m, Way::Save, Before::Own, After::Recorded, 1, 1, 0});
        out.push_back({m, Way::Save, Before::Peer, After::Nothing, 0, 0, 0});
        out.push_back({m, Way::Annul, Before::None, After::Annulled, 0, 0, 0});
        out.push_back({m, Way::Annul, Before::Own, After::Annulled, 1, 1, 1});
    }
    // After the race the proposal moved on to a free number, which "Anular" may annul; a typed
    // key stays the peer's, so "Anular" is refused.
    out.push_back({Mode::New, Way::Annul, Before::Peer, After::Annulled, 0, 0, 0});
    out.push_back({Mode::Extra, Way::Annul, Before::Peer, After::Nothing, 0, 0, 0});
    return out;
}

// The modify mode on a recorded deed with one line: only the save and "Sin Efecto" change the
// header; leaving after a line was added brings its count up to date.
std::vector<Case> ModifyCases() {
    std::vector<Case> out;
    for (Way w : {Way::Cancel, Way::Esc, Way::CloseBox, Way::Frame, Way::FrameUnderPadron}) {
        out.push_back({Mode::Modify, w, Before::None, After::AsStored, 1, 1, 0});
        out.push_back({Mode::Modify, w, Before::Own, After::AsStored, 2, 2, 0});
    }
    out.push_back({Mode::Modify, Way::FrameUnderOperation, Before::None, After::AsStored, 1, 1, 0});
    out.push_back({Mode::Modify, Way::Save, Before::None, After::Recorded, 1, 1, 0});
    out.push_back({Mode::Modify, Way::Save, Before::Own, After::Recorded, 2, 2, 0});
    out.push_back({Mode::Modify, Way::Annul, Before::None, After::Annulled, 1, 1, 1});
    out.push_back({Mode::Modify, Way::Annul, Before::Own, After::Annulled, 2, 2, 2});
    return out;
}

class Lifecycle : public DeedEditorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Lifecycle, EveryWayOutLeavesTheDeedSavedAnnulledDeletedOrAsStored) {
    const Case& c = GetParam();
    SCOPED_TRACE(Describe(c));
    const DeedKey modified{"A-1", "B", 30, 2024, 0, 0};
    if (c.mode == Mode::Modify) {
        auto h = test::Deed(modified, kStatement);
        h.pCabFecha = Date(2024, 3, 5);
        h.pCabFecGraba = kStoredOn;
        h.pCabCantOper = 1;
        h.pCabPadNro = 4;
        test::Put(tdb.db(), db::PercabeMap(), h);
        auto l = test::Line(modified, 1, 1);
        l.pDetPercibe = "S";
        l.pDetImpSel = Cents(10000);
        test::Put(tdb.db(), db::PerdetaMap(), l);
        test::Put(tdb.db(), db::PerpadronMap(), test::Group(modified, 1, 1));
        test::Put(tdb.db(), db::Perpadron1Map(), test::Parcel(modified, 1, 1));
    }
    FillOperationEntries(c.way == Way::FrameUnderOperation);
    const DeedKey peer = c.mode == Mode::Extra ? DeedKey{"A-1", "E", 120, 2023, 0, 0}
                                               : DeedKey{"A-1", "A", 58, 2024, 0, 0};
    DeedKey ours = c.mode == Mode::Modify ? modified : peer;
    Run(c.mode, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        if (c.mode == Mode::Extra) {
            TypeNumber(f, "edtGXVPcabesnro", "120");
            TypeNumber(f, "edtGXVPcabesano", "2023");
        }
        if (c.before == Before::Own) {
            Click(f, AddButton(c.mode));
        } else if (c.before == Before::Peer) {
            // Another workstation records the key this editor shows.
            auto second = tdb.openSecond();
            auto h = test::Deed(peer, kStatement);
            h.pCabCantOper = 7;
            test::Put(*second, db::PercabeMap(), h);
            test::Put(*second, db::PerdetaMap(), test::Line(peer, 1, 1));
            tdb.dialogs().clear();
            Click(f, AddButton(c.mode));
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{kMsgKeyTaken});
            EXPECT_EQ(operationCalls, 0) << "nothing opens";
            ours = f.deedKey();
        }
        // "Cancelar", Esc and the close box of a new deed are one way out: each asks, lines or
        // none. The frame asks before a new deed's stored lines go.
        const bool wayOut = c.way == Way::Cancel || c.way == Way::Esc || c.way == Way::CloseBox;
        const bool frameGoes = c.way == Way::Frame || c.way == Way::FrameUnderPadron;
        const bool asks = c.mode != Mode::Modify && (wayOut || (frameGoes && c.before == Before::Own));
        if (asks && c.way != Way::Cancel)
            tdb.dialogs().nextAnswer(true);
        tdb.dialogs().clear();
        if (!f.isUnloaded())
            WayOut(f, c.way, c.mode);
        const auto texts = tdb.dialogs().texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Esta seguro de Salir sin Grabar?"), asks ? 1 : 0);
        if (!f.isUnloaded())
            f.closeForFrame();
    }, modified);
    QApplication::processEvents();
    const Rows r = Of(ours == peer && c.before == Before::Peer ? DeedKey{} : ours);  // a typed key stays the peer's
    EXPECT_EQ(r.header, c.header);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(r.groups, c.lines);
    EXPECT_EQ(r.parcels, c.lines);
    EXPECT_EQ(r.annulledLines, c.annulled);
    if (c.before == Before::Peer) {
        if (c.mode == Mode::New) {
            EXPECT_EQ(ours.number, 59) << "the fresh proposal";
        }
        const Rows p = Of(peer);
        EXPECT_EQ(p.header, After::Open);
        EXPECT_EQ(p.count, 7);
        EXPECT_EQ(p.lines, 1);
    }
    EXPECT_EQ(Of({"A-1", "A", 57, 2024, 0, 0}).header, After::Open) << "other deeds untouched";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases = NewDeedCases();
    for (const Case& c : ModifyCases())
        cases.push_back(c);
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    static const char* const kWays[] = {"Save", "Annul", "Cancel", "Esc", "CloseBox", "Frame",
                                        "FrameUnderOperation", "FrameUnderPadron"};
    static const char* const kBefores[] = {"None", "Own", "Peer"};
    static const char* const kModes[] = {"New", "Extra", "Modify"};
    const Case& c = param.param;
    return std::string(kModes[static_cast<int>(c.mode)]) + kWays[static_cast<int>(c.way)] +
           kBefores[static_cast<int>(c.before)];
}

INSTANTIATE_TEST_SUITE_P(Editors, Lifecycle, ::testing::ValuesIn(AllCases()), CaseName);

// ---- the certificate -------------------------------------------------------------------------

TEST_F(DeedEditorTest, CertificateNumberedOnceAfterTheUpdateOnlyWithAPerceivedTotal) {
    FillOperationEntries();
    Run(Mode::New, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        Click(f, "gxBtn70");
        Click(f, "Grabo");
    });
    ASSERT_EQ(certificateCalls.size(), 1u);
    EXPECT_EQ(certificateCalls[0].deed, (DeedKey{"A-1", "A", 58, 2024, 0, 0}));
    EXPECT_EQ(certificateCalls[0].countAtCall, 1) << "after the header update";

    // A failed numbering rolls the update back and keeps the editor open.
    certificateCalls.clear();
    certificateAnswer = false;
    Run(Mode::New, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        Click(f, "gxBtn70");
        Click(f, "Grabo");
        ASSERT_FALSE(f.isUnloaded());
        EXPECT_EQ(Of(f.deedKey()).header, After::Open) << "rolled back";
        f.closeForFrame();
    });
    EXPECT_EQ(certificateCalls.size(), 1u);
    EXPECT_EQ(Of({"A-1", "A", 59, 2024, 0, 0}).header, After::Nothing) << "deleted on closing";

    // Not in the modify editor for a deed that holds its certificate, nor without a perceived total.
    certificateCalls.clear();
    certificateAnswer = true;
    const DeedKey stored{"A-1", "A", 58, 2024, 0, 0};
    tdb.exec("UPDATE PERCABE SET PCabAnoCons = 2024, PCabNroCons = 12 WHERE PCabEsNro = 58");
    Run(Mode::Modify, [&](DeedEditor& f) {
        Click(f, "gxBtn70");
        Click(f, "Grabo");
    }, stored);
    shell::entries::WNUEVAOPERA.fill([this](DeedKey& deed, Date&, std::string&) {
        auto line = test::Line(deed, 1, 1);
        line.pDetPercibe = "N";
        line.pDetImpSel = Cents(500);
        test::Put(tdb.db(), db::PerdetaMap(), line);
        return true;
    });
    Run(Mode::New, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        Click(f, "gxBtn70");
        Click(f, "Grabo");
    });
    EXPECT_TRUE(certificateCalls.empty());
    EXPECT_EQ(Of({"A-1", "A", 59, 2024, 0, 0}).header, After::Recorded);
}

// ---- the typed key of another jurisdiction ---------------------------------------------------

TEST_F(DeedEditorTest, TypedKeyOfAStoredDeedIsRefusedAndAZeroDeedIsNeverTouched) {
    FillOperationEntries();
    const DeedKey zero{"A-1", "E", 0, 0, 0, 0};
    const DeedKey stored{"A-1", "E", 120, 2023, 0, 0};
    for (const DeedKey& k : {zero, stored}) {
        auto h = test::Deed(k, kStatement);
        h.pCabCantOper = 3;
        test::Put(tdb.db(), db::PercabeMap(), h);
        test::Put(tdb.db(), db::PerdetaMap(), test::Line(k, 1, 1));
    }
    Run(Mode::Extra, [&](DeedEditor& f) {
        EXPECT_EQ(f.deedKey(), zero);
        TypeNumber(f, "edtGXVPcabesnro", "120");
        TypeNumber(f, "edtGXVPcabesano", "2023");
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{kMsgKeyTaken});
        EXPECT_EQ(f.deedKey().year, 0) << "the year that named the stored deed is refused";
        TypeDate(f, "05/03/2024");
        Click(f, "gxBtn67");  // 120/0 is free
        EXPECT_TRUE(f.headerWritten());
        tdb.dialogs().nextAnswer(true);  // its stored line goes only after a Yes
        test::PressKey(f.grid(), Qt::Key_Escape);
    });
    for (const DeedKey& k : {zero, stored}) {
        EXPECT_EQ(Of(k).count, 3);
        EXPECT_EQ(Of(k).lines, 1);
    }
    EXPECT_EQ(Of({"A-1", "E", 120, 0, 0, 0}).header, After::Nothing);

    // Closed at once: the 0/0 deed stored before opening stays.
    Run(Mode::Extra, [&](DeedEditor& f) {
        Click(f, "gxBtn82");  // "Anular" answered No
        tdb.dialogs().nextAnswer(true);  // "Esta seguro de Salir sin Grabar?"
        f.subWindow()->close();
    });
    EXPECT_EQ(Of(zero).count, 3);
}

// Once the header is written the deed's key boxes are locked: no pop-up, paste or key reaches
// them, and the deed keeps the key it was stored under.
TEST_F(DeedEditorTest, LockedKeyBoxesTakeNoValue) {
    FillOperationEntries();
    Run(Mode::Extra, [&](DeedEditor& f) {
        TypeNumber(f, "edtGXVPcabesnro", "120");
        TypeNumber(f, "edtGXVPcabesano", "2023");
        TypeDate(f, "05/03/2024");
        Click(f, "gxBtn67");
        ASSERT_TRUE(f.headerWritten());
        QApplication::clipboard()->setText(QStringLiteral("9"));
        for (const char* name : {"edtGXVPcabfecha", "edtGXVPcabesnro", "edtGXVPcabesano"}) {
            SCOPED_TRACE(name);
            auto* box = Find<shell::TextBox>(f, name);
            const QString before = box->text();
            ASSERT_TRUE(box->isReadOnly());
            QTest::mouseClick(box, Qt::RightButton);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            frame.routeCommand("Gx_paste");
            EXPECT_EQ(Find<shell::DateBox>(f, "edtGXVPcabfecha")->calendar(), nullptr);
            EXPECT_EQ(Find<shell::NumberBox>(f, "edtGXVPcabesnro")->calculator(), nullptr);
            EXPECT_EQ(box->text(), before);
        }
        EXPECT_EQ(f.deedKey(), (DeedKey{"A-1", "E", 120, 2023, 0, 0}));
        Click(f, "Grabo");
    });
    EXPECT_EQ(Of({"A-1", "E", 120, 2023, 0, 0}).header, After::Recorded);
}

// ---- keys -------------------------------------------------------------------------------------

TEST_F(DeedEditorTest, EscCloseBoxAndFrameAskBeforeStoredLinesGoAndNoKeepsEverything) {
    FillOperationEntries();
    DeedKey key;
    Run(Mode::New, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        Click(f, "gxBtn70");
        key = f.deedKey();
        ASSERT_EQ(Of(key).lines, 1);
        const QPointer<DeedEditor> editor(&f);
        const std::function<void()> ways[] = {
            [&] { test::PressKey(f.grid(), Qt::Key_Escape); },
            [&] { f.subWindow()->close(); },
            [&] { frame.close(); },
        };
        for (const auto& way : ways) {
            tdb.dialogs().clear();
            way();  // answered No
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Esta seguro de Salir sin Grabar?"});
            ASSERT_TRUE(test::StillOpen(editor));
            EXPECT_FALSE(frame.closing());
            EXPECT_EQ(Of(key).lines, 1);
            EXPECT_EQ(Of(key).parcels, 1);
        }
        tdb.dialogs().nextAnswer(true);
        test::PressKey(f.grid(), Qt::Key_Escape);
    });
    EXPECT_EQ(Of(key).header, After::Nothing);
    EXPECT_EQ(Of(key).lines, 0);
}

// "Cancelar", Esc and the close box of a new deed are one way out, with or without stored lines:
// each asks the same question once, and No keeps the editor and its deed.
TEST_F(DeedEditorTest, CancelEscAndTheCloseBoxOfANewDeedAskTheSameWithOrWithoutLines) {
    FillOperationEntries();
    for (const Mode mode : {Mode::New, Mode::Extra}) {
        for (const bool lines : {false, true}) {
            SCOPED_TRACE(std::string(NameOf(mode)) + (lines ? ", a line stored" : ", no lines"));
            DeedKey key;
            Run(mode, [&](DeedEditor& f) {
                TypeDate(f, "05/03/2024");
                if (mode == Mode::Extra) {
                    TypeNumber(f, "edtGXVPcabesnro", "120");
                    TypeNumber(f, "edtGXVPcabesano", "2023");
                }
                if (lines)
                    Click(f, AddButton(mode));
                key = f.deedKey();
                const QPointer<DeedEditor> editor(&f);
                const std::pair<const char*, std::function<void()>> ways[] = {
                    {"Cancelar", [&] { Click(f, "Btn_cancel"); }},
                    {"Esc", [&] { test::PressKey(Find<QWidget>(f, "edtGXVPcabfecha"), Qt::Key_Escape); }},
                    {"close box", [&] { f.subWindow()->close(); }},
                };
                for (const auto& [what, way] : ways) {
                    SCOPED_TRACE(what);
                    tdb.dialogs().clear();
                    way();  // answered No
                    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Esta seguro de Salir sin Grabar?"});
                    ASSERT_TRUE(test::StillOpen(editor));
                    EXPECT_EQ(Of(key).lines, lines ? 1 : 0);
                }
                tdb.dialogs().nextAnswer(true);
                f.subWindow()->close();
                EXPECT_TRUE(f.isUnloaded());
            });
            EXPECT_EQ(Of(key).header, After::Nothing);
            EXPECT_EQ(Of(key).lines, 0);
        }
    }
}

TEST_F(DeedEditorTest, ByKeysEnterMovesOnThroughTheBoxesAndNeverOntoAClosingButton) {
    Run(Mode::New, [&](DeedEditor& f) {
        auto* date = Find<shell::DateBox>(f, "edtGXVPcabfecha");
        ASSERT_EQ(QApplication::focusWidget(), date);
        typeKeys("05/03/2024");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f.deedDate(), Date(2024, 3, 5));
        EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>(f, "cmbGXVPcabespro"));
        pressKey(Qt::Key_Return);
        auto* bis = Find<QCheckBox>(f, "chkGXVXbis");
        ASSERT_EQ(QApplication::focusWidget(), bis);
        pressKey(Qt::Key_Return);  // moves on: no bis picker
        EXPECT_FALSE(bis->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), f.grid());
        // From the last box, past "Grabar", "Cancelar" and "Anular", back to the date.
        Find<QComboBox>(f, "dynGXVPcabpadnro")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_TRUE(tdb.dialogs().texts().empty());
        f.closeForFrame();
    });
}

TEST_F(DeedEditorTest, TypedKeyKeepsItsDigitsOnF5AndEnterRunsTheStoredKeyCheck) {
    const DeedKey stored{"A-1", "E", 120, 2023, 0, 0};
    test::Put(tdb.db(), db::PercabeMap(), test::Deed(stored, kStatement));
    test::Put(tdb.db(), db::PerdetaMap(), test::Line(stored, 1, 1));
    test::Put(tdb.db(), db::PerdetaMap(), test::Line(DeedKey{"A-1", "E", 77, 2023, 0, 0}, 1, 1));
    Run(Mode::Extra, [&](DeedEditor& f) {
        auto* number = Find<shell::NumberBox>(f, "edtGXVPcabesnro");
        auto* year = Find<shell::NumberBox>(f, "edtGXVPcabesano");
        year->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        typeKeys("2023");
        pressKey(Qt::Key_F5);
        EXPECT_EQ(year->text(), "2023") << "the digits typed stay";
        number->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        typeKeys("77");
        pressKey(Qt::Key_F5);
        EXPECT_EQ(number->text(), "77");
        EXPECT_EQ(f.deedKey(), (DeedKey{"A-1", "E", 77, 2023, 0, 0}));
        EXPECT_EQ(f.grid()->Xcant(), 1) << "the list of the key typed";
        EXPECT_TRUE(tdb.dialogs().texts().empty());

        // Enter takes a typed number as leaving the box does: a stored deed's key is refused.
        number->selectAll();
        typeKeys("120");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{kMsgKeyTaken});
        EXPECT_EQ(f.deedKey().number, 77);
        EXPECT_EQ(number->text(), "77");
        f.closeForFrame();
    });
    EXPECT_EQ(Of(stored).lines, 1) << "the stored deed stays as it was";
}

// ---- bis ---------------------------------------------------------------------------------------

TEST_F(DeedEditorTest, BisChoiceCancelClearingAndTakenKeys) {
    // Deeds of March: 12 and its bis 1, and 20 of the rectification's sequence 1.
    const StatementKey rect{"A-1", 2024, 3, 1};
    test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(kStatement, "A", 12));
    test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(kStatement, "A", 12, 1));
    test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(rect, "B", 20));
    auto pick = [](int row) {
        QTimer::singleShot(0, [row] {
            auto* w = qobject_cast<WBIS*>(shell::FormBase::loaded(QStringLiteral("WBIS")));
            ASSERT_NE(w, nullptr);
            if (row < 0) {
                if (auto* cancel = Find<QPushButton>(*w, "Btn_cancel"))
                    cancel->click();
                return;
            }
            EXPECT_EQ(w->grid()->model().rowCount(), 3) << "the month's deeds, every sequence";
            w->grid()->setActiveRow(row);
            if (auto* choose = Find<QPushButton>(*w, "Btn_seleccionar"))
                choose->click();
        });
    };
    Run(Mode::New, [&](DeedEditor& f) {
        auto* bis = Find<QCheckBox>(f, "chkGXVXbis");
        const DeedKey proposed = f.deedKey();
        pick(-1);
        bis->click();  // left without a choice
        EXPECT_EQ(f.deedKey(), proposed);
        EXPECT_FALSE(bis->isChecked());

        pick(0);  // 12 bis 0: 12 bis 1 is taken
        bis->click();
        EXPECT_EQ(tdb.dialogs().texts().back(), kMsgBisTaken);
        EXPECT_EQ(f.deedKey(), proposed);

        bis->click();  // cleared: a plain deed again, without the picker
        EXPECT_EQ(f.deedKey(), proposed);
        pick(1);  // 12 bis 1 gives 12 bis 2
        bis->click();
        EXPECT_EQ(f.deedKey(), (DeedKey{"A-1", "A", 12, 2024, 2, 0}));
        bis->click();
        pick(2);  // B 20 of sequence 1: the new deed is this statement's sequence
        bis->click();
        EXPECT_EQ(f.deedKey(), (DeedKey{"A-1", "B", 20, 2024, 1, 0}));
        bis->click();
        EXPECT_EQ(f.deedKey(), (DeedKey{"A-1", "B", 21, 2024, 0, 0})) << "proposed again in its protocol";
        f.closeForFrame();
    });
}

// ---- a damaged data file ----------------------------------------------------------------------

// A damaged page of the deeds' table, whose highest "A" deed of the year is 57: "Nueva Escritura"
// offers no number (1 would be one already taken), says once that the file is damaged and how to
// restore it, and closes having written nothing.
TEST_F(DeedEditorTest, ADamagedPageOfTheDeedsOffersNoNumber) {
    test::DamageTablePageUnder(tdb.db(), "PERCABE");
    tdb.dialogs().clear();
    long offered = -1;
    QTimer::singleShot(0, [&offered] {
        if (auto* f = qobject_cast<DeedEditor*>(shell::FormBase::loaded(QString::fromLatin1(WNUEVAPERCEPCION::kName)))) {
            offered = f->deedKey().number;
            f->closeForFrame();
        }
    });
    StatementKey s = kStatement;
    WNUEVAPERCEPCION::GXObjDsp(s);
    QApplication::processEvents();
    EXPECT_EQ(offered, -1) << "the editor stayed open offering a number";
    test::ExpectDamageToldOnce(tdb.dialogs().texts());
}

// The bis check meets a damaged page: a key that cannot be checked is neither taken nor free; the
// editor keeps its own key and is no bis, and the damage is said once.
TEST_F(DeedEditorTest, ABisKeyThatCannotBeCheckedIsNotTaken) {
    test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(kStatement, "A", 12));
    test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(kStatement, "A", 12, 1));
    Run(Mode::New, [&](DeedEditor& f) {
        const DeedKey proposed = f.deedKey();
        Soon<WBIS>([&](WBIS& w) {
            test::DamageTablePageUnder(tdb.db(), "PERCABE");
            tdb.dialogs().clear();
            w.grid()->setActiveRow(0);  // 12 bis 0: 12 bis 1, stored, is checked
            Find<QPushButton>(w, "Btn_seleccionar")->click();
        });
        auto* bis = Find<QCheckBox>(f, "chkGXVXbis");
        bis->click();
        QApplication::processEvents();
        EXPECT_EQ(f.deedKey(), proposed);
        EXPECT_FALSE(bis->isChecked());
        test::ExpectDamageToldOnce(tdb.dialogs().texts());
        f.closeForFrame();
    });
}

// A damaged page of the lines' table: the modify editor shows no line, no count and no total (0
// would pass for a deed without lines) and says so once; "Grabar" offers no deletion and saves
// nothing.
TEST_F(DeedEditorTest, LinesThatCannotBeReadShowNoFigureAndOfferNoDeletion) {
    const DeedKey k = DeedWithDamagedLines();
    tdb.dialogs().clear();
    Run(Mode::Modify, [&](DeedEditor& f) {
        QApplication::processEvents();  // the program-wide notice, had the editor not told it
        EXPECT_EQ(f.grid()->model().rowCount(), 0);
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVXcant")->text(), "");
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVXtotal")->text(), "");
        test::ExpectDamageToldOnce(tdb.dialogs().texts());
        tdb.dialogs().clear();
        Click(f, "Grabo");
        QApplication::processEvents();
        for (const auto& box : tdb.dialogs().shown())
            EXPECT_NE(box.kind, "ask") << box.text;
        test::ExpectDamageToldOnce(tdb.dialogs().texts());
        EXPECT_FALSE(f.isUnloaded()) << "nothing saved";
        f.closeForFrame();
    }, k);
    const auto header = test::Get(tdb.db(), db::PercabeMap(), test::Deed(k, {"A-1", 2024, 2, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->pCabCantOper, 2);
    EXPECT_TRUE(header->pCabFecGraba.isEmpty()) << "never saved by this editor";
}

// "Sin Efecto" over a damaged page of the lines' table: lines it could not reach are not "no
// lines", so nothing is marked; one box says the file is damaged and how to put the backup back.
TEST_F(DeedEditorTest, SinEfectoOverLinesThatCannotBeReadMarksNothingAndSaysWhyOnce) {
    const DeedKey k = DeedWithDamagedLines();
    Run(Mode::Modify, [&](DeedEditor& f) {
        QApplication::processEvents();  // what the editor said of the lines as it opened
        tdb.dialogs().clear();
        tdb.dialogs().nextAnswer(true);
        Click(f, "gxBtn77");
        QApplication::processEvents();  // the program-wide notice, had the editor not told it
        const std::vector<std::string> texts = tdb.dialogs().texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], "Esta por dejar Sin Efecto la Escritura!. Confirma?");
        EXPECT_EQ(texts[1].rfind("No se anuló la Escritura. El archivo de datos está dañado", 0), 0u) << texts[1];
        test::ExpectDamageToldOnce(texts);
        EXPECT_FALSE(f.isUnloaded()) << "nothing annulled";
        f.closeForFrame();
    }, k);
    const auto header = test::Get(tdb.db(), db::PercabeMap(), test::Deed(k, {"A-1", 2024, 2, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(TrimRight(header->pCabAnula), "");
}

TEST_F(DeedEditorTest, BisPickerReturnsTheChosenKeyOrWhatWasPassed) {
    std::string agent = "A-1", pro = "X";
    int year = 2024, month = 3, ano = 1, bis = 2, sec = 3;
    long nro = 4;
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<WBIS*>(shell::FormBase::loaded(QStringLiteral("WBIS")));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->grid()->model().rowCount(), 0);
        w->select();  // nothing selected: nothing happens
        ASSERT_FALSE(w->isUnloaded());
        test::PressKey(w->grid(), Qt::Key_Escape);
    });
    EXPECT_FALSE(WBIS::GXObjDsp(agent, year, month, pro, nro, ano, bis, sec));
    EXPECT_EQ(pro, "X");
    EXPECT_EQ(nro, 4);
    EXPECT_EQ(ano, 1);
    EXPECT_EQ(bis, 2);
    EXPECT_EQ(sec, 3);
}

// Enter on the picker's list, keypad Enter and a double click on a row choose that row, as its
// button does.
TEST_F(DeedEditorTest, BisPickerChoosesTheRowByEnterAndByDoubleClick) {
    test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(kStatement, "A", 12));
    test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(kStatement, "A", 12, 1));
    test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(kStatement, "B", 20));
    enum class How { Return, KeypadEnter, DoubleClick };
    for (How how : {How::Return, How::KeypadEnter, How::DoubleClick}) {
        SCOPED_TRACE(static_cast<int>(how));
        std::string agent = "A-1", pro = "X";
        int year = 2024, month = 3, ano = 1, bis = 9, sec = 3;
        long nro = 4;
        bool ran = false;
        Soon<WBIS>([&](WBIS& w) {
            shell::Grid* grid = w.grid();
            ASSERT_EQ(grid->model().rowCount(), 3);
            ASSERT_EQ(QApplication::focusWidget(), grid) << "the list takes the keys at opening";
            if (how == How::DoubleClick) {
                const QModelIndex cell = grid->model().index(1, 5);
                grid->scrollTo(cell);
                const QPoint at = grid->viewport()->mapTo(&frame, grid->visualRect(cell).center());
                QTest::mouseDClick(frame.windowHandle(), Qt::LeftButton, {}, at);
            } else {
                pressKey(Qt::Key_Down);  // to 12 bis 1
                pressKey(how == How::Return ? Qt::Key_Return : Qt::Key_Enter);
            }
            QApplication::processEvents();
            EXPECT_TRUE(w.isUnloaded()) << "chosen and closed";
            ran = true;
            if (!w.isUnloaded())
                w.closeForFrame();
        });
        EXPECT_TRUE(WBIS::GXObjDsp(agent, year, month, pro, nro, ano, bis, sec));
        EXPECT_TRUE(ran);
        EXPECT_EQ(pro, "A");
        EXPECT_EQ(nro, 12);
        EXPECT_EQ(ano, 2024);
        EXPECT_EQ(bis, 2) << "12 bis 1 gives bis 2";
        EXPECT_EQ(sec, 0);
    }
}

// ---- modify ------------------------------------------------------------------------------------

TEST_F(DeedEditorTest, ModifyRefusedWithoutHeaderAndDeleteMovesTheTotalsAtOnce) {
    DeedKey missing{"A-1", "A", 99, 2024, 0, 0};
    StatementKey s = kStatement;
    WMODFICAPERCEPCION::GXObjDsp(missing, s);
    EXPECT_EQ(shell::FormBase::loaded(QString::fromLatin1(WMODFICAPERCEPCION::kName)), nullptr);
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{kMsgNoDeed});

    const DeedKey k{"A-1", "A", 57, 2024, 0, 0};
    for (int n : {1, 2})
        test::Put(tdb.db(), db::PerdetaMap(), test::Line(k, n, n));
    tdb.exec("UPDATE PERCABE SET PCabCantOper = 2 WHERE PCabEsNro = 57");
    Run(Mode::Modify, [&](DeedEditor& f) {
        EXPECT_EQ(f.grid()->Xcant(), 2);
        f.grid()->setActiveRow(0);
        tdb.dialogs().nextAnswer(true);
        Click(f, "gxBtn71");
        EXPECT_EQ(f.grid()->Xcant(), 1);
        EXPECT_EQ(Of(k).count, 1) << "with the deletion, not when the editor is left";
        test::PressKey(f.grid(), Qt::Key_Escape);
    }, k);
    EXPECT_EQ(Of(k).count, 1);
    EXPECT_EQ(Of(k).lines, 1);
}

// A deed whose header "&Agregar" inserted and no save ever completed (its workstation switched
// off): the modify editor deletes it, a line and then the header, without asking for a date it
// never had.
TEST_F(DeedEditorTest, ModifyDeletesADeedNeverSavedWithoutAskingForADate) {
    const DeedKey k{"A-1", "A", 60, 2024, 0, 0};
    test::Put(tdb.db(), db::PercabeMap(), test::Deed(k, kStatement));
    test::Put(tdb.db(), db::PerdetaMap(), test::Line(k, 1, kRealEstateCode));
    test::Put(tdb.db(), db::PerpadronMap(), test::Group(k, 1, kRealEstateCode));
    test::Put(tdb.db(), db::Perpadron1Map(), test::Parcel(k, 1, 1));
    Run(Mode::Modify, [&](DeedEditor& f) {
        TypeDate(f, "");
        EXPECT_TRUE(tdb.dialogs().texts().empty()) << ::testing::PrintToString(tdb.dialogs().texts());
        f.grid()->setActiveRow(0);
        tdb.dialogs().nextAnswer(true);
        Click(f, "gxBtn71");
        TypeDate(f, "");
        tdb.dialogs().nextAnswer(true);
        Click(f, "Grabo");
    }, k);
    EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{"Esta seguro de Borrar Operación?",
                                                               "Desea Borrar esta Operación?",
                                                               "No tiene Operaciones Grabadas!"}));
    const Rows left = Of(k);
    EXPECT_EQ(left.header, After::Nothing);
    EXPECT_EQ(left.lines + left.groups + left.parcels, 0);
}

// ---- dates -------------------------------------------------------------------------------------

TEST_F(DeedEditorTest, DateCaptionsPeriodWarningAndAddRefusedWithoutDate) {
    FillOperationEntries();
    const DeedKey stored{"A-1", "A", 57, 2024, 0, 0};
    // A recorded deed: the modify editor tells its empty date too.
    tdb.exec("UPDATE PERCABE SET PCabFecGraba = '2024-02-10' WHERE PCabEsNro = 57");
    for (Mode m : {Mode::New, Mode::Extra, Mode::Modify}) {
        SCOPED_TRACE(NameOf(m));
        tdb.dialogs().clear();
        Run(m, [&](DeedEditor& f) {
            TypeDate(f, "");
            TypeDate(f, "31/02/2024");
            QApplication::processEvents();
            TypeDate(f, "15/04/2024");
            auto shown = tdb.dialogs().shown();
            std::vector<std::string> texts;
            for (const auto& s : shown)
                texts.push_back(s.text);
            std::vector<std::string> expected{"Fecha inválida", kMsgOutsidePeriod};
            if (m == Mode::Modify)
                expected.insert(expected.begin(), kMsgOutsidePeriod);  // the empty date too
            EXPECT_EQ(texts, expected);
            const auto invalid = std::find_if(shown.begin(), shown.end(),
                                              [](const auto& s) { return s.text == "Fecha inválida"; });
            ASSERT_NE(invalid, shown.end());
            EXPECT_EQ(invalid->caption, m == Mode::New     ? "NuevaPercepcion"
                                        : m == Mode::Extra ? "NuevaPercepcionExtra"
                                                           : "ModficaPercepcion");
            EXPECT_EQ(f.deedDate(), Date(2024, 4, 15)) << "the date stays";
            TypeDate(f, "");
            tdb.dialogs().clear();
            Click(f, AddButton(m));
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{kMsgDateRequired});
            EXPECT_EQ(operationCalls, 0);
            f.closeForFrame();
        }, stored);
    }
}

TEST_F(DeedEditorTest, ModifyShowsTheStoredDateInTheFocusedBoxAndSaveKeepsIt) {
    const DeedKey k{"A-1", "A", 57, 2024, 0, 0};
    test::Put(tdb.db(), db::PerdetaMap(), test::Line(k, 1, 1));
    tdb.exec("UPDATE PERCABE SET PCabFecha = '2024-03-05', PCabPadNro = 4, PCabCantOper = 1 WHERE PCabEsNro = 57");
    Run(Mode::Modify, [&](DeedEditor& f) {
        auto* box = Find<shell::DateBox>(f, "edtGXVPcabfecha");
        box->setFocus();
        f.refresh();
        EXPECT_EQ(box->text(), "05/03/2024");
        tdb.dialogs().clear();
        Click(f, "Grabo");
        EXPECT_TRUE(tdb.dialogs().texts().empty());
    }, k);
    const auto h = test::Get(tdb.db(), db::PercabeMap(), test::Deed(k, kStatement));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->pCabFecha, Date(2024, 3, 5));
}

// ---- look ----------------------------------------------------------------------------------

TEST_F(DeedEditorTest, TheTaxpayerListIsByNameAndOneThatCannotBeReadSaysSo) {
    tdb.exec("INSERT INTO PADRON (PadronNro, PadronNomCont) VALUES (12, 'GOMEZ LUIS   ')");
    Run(Mode::New, [&](DeedEditor& f) {
        auto* list = Find<QComboBox>(f, "dynGXVPcabpadnro");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), "ALVAREZ ANA");
        EXPECT_EQ(list->itemText(1), "GOMEZ LUIS");
        EXPECT_EQ(list->itemData(2, Qt::UserRole).toInt(), 4);
        EXPECT_EQ(list->findData(12, Qt::UserRole), 1);
        EXPECT_EQ(list->findData(5, Qt::UserRole), -1);
        EXPECT_EQ(list->findText(QStringLiteral("PEREZ JUAN")), 2);
        f.closeForFrame();
    });
    tdb.dialogs().clear();
    std::optional<test::UnreadableTables> unreadable;
    unreadable.emplace(tdb.db(), std::set<std::string>{"PADRON"});
    Run(Mode::New, [&](DeedEditor& f) {
        unreadable.reset();
        EXPECT_EQ(Find<QComboBox>(f, "dynGXVPcabpadnro")->count(), 0) << "no part of the registry passes for all of it";
        ASSERT_FALSE(tdb.dialogs().shown().empty());
        EXPECT_EQ(tdb.dialogs().shown()[0].text.rfind("Error No. ", 0), 0u) << tdb.dialogs().shown()[0].text;
        f.closeForFrame();
    });
}

TEST_F(DeedEditorTest, BoxesOfDigitsAndDatesAreAsWideAsWhatTheyHold) {
    const DeedKey stored{"A-1", "A", 57, 2024, 0, 0};
    for (Mode m : {Mode::New, Mode::Extra, Mode::Modify}) {
        SCOPED_TRACE(NameOf(m));
        Run(m, [&](DeedEditor& f) {
            QApplication::processEvents();
            int boxes = 0;
            for (const QLineEdit* box : f.findChildren<QLineEdit*>()) {
                if (!qobject_cast<const shell::NumberBox*>(box) && !qobject_cast<const shell::DateBox*>(box))
                    continue;
                ++boxes;
                EXPECT_LE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
                EXPECT_GE(box->width(), box->minimumSizeHint().width()) << box->objectName().toStdString();
            }
            EXPECT_GE(boxes, 6);
            f.closeForFrame();
        }, stored);
    }
}

TEST_F(DeedEditorTest, AddWithoutTheOperationFormSaysUnavailableAndWritesNothing) {
    Run(Mode::New, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        tdb.dialogs().clear();
        Click(f, "gxBtn70");
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Opcion no disponible"});
        EXPECT_FALSE(f.headerWritten());
        EXPECT_TRUE(Find<QWidget>(f, "edtGXVPcabfecha")->focusPolicy() != Qt::NoFocus) << "nothing locked";
        f.closeForFrame();
    });
    EXPECT_EQ(Of({"A-1", "A", 58, 2024, 0, 0}).header, After::Nothing);
}

}  // namespace
}  // namespace tarvi::deed_entry

// ---- two workstations ------------------------------------------------------------------------

namespace tarvi::deed_entry {
namespace {

// A recorded deed B 30/2024 with one perceived line of 100.00, taxpayer 4, its certificate held.
class DeedEditorSharedUse : public DeedEditorTest {
protected:
    DeedEditorSharedUse() {
        auto h = test::Deed(kRecorded, kStatement);
        h.pCabFecha = Date(2024, 3, 5);
        h.pCabFecGraba = kStoredOn;
        h.pCabCantOper = 1;
        h.pCabTotalSel = Cents(10000);
        h.pCabPadNro = 4;
        h.pCabPadNom = "PEREZ JUAN";
        h.pCabAnoCons = 2024;
        h.pCabNroCons = 5;
        test::Put(tdb.db(), db::PercabeMap(), h);
        test::Put(tdb.db(), db::PerdetaMap(), PerceivedLine(kRecorded, 1, 10000));
    }
    static db::PerdetaRecord PerceivedLine(const DeedKey& deed, int number, std::int64_t cents) {
        auto l = test::Line(deed, number, 1);
        l.pDetPercibe = "S";
        l.pDetImpSel = Cents(cents);
        return l;
    }
    std::optional<db::PercabeRecord> Stored(const DeedKey& k) {
        return test::Get(tdb.db(), db::PercabeMap(), test::Deed(k, kStatement));
    }
    static void ChooseTaxpayer(DeedEditor& f, int number) {
        auto* list = Find<QComboBox>(f, "dynGXVPcabpadnro");
        const int index = list->findData(number, Qt::UserRole);
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    const DeedKey kRecorded{"A-1", "B", 30, 2024, 0, 0};
};

// The other workstation saved the deed after this editor read it: this save is refused with
// the transaction forms' message, the other's values stay and are shown, and a save from what
// is shown then goes through.
TEST_F(DeedEditorSharedUse, ASaveOverAnotherWorkstationsLaterSaveIsRefusedAndShowsItsValues) {
    test::AnotherWorkstation other(tdb);
    Run(Mode::Modify, [&](DeedEditor& f) {
        ChooseTaxpayer(f, 9);
        const deeds::HeaderUpdate theirs =
            deeds::PACTUALCABECERA(other.ctx, kRecorded, Date(2024, 3, 20), 202222222220, "PEREZ JUAN", 4, 0);
        ASSERT_EQ(theirs.outcome, db::RecordOutcome::Done);
        tdb.dialogs().clear();
        Click(f, "Grabo");
        ASSERT_FALSE(f.isUnloaded());
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"PERCABE fue modificada."});
        EXPECT_EQ(Stored(kRecorded)->pCabFecha, Date(2024, 3, 20)) << "their save stays";
        EXPECT_EQ(Stored(kRecorded)->pCabPadNro, 4);
        EXPECT_EQ(Find<shell::DateBox>(f, "edtGXVPcabfecha")->text(), "20/03/2024");
        EXPECT_EQ(f.payerNumber(), 4);
        ChooseTaxpayer(f, 9);
        Click(f, "Grabo");
        EXPECT_TRUE(f.isUnloaded());
    }, kRecorded);
    EXPECT_EQ(Stored(kRecorded)->pCabPadNro, 9);
    EXPECT_EQ(Stored(kRecorded)->pCabFecha, Date(2024, 3, 20));
}

// A line the other workstation stored while the editor was open is in the saved count and
// total, though the editor's list never showed it.
TEST_F(DeedEditorSharedUse, TheSaveCountsTheLinesStoredMeanwhile) {
    test::AnotherWorkstation other(tdb);
    Run(Mode::Modify, [&](DeedEditor& f) {
        EXPECT_EQ(f.grid()->Xcant(), 1);
        test::Put(*other.db, db::PerdetaMap(), PerceivedLine(kRecorded, 2, 100000));
        Click(f, "Grabo");
        EXPECT_TRUE(f.isUnloaded());
    }, kRecorded);
    EXPECT_EQ(Stored(kRecorded)->pCabCantOper, 2);
    EXPECT_EQ(Stored(kRecorded)->pCabTotalSel, Cents(110000));
}

// A deed annulled before it got a certificate, re-activated and saved with perceived tax gets
// its certificate at that save, in the same transaction; a held one is not drawn again.
TEST_F(DeedEditorSharedUse, AReactivatedDeedSavedWithPerceivedTaxIsNumbered) {
    FillOperationEntries();
    tdb.exec("UPDATE PERCABE SET PCabAnoCons = 0, PCabNroCons = 0 WHERE PCabEsNro = 30");
    ASSERT_EQ(deeds::PANULAESCRITURA(tdb.ctx(), kRecorded).outcome, db::RecordOutcome::Done);
    ASSERT_EQ(deeds::PACTIVAESCRITURA(tdb.ctx(), kRecorded).outcome, db::RecordOutcome::Done);
    Run(Mode::Modify, [&](DeedEditor& f) { Click(f, "Grabo"); }, kRecorded);
    ASSERT_EQ(certificateCalls.size(), 1u);
    EXPECT_EQ(certificateCalls[0].deed, kRecorded);
    EXPECT_EQ(certificateCalls[0].countAtCall, 1) << "after the header update";

    // Refused numbering: the header update is rolled back with it.
    certificateCalls.clear();
    certificateAnswer = false;
    tdb.exec("UPDATE PERCABE SET PCabPadNro = 0 WHERE PCabEsNro = 30");
    Run(Mode::Modify, [&](DeedEditor& f) {
        ChooseTaxpayer(f, 9);
        Click(f, "Grabo");
        EXPECT_FALSE(f.isUnloaded());
        f.closeForFrame();
    }, kRecorded);
    EXPECT_EQ(certificateCalls.size(), 1u);
    EXPECT_EQ(Stored(kRecorded)->pCabPadNro, 0) << "rolled back";

    // Annulled, or holding its certificate: no draw.
    certificateCalls.clear();
    certificateAnswer = true;
    ASSERT_EQ(deeds::PANULAESCRITURA(tdb.ctx(), kRecorded).outcome, db::RecordOutcome::Done);
    Run(Mode::Modify, [&](DeedEditor& f) { Click(f, "Grabo"); }, kRecorded);
    ASSERT_EQ(deeds::PACTIVAESCRITURA(tdb.ctx(), kRecorded).outcome, db::RecordOutcome::Done);
    tdb.exec("UPDATE PERCABE SET PCabAnoCons = 2024, PCabNroCons = 5 WHERE PCabEsNro = 30");
    Run(Mode::Modify, [&](DeedEditor& f) { Click(f, "Grabo"); }, kRecorded);
    EXPECT_TRUE(certificateCalls.empty());
}

// The save's message comes after the commit: another workstation writing while it is on
// screen is not kept waiting.
TEST_F(DeedEditorSharedUse, AnotherWorkstationWritesWhileTheSaveSpeaks) {
    shell::entries::WNUEVAOPERA.fill([](DeedKey&, Date&, std::string&) { return true; });  // no line stored
    test::AnotherWorkstation other(tdb);
    other.db->setBusyTimeout(0);
    std::vector<db::WriteResult> theirs;
    tdb.dialogs().onShow([&other, &theirs](const ScriptedDialogs::Shown& box) {
        if (box.text != "No tiene Operaciones Grabadas!")
            return;
        db::Recordset rs(*other.db, "PADRON", "IPADRON", db::Recordset::Mode::ReadWrite);
        if (rs.addNew() == db::WriteResult::Done) {
            rs.setInt("PadronNro", 70 + static_cast<int>(theirs.size()));
            theirs.push_back(rs.update());
        }
    });
    for (Mode m : {Mode::New, Mode::Modify}) {
        SCOPED_TRACE(NameOf(m));
        const DeedKey empty{"A-1", "A", 57, 2024, 0, 0};  // a header without lines
        Run(m, [&](DeedEditor& f) {
            TypeDate(f, "05/03/2024");
            Click(f, AddButton(m));
            Click(f, "Grabo");
        }, empty);
    }
    EXPECT_EQ(theirs, (std::vector<db::WriteResult>{db::WriteResult::Done, db::WriteResult::Done}));
    shell::entries::WNUEVAOPERA.clear();
}

// The other workstation presented the statement: the editor adds nothing to it, a save is
// refused, and a new deed left unsaved stays as it was (said) instead of keeping the editor open.
TEST_F(DeedEditorSharedUse, APresentedStatementTakesNothingFromTheEditor) {
    FillOperationEntries();
    test::AnotherWorkstation other(tdb);
    Run(Mode::New, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        other.present(kStatement);
        tdb.dialogs().clear();
        Click(f, "gxBtn70");
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{db::kMsgStatementPresented});
        EXPECT_EQ(operationCalls, 0);
        f.closeForFrame();
    });
    EXPECT_EQ(Of({"A-1", "A", 58, 2024, 0, 0}).header, After::Nothing);

    other.present(kStatement);  // open again
    Run(Mode::New, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        Click(f, "gxBtn70");
        other.present(kStatement);
        tdb.dialogs().clear();
        Click(f, "Grabo");
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{db::kMsgStatementPresented});
        ASSERT_FALSE(f.isUnloaded());
        tdb.dialogs().clear();
        tdb.dialogs().nextAnswer(true);  // leave without saving
        f.subWindow()->close();
        EXPECT_TRUE(f.isUnloaded());
        ASSERT_EQ(tdb.dialogs().texts().size(), 2u);
        EXPECT_EQ(tdb.dialogs().texts()[0], "Esta seguro de Salir sin Grabar?");
        EXPECT_EQ(tdb.dialogs().texts()[1].rfind(db::kMsgStatementPresented, 0), 0u);
    });
    const Rows left = Of({"A-1", "A", 58, 2024, 0, 0});
    EXPECT_EQ(left.header, After::Open);
    EXPECT_EQ(left.lines, 1);
    EXPECT_TRUE(certificateCalls.empty());

    tdb.dialogs().clear();
    Run(Mode::Modify, [&](DeedEditor& f) {
        ChooseTaxpayer(f, 9);
        Click(f, "Grabo");
        tdb.dialogs().nextAnswer(true);
        Click(f, "gxBtn77");
        EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{db::kMsgStatementPresented,
                                                                   "Esta por dejar Sin Efecto la Escritura!. Confirma?",
                                                                   db::kMsgStatementPresented}));
        f.closeForFrame();
    }, kRecorded);
    EXPECT_EQ(Stored(kRecorded)->pCabPadNro, 4);
    EXPECT_TRUE(TrimRight(Stored(kRecorded)->pCabAnula).empty());
}

// Slip 46 of deed B 30 paid 100.00; its only line deleted and the deed saved with "Sí" to
// "Desea Borrar esta Operación?": the deed stays, the editor says why once, and the month
// still counts what was paid, also once the deed is annulled.
TEST_F(DeedEditorSharedUse, APaidDeedEmptiedOfItsLinesStaysSaysWhyOnceAndStillCounts) {
    tdb.exec("UPDATE PERCABE SET PCabBoleta = 46, PCabBolFPago = '2024-03-10', PCabBolNLiq = 7, "
             "PCabBolALiq = 2024, PCabBolImporte = 1000000 WHERE PCabEsNro = 30");
    Run(Mode::Modify, [&](DeedEditor& f) {
        f.grid()->setActiveRow(0);
        tdb.dialogs().nextAnswer(true);
        Click(f, "gxBtn71");
        ASSERT_EQ(f.grid()->Xcant(), 0);
        tdb.dialogs().nextAnswer(true);
        Click(f, "Grabo");
        EXPECT_TRUE(f.isUnloaded());
    }, kRecorded);
    EXPECT_EQ(tdb.dialogs().texts(),
              (std::vector<std::string>{"Esta seguro de Borrar Operación?", "Desea Borrar esta Operación?",
                                        "No tiene Operaciones Grabadas!\n" + deeds::KeptPaidText(46)}));
    ASSERT_TRUE(Stored(kRecorded));
    EXPECT_EQ(Stored(kRecorded)->pCabBolFPago, Date(2024, 3, 10));
    const auto paidInAdvance = [this] {
        EXPECT_EQ(statements::PACTUALDECLARA(tdb.ctx(), kStatement), db::RecordOutcome::Done);
        const auto s = test::Get(tdb.db(), db::DeclaraMap(), test::Statement("A-1", 2024, 3, 0));
        return s ? s->decPagosAdelan : Money::fromUnits(-1);
    };
    EXPECT_EQ(paidInAdvance(), Cents(10000));
    ASSERT_EQ(deeds::PANULAESCRITURA(tdb.ctx(), kRecorded).outcome, db::RecordOutcome::Done);
    EXPECT_EQ(paidInAdvance(), Cents(10000)) << "annulled, it keeps what was paid";
}

// Another workstation stored the payment of a new deed's slip while its editor was open: left
// unsaved, the deed stays with its lines, and the editor says why.
TEST_F(DeedEditorSharedUse, ANewDeedPaidMeanwhileStaysWhenLeftUnsaved) {
    FillOperationEntries();
    test::AnotherWorkstation other(tdb);
    const DeedKey k{"A-1", "A", 58, 2024, 0, 0};
    Run(Mode::New, [&](DeedEditor& f) {
        TypeDate(f, "05/03/2024");
        Click(f, "gxBtn70");
        ASSERT_TRUE(other.db->exec("UPDATE PERCABE SET PCabBoleta = 47, PCabBolFPago = '2024-03-10' "
                                   "WHERE PCabEsNro = 58 AND PCabEsAno = 2024"));
        tdb.dialogs().clear();
        tdb.dialogs().nextAnswer(true);  // leave without saving
        Click(f, "Btn_cancel");
        EXPECT_TRUE(f.isUnloaded());
    });
    ASSERT_EQ(tdb.dialogs().texts().size(), 2u);
    EXPECT_EQ(tdb.dialogs().texts()[0], "Esta seguro de Salir sin Grabar?");
    const std::string why = deeds::KeptPaidText(47);
    EXPECT_TRUE(tdb.dialogs().texts()[1].ends_with(why)) << tdb.dialogs().texts()[1];
    const Rows left = Of(k);
    EXPECT_NE(left.header, After::Nothing);
    EXPECT_EQ(left.lines, 1);
    EXPECT_EQ(left.groups, 1);
}

}  // namespace
}  // namespace tarvi::deed_entry
