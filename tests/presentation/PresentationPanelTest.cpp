// WGENERAR, the presentation panel, driven through its buttons and menu commands.
#include "SubmissionFixture.h"
#include "deeds/DeedHeader.h"
#include "presentation/ui/PresentationEntries.h"
#include "presentation/ui/WGENERAR.h"
#include "shell/AppEnv.h"
#include "shell/Entries.h"
#include "shell/Frame.h"
#include "statements/StatementTotals.h"
#include "support/FormWaits.h"
#include "support/UnreadableTables.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tarvi::test {
namespace {

using presentation::WGENERAR;

// The frame is shown so the panel has a window to open in. The RDDJJ entry is replaced by a
// recorder that stores each key and runs `duringPrint`, so printing is observed without drawing a
// report.
class PresentationPanelTest : public ::testing::Test {
protected:
    // `data` and `env` are built in the initialiser list from `tdb` and `frame`. This works only
    // because those two members are declared before them.
    PresentationPanelTest() : data(tdb), env(tdb.db(), tdb.dialogs(), frame) {
        frame.resize(900, 600);
        frame.show();
        shell::entries::RDDJJ.fill([this](StatementKey& key) {
            printed.push_back(key);
            if (duringPrint)
                duringPrint();
            return true;
        });
    }
    ~PresentationPanelTest() override {
        // Clears the entries whose lambda captures this fixture, then closes every loaded form and
        // processes events so deferred closing finishes before the frame is destroyed.
        shell::entries::RDDJJ.clear();
        shell::entries::WGENERAR.clear();
        shell::entries::RDETALLE.clear();
        for (auto* f : shell::FormBase::allLoaded())
            f->closeForFrame();
        QApplication::processEvents();
    }

    static void Soon(std::function<void(WGENERAR&)> body) {
        // A zero-delay timer fires only once the event loop runs. The tests rely on GXObjDsp
        // running a loop until the panel closes, so `body` runs while the panel is open. If the
        // panel cannot be found by name, a failure is recorded and `body` is skipped.
        QTimer::singleShot(0, [body] {
            auto* f = qobject_cast<WGENERAR*>(shell::FormBase::loaded(QStringLiteral("WGENERAR")));
            if (!f) {
                ADD_FAILURE() << "WGENERAR is not open";
                return;
            }
            body(*f);
        });
    }
    static QPushButton* Button(WGENERAR& f, const char* name) {
        auto* b = f.findChild<QPushButton*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // pointer. The button's name goes into the failure message.
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static bool Open() { return shell::FormBase::loaded(QStringLiteral("WGENERAR")) != nullptr; }

    // Opens the panel for `key` and runs `body` in it; returns the values written back.
    StatementKey OpenPanel(StatementKey key, Money& amount, std::function<void(WGENERAR&)> body) {
        Soon(std::move(body));
        // The key is taken by value and its fields are passed to GXObjDsp by reference. The
        // returned copy lets a test check whether the panel wrote anything back; `amount` is
        // returned through the caller's reference.
        WGENERAR::GXObjDsp(key.agent, key.year, key.month, key.sequence, amount);
        return key;
    }

    TestDatabase tdb;
    PresentationData data;
    shell::Frame frame;
    shell::AppEnv env;
    FormWatchdog watchdog;
    QTemporaryDir out;
    std::vector<StatementKey> printed;
    std::function<void()> duringPrint;
};

// The fields of a file line after its type.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    // Starts after the first bar, so the type field is dropped: "6|a|" gives {"a", ""}. On a line
    // with no bar, find gives npos, npos + 1 wraps to 0, and the whole line becomes the single
    // field.
    for (std::size_t from = line.find('|') + 1, bar;; from = bar + 1) {
        bar = line.find('|', from);
        fields.push_back(line.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos)
            return fields;
    }
}

// "Genera DDJJ" recomputed 1 500.00 and opened the panel; another workstation then adds a line of
// 500.00 to deed A 1 and saves the deed; "Genera Archivo". Every line of the file tells the
// state after that save: the header's amount to deposit and the statement's totals are what its
// deed and operation lines add up to, and the statement row stored says the same.
TEST_F(PresentationPanelTest, ALineSavedElsewhereWhileThePanelIsOpenIsInEveryLineOfTheFile) {
    data.fillStatement();
    // Totals are stored before the other workstation's line exists: 1 500.00, the amount passed to
    // the panel.
    ASSERT_EQ(statements::PACTUALDECLARA(tdb.ctx(), kMarch), db::RecordOutcome::Done);
    Money amount = Money::fromUnits(1500);  // what the statements panel passes

    // A second connection with its own dialogs and status stands for another workstation. Its line
    // and deed save run inside the panel's loop, before the file button is clicked.
    auto other = tdb.openSecond();
    ScriptedDialogs otherDialogs;
    NullStatus otherStatus;
    Context otherCtx{*other, otherDialogs, otherStatus};
    OpenPanel(kMarch, amount, [&](WGENERAR& f) {
        db::PerdetaRecord added = Operation(data.deed1, 3, 103);
        added.pDetImpSel = Money::fromUnits(500);
        Put(*other, db::PerdetaMap(), added);
        const DeedKey deed{data.deed1.maeAgente, data.deed1.pCabEsPro, data.deed1.pCabEsNro, data.deed1.pCabEsAno, 0, 0};
        EXPECT_EQ(deeds::PACTUALCABECERA(otherCtx, deed, data.deed1.pCabFecha, 0, "", 7, 0).outcome,
                  db::RecordOutcome::Done);
        tdb.dialogs().nextFolder(out.path().toStdString());
        Button(f, "Btn_refresh4")->click();
    });
    ASSERT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Generado"});

    const std::vector<std::string> lines = SplitCrLf(ReadBytes(out.filePath(QStringLiteral("S-0123_2024030.dat"))));
    ASSERT_GE(lines.size(), 5u);
    const std::vector<std::string> header = Fields(lines[0]);
    const std::vector<std::string> statement = Fields(lines[4]);
    ASSERT_EQ(header.size(), 6u);
    ASSERT_EQ(statement.size(), 13u);
    long deeds = 0;
    // Field indices count from after the type. A deed line adds its amount only when field 7 is
    // not "S", and an operation line only when field 26 is 0. Both sums must reach 200000 cents,
    // which is 1 500.00 plus the added 500.00.
    long long deedsPerceived = 0, operationsPerceived = 0;  // cents, of what is in force
    bool addedListed = false;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Fields(line);
        if (line.rfind("6|", 0) == 0) {
            ++deeds;
            if (f[7] != "S")
                deedsPerceived += std::stoll(f[5]);
        } else if (line.rfind("8|", 0) == 0) {
            if (std::stoi(f[26]) == 0)
                operationsPerceived += std::stoll(f[25]);
            addedListed = addedListed || std::stoi(f[4]) == 103;
        }
    }
    EXPECT_TRUE(addedListed) << "the operation of the other workstation";
    EXPECT_EQ(operationsPerceived, 200000);
    EXPECT_EQ(deedsPerceived, 200000);
    EXPECT_EQ(std::stoll(header[4]), 200000) << "the amount to deposit: " << lines[0];
    EXPECT_EQ(std::stol(statement[0]), deeds) << lines[4];
    EXPECT_EQ(std::stoll(statement[11]), deedsPerceived) << "the total perceived: " << lines[4];
    // 4000 whole units is twice the 2 000.00 that the stored row holds below; the paid-slip test
    // also expects the deposit doubled in this field.
    EXPECT_EQ(std::stoll(statement[12]), 4000) << "deposit passed and stored, in whole units: " << lines[4];

    // The printed form and the statements panel read the same state from the statement row.
    db::Recordset rs(tdb.db(), "DECLARA", "IDECLARA");
    // The row is sought by its four key values, listed in index order.
    ASSERT_TRUE(rs.seek("=", {db::Value{kMarch.agent}, db::Value{2024}, db::Value{3}, db::Value{0}}));
    EXPECT_EQ(rs.money("DecTotalPercibido"), Money::fromUnits(2000));
    EXPECT_EQ(rs.money("DecMontoDepositar"), Money::fromUnits(2000));
}

// Printing leaves the panel open; generating the file closes it. The key and amount come back
// unchanged, and the print went to the recorder exactly once, for March.
TEST_F(PresentationPanelTest, PrintThenFileForTheSameStatement) {
    data.fillStatement();
    Money amount = Money::fromUnits(1500);
    bool stayedOpenAfterPrint = false;
    const StatementKey back = OpenPanel(kMarch, amount, [&](WGENERAR& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Presentación de Declaración Jurada"));
        EXPECT_EQ(Button(f, "Btn_refresh3")->toolTip(), QStringLiteral("Imprime Formulario"));
        Button(f, "Btn_refresh3")->click();
        stayedOpenAfterPrint = Open();
        tdb.dialogs().nextFolder(out.path().toStdString());
        Button(f, "Btn_refresh4")->click();
    });
    EXPECT_TRUE(stayedOpenAfterPrint);
    EXPECT_FALSE(Open());
    EXPECT_EQ(printed, std::vector<StatementKey>{kMarch});
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Generado"});
    EXPECT_FALSE(ReadBytes(out.filePath(QStringLiteral("S-0123_2024030.dat"))).empty());
    EXPECT_EQ(back, kMarch);
    EXPECT_EQ(amount, Money::fromUnits(1500)) << "the amount comes back unchanged";
}

// The panel opens where Enter only refreshes: the first Enter writes no file and prints nothing.
TEST_F(PresentationPanelTest, TheFirstEnterWritesNoFile) {
    data.fillStatement();
    // Makes the frame the active window so that key clicks sent to its window handle reach the
    // focused panel.
    QApplication::setActiveWindow(&frame);
    Money amount;
    OpenPanel(kMarch, amount, [&](WGENERAR& f) {
        EXPECT_EQ(QApplication::focusWidget(), &f);
        tdb.dialogs().nextFolder(out.path().toStdString());
        QTest::keyClick(frame.windowHandle(), Qt::Key_Return);
        // Two Returns: the panel is still open afterwards, nothing is printed and no folder is
        // asked for. Escape then closes it.
        QTest::keyClick(frame.windowHandle(), Qt::Key_Return);
        EXPECT_TRUE(Open());
        QTest::keyClick(frame.windowHandle(), Qt::Key_Escape);
    });
    EXPECT_FALSE(Open());
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(tdb.dialogs().shown().empty()) << "no folder question";
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(PresentationPanelTest, OneEventAtATimeAndOnePanel) {
    Money amount;
    bool reopenedReturned = false;
    // Runs inside the recorded print. The file click must be ignored, and a second GXObjDsp for
    // another key must return at once with its arguments untouched, leaving one form loaded. No
    // data is filled, since the recorder never reads it.
    duringPrint = [&] {
        auto* f = qobject_cast<WGENERAR*>(shell::FormBase::loaded(QStringLiteral("WGENERAR")));
        tdb.dialogs().nextFolder(out.path().toStdString());
        Button(*f, "Btn_refresh4")->click();  // arrives while the print runs: ignored
        StatementKey other{"X", 2020, 1, 1};
        Money otherAmount = Money::fromUnits(7);
        WGENERAR::GXObjDsp(other.agent, other.year, other.month, other.sequence, otherAmount);
        reopenedReturned = other == StatementKey{"X", 2020, 1, 1} && otherAmount == Money::fromUnits(7);
    };
    OpenPanel(kMarch, amount, [&](WGENERAR& f) {
        Button(f, "Btn_refresh3")->click();
        EXPECT_TRUE(Open());
        EXPECT_EQ(shell::FormBase::allLoaded().size(), 1u);
        Button(f, "Btn_cancel")->click();
    });
    EXPECT_TRUE(reopenedReturned);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(tdb.dialogs().shown().empty()) << "no folder question, no message";
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(PresentationPanelTest, RefusalKeepsThePanelOpenAndCancelClosesIt) {
    Money amount;
    bool openAfterRefusal = false;
    // This key was never added to the database, and its agent contains a slash. The one message
    // must name it, and the panel stays open until Cancel.
    OpenPanel({"S/0123", 2024, 3, 0}, amount, [&](WGENERAR& f) {
        tdb.dialogs().nextFolder(out.path().toStdString());
        Button(f, "Btn_refresh4")->click();
        openAfterRefusal = Open();
        Button(f, "Btn_cancel")->click();
    });
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(Open());
    ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
    EXPECT_NE(tdb.dialogs().texts()[0].find("S/0123"), std::string::npos);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

// A row the run could not read: the message, no file, and the panel stays for another try.
TEST_F(PresentationPanelTest, AFailedReadKeepsThePanelOpenWithoutAFile) {
    data.fillStatement();
    Money amount;
    bool openAfterFailure = false;
    OpenPanel(kMarch, amount, [&](WGENERAR& f) {
        tdb.dialogs().nextFolder(out.path().toStdString());
        {
            // The scope makes PERPADRON1 unreadable only for the click. The message must name
            // group 1 of deed A 1/2024.
            UnreadableTables unreadable(tdb.db(), {"PERPADRON1"});
            Button(f, "Btn_refresh4")->click();
        }
        openAfterFailure = Open();
        Button(f, "Btn_cancel")->click();
    });
    EXPECT_TRUE(openAfterFailure);
    ASSERT_EQ(tdb.dialogs().texts().size(), 1u);
    EXPECT_NE(tdb.dialogs().texts()[0].find("las partidas del grupo 1 de la escritura A 1/2024"), std::string::npos)
        << tdb.dialogs().texts()[0];
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(PresentationPanelTest, TheEntryOpensThePanelAndTheMenuFileCancelledClosesIt) {
    presentation::FillPresentationEntries();
    // Bare agent and statement rows are inserted with SQL, with no deeds.
    tdb.exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('S-0123')");  // its statement, with nothing in it
    tdb.exec("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) VALUES ('S-0123', 2024, 3, 0)");
    StatementKey key = kMarch;
    Money amount = Money::fromUnits(3);
    // With no folder queued, the file menu command ends with "Cancelado" and closes the panel. The
    // five staged ARCHIVO rows are still there afterwards.
    Soon([](WGENERAR& f) { EXPECT_TRUE(f.GXDspMnu(QStringLiteral("Archivo"))); });  // no folder queued
    EXPECT_TRUE(shell::entries::WGENERAR(tdb.dialogs(), key, amount));
    EXPECT_FALSE(Open());
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Cancelado"});
    EXPECT_EQ(data.archivoTypes().size(), 5u) << "the staged lines stay after Cancelado";
    EXPECT_EQ(key, kMarch);
}

}  // namespace
}  // namespace tarvi::test
