// A date box holding a text that is no date, in every form where the person types a date: a save
// (or confirm, or an annulment) clicked as a hand clicks it, press, events and release, says
// "Fecha inválida" once, keeps the typed text and the focus, and stores nothing; a way out
// answered "No" keeps the text.
#include "app/AgentWithAStatement.h"

#include "calendar/ui/TVENAGENTE.h"
#include "calendar/ui/WGX00J0.h"
#include "deed_entry/ui/DeedEditor.h"
#include "operations/ui/WCARGAPADRONMODIF.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WNUEVAOPERAEXTRA.h"
#include "payments/ui/WCARGAPAGO.h"
#include "registries/ui/WDATOS.h"
#include "shell/Boxes.h"
#include "shell/Entries.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvi::test {
namespace {

const StatementKey kStatement = kMarch2024;
// A deed of the statement, stored on 6 March 2024, with the slip 57.
const DeedKey kDeed{"A-1", "A", 60, 2024, 0, 0};
const Date kDeedDate(2024, 3, 6);
const Date kDueDate(2024, 4, 15);

class RefusedDate : public AgentWithAStatement {
protected:
    RefusedDate() {
        db::PercabeRecord deed = Deed(kStatement, "A", 60);
        deed.pCabFecha = kDeedDate;
        deed.pCabBoleta = 57;
        AddRecord(tdb.db(), db::PercabeMap(), deed);
        AddDueDate(tdb, 2024, 3, 1, kDueDate);
    }

    db::PercabeRecord storedDeed() {
        const auto d = Get(tdb.db(), db::PercabeMap(), Deed(kDeed, kStatement));
        EXPECT_TRUE(d.has_value());
        return d.value_or(db::PercabeRecord{});
    }
    std::string storedDueDate() {
        db::Recordset rs(tdb.db(), "VENAGENTE", "IVENAGENTE");
        EXPECT_TRUE(rs.isOpen());
        return rs.seek("=", {db::Value{std::int64_t{2024}}, db::Value{std::int64_t{3}}, db::Value{std::int64_t{1}}})
                   ? rs.text("VenFecha")
                   : std::string("(none)");
    }

    // The question a row answers Yes, should it come.
    const char* yesTo_ = nullptr;

    // The person enters `box`, types `text` over it key by key, and presses `button` as a hand does.
    void typeAndHold(QLineEdit* box, const char* text, QWidget* button) {
        TypeOver(box, text);
        tdb.dialogs().clear();
        holdClick(button);
        LetEventsEnd();
    }
};

struct FormCase {
    const char* form;
    const char* box;
    const char* button;  // the save, the confirm of a prompt, or the annulment
    const char* typed;
    std::function<void(shell::FormBase&)> before;  // what the person fills first
    // The question the button would ask before it writes, answered Yes should it come.
    const char* yesTo = nullptr;
};

constexpr const char* kAnnulQuestion = "Esta por ANULAR la Escritura!. Confirma?";

// A held save (or confirm, or annulment) in each form that takes a typed date.
TEST_F(RefusedDate, AHeldSaveWithATextThatIsNoDateSaysSoOnceKeepsTheTextAndStoresNothing) {
    const auto nothing = [](shell::FormBase&) {};
    // A valid date typed and left first: the date held before is what a write would take.
    const auto validDateLeft = [this](shell::FormBase& f) {
        TypeOver(Find<QLineEdit>(f, "edtGXVPcabfecha"), "06/03/2024");
        pressKey(Qt::Key_Tab);
    };
    const auto otherNotary = [](shell::FormBase& f) {
        TypeKeys(&f, "edtGXVPdetobs", "PEREZ");
        TypeKeys(&f, "edtGXVPdetexcuil", "20123456786");
        // A real-estate code opens its parcel list: left at once, without parcels.
        QTimer::singleShot(0, [] {
            shell::FormBase* parcels = shell::FormBase::loaded(QStringLiteral("WPARTIDAINMOBILIARIA"));
            ASSERT_NE(parcels, nullptr);
            auto* answers = dynamic_cast<ScriptedDialogs*>(&shell::AppEnv::current().dialogs());
            ASSERT_NE(answers, nullptr);
            answers->nextAnswer(true);  // "Cancela esta Carga de Datos?"
            parcels->requestClose();
        });
        TypeKeys(&f, "edtGXVOperanro", "2");
        EXPECT_EQ(shell::FormBase::loaded(QStringLiteral("WPARTIDAINMOBILIARIA")), nullptr);
    };
    const FormCase cases[] = {
        {registries::WDATOS::kName, "edtGXVMaefecini", "Grabo", "32/13/2026",
         [](shell::FormBase& f) {
             Find<QLineEdit>(f, "edtGXVMaeagente")->setText(QStringLiteral("B-2"));
             Find<QLineEdit>(f, "edtGXVMaenombre")->setText(QStringLiteral("BETA"));
         }},
        {deed_entry::WNUEVAPERCEPCION::kName, "edtGXVPcabfecha", "Grabo", "32/12/2026", nothing},
        {deed_entry::WNUEVAPERCEPCION::kName, "edtGXVPcabfecha", "gxBtn85", "32/12/2026", validDateLeft,
         kAnnulQuestion},
        {deed_entry::WNUEVAPERCEPCION::kName, "edtGXVPcabfecha", "gxBtn85", "32/12/2026", nothing, kAnnulQuestion},
        {deed_entry::WNUEVAPERCEPCIONEXTRA::kName, "edtGXVPcabfecha", "Grabo", "32/12/2026", nothing},
        {deed_entry::WNUEVAPERCEPCIONEXTRA::kName, "edtGXVPcabfecha", "gxBtn82", "32/12/2026", validDateLeft,
         kAnnulQuestion},
        {deed_entry::WMODFICAPERCEPCION::kName, "edtGXVPcabfecha", "Grabo", "32/13/2026", nothing},
        {operations::WNUEVAOPERA::kName, "edtGXVPdetfecinst", "Grabo", "32/13/2026",
         [](shell::FormBase& f) { TypeKeys(&f, "edtGXVOperanro", "1"); }},
        {operations::WNUEVAOPERAEXTRA::kName, "edtGXVPdetfecinst", "Grabo", "32/13/2026", otherNotary},
        {operations::WCARGAPADRONMODIF::kName, "edtGXVPpadfecreg", "gxBtn28", "32/13/2026", nothing},
        {payments::WCARGAPAGO::kName, "edtGXVPcabbolfpago", "Grabo", "32/13/2026", nothing},
        {calendar::TVENAGENTE::kName, "edtGXA165", "Grabo", "32/13/2026", nothing},
        {calendar::WGX00J0::kName, "edtGXVC165", "BtnConfirmar", "32/13/2026", nothing},
    };
    tdb.dialogs().onShow([this](const ScriptedDialogs::Shown& shown) {
        if (yesTo_ && shown.kind == "ask" && shown.text == yesTo_)
            tdb.dialogs().nextAnswer(true);
    });
    const long long lines = Count(tdb.db(), "PERDETA");
    const long long parcels = Count(tdb.db(), "PERPADRON1");
    for (const FormCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.button);
        yesTo_ = c.yesTo;
        const long long agents = Count(tdb.db(), "MAESTRO");
        const long long deeds = Count(tdb.db(), "PERCABE");
        bool ran = false;
        Soon([&] {
            // A row whose press goes through closes its form: the row stops there, the next runs.
            QPointer<shell::FormBase> f = shell::FormBase::loaded(QString::fromLatin1(c.form));
            ASSERT_NE(f, nullptr);
            ran = true;
            c.before(*f);
            auto* box = Find<QLineEdit>(*f, c.box);
            typeAndHold(box, c.typed, Find<QWidget>(*f, c.button));
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Fecha inválida"});
            if (!f || f->isUnloaded()) {
                ADD_FAILURE() << "the press went through and closed the form";
                return;
            }
            EXPECT_EQ(QApplication::focusWidget(), box) << "the focus stays for the correction";
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << "the text stays as typed";
            // Nothing more is said once the events are over, and a second press says it again.
            tdb.dialogs().clear();
            holdClick(Find<QWidget>(*f, c.button));
            LetEventsEnd();
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Fecha inválida"});
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            // The menu's refresh and confirm read the boxes too: each says the same first.
            for (const char* command : {"Gx_refresh", "Gx_confirm"}) {
                tdb.dialogs().clear();
                frame.routeCommand(QString::fromLatin1(command));
                LetEventsEnd();
                EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Fecha inválida"}) << command;
                if (!f || f->isUnloaded()) {
                    ADD_FAILURE() << command << " closed the form";
                    return;
                }
                EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << command;
            }
            if (!f->isUnloaded())
                f->closeForFrame();
        });
        const std::string form = c.form;
        if (form == registries::WDATOS::kName) {
            std::string agent;
            int mode = 1;
            registries::WDATOS::GXObjDsp(agent, mode);
        } else if (form == deed_entry::WNUEVAPERCEPCION::kName) {
            StatementKey s = kStatement;
            deed_entry::WNUEVAPERCEPCION::GXObjDsp(s);
        } else if (form == deed_entry::WNUEVAPERCEPCIONEXTRA::kName) {
            StatementKey s = kStatement;
            deed_entry::WNUEVAPERCEPCIONEXTRA::GXObjDsp(s);
        } else if (form == deed_entry::WMODFICAPERCEPCION::kName) {
            DeedKey d = kDeed;
            StatementKey s = kStatement;
            deed_entry::WMODFICAPERCEPCION::GXObjDsp(d, s);
        } else if (form == operations::WNUEVAOPERA::kName) {
            std::string agent = kDeed.agent, protocol = kDeed.protocol, realEstate;
            int year = kDeed.year, bis = kDeed.bis, sequence = kDeed.sequence;
            long number = kDeed.number;
            Date date = kDeedDate;
            operations::WNUEVAOPERA::GXObjDsp(agent, year, bis, number, protocol, sequence, date, realEstate);
        } else if (form == operations::WNUEVAOPERAEXTRA::kName) {
            std::string agent = kDeed.agent, protocol = "E", realEstate;
            int year = kDeed.year, bis = kDeed.bis, sequence = kDeed.sequence;
            long number = kDeed.number;
            Date date = kDeedDate;
            operations::WNUEVAOPERAEXTRA::GXObjDsp(agent, year, bis, number, protocol, sequence, date, realEstate);
        } else if (form == operations::WCARGAPADRONMODIF::kName) {
            std::string agent = kDeed.agent, protocol = kDeed.protocol, mode = "INS";
            int year = kDeed.year, bis = kDeed.bis, sequence = kDeed.sequence, group = 0, line = 0, code = 5;
            long number = kDeed.number;
            Money base = Money::fromUnits(100);
            operations::WCARGAPADRONMODIF::GXObjDsp(agent, year, bis, number, protocol, sequence, group, line, mode,
                                                    base, code);
        } else if (form == payments::WCARGAPAGO::kName) {
            std::string agent = kDeed.agent, protocol = kDeed.protocol;
            int year = kDeed.year, bis = kDeed.bis, sequence = kDeed.sequence;
            long number = kDeed.number, slip = 57;
            payments::WCARGAPAGO::GXObjDsp(agent, year, bis, number, protocol, sequence, slip);
        } else if (form == calendar::TVENAGENTE::kName) {
            int year = 2024, month = 3, group = 1;
            calendar::TVENAGENTE::GXObjDsp(year, month, group);
        } else {
            int year = 2024, month = 3, group = 1;
            calendar::WGX00J0::GXObjDsp(year, month, group);
        }
        EXPECT_TRUE(ran);
        EXPECT_EQ(Count(tdb.db(), "MAESTRO"), agents);
        EXPECT_EQ(Count(tdb.db(), "PERCABE"), deeds);
        EXPECT_EQ(Count(tdb.db(), "PERDETA"), lines);
        EXPECT_EQ(Count(tdb.db(), "PERPADRON1"), parcels);
        const db::PercabeRecord deed = storedDeed();
        EXPECT_EQ(deed.pCabFecha, kDeedDate);
        EXPECT_EQ(deed.pCabBolFPago, EmptyDate);
        EXPECT_EQ(storedDueDate(), kDueDate.toIso());
    }
}

// "Cancelar" of a new deed asks before it throws the deed away; answered "No", the date being
// typed is still there with the focus back in it. The form showing its values again afterwards
// leaves that text in place of the date the box held before, and a press on another control is
// refused with it.
TEST_F(RefusedDate, CancelAnsweredNoKeepsTheTextThatIsNoDate) {
    bool ran = false;
    Soon<deed_entry::WNUEVAPERCEPCION>([&](deed_entry::WNUEVAPERCEPCION& f) {
        const QPointer<deed_entry::WNUEVAPERCEPCION> editor(&f);
        auto* date = Find<shell::DateBox>(f, "edtGXVPcabfecha");
        ASSERT_NE(date, nullptr);
        TypeOver(date, "06/03/2024");
        pressKey(Qt::Key_Tab);
        ASSERT_EQ(f.deedDate(), kDeedDate);
        tdb.dialogs().nextAnswer(false);
        typeAndHold(date, "32/12/2026", Find<QWidget>(f, "Btn_cancel"));
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Esta seguro de Salir sin Grabar?"})
            << "told to stay, the form has the person back where they were, without a word";
        ASSERT_TRUE(StillOpen(editor));
        EXPECT_EQ(date->text(), QStringLiteral("32/12/2026"));
        EXPECT_EQ(QApplication::focusWidget(), date);
        // The form shows its values again, as it does at the end of its events: the date held
        // before is not shown over the text being mended.
        f.display();
        EXPECT_EQ(f.deedDate(), kDeedDate);
        EXPECT_EQ(date->text(), QStringLiteral("32/12/2026")) << "the date held before is not shown over it";
        // A press on the payers' list is the person leaving the box: the list stays shut and the
        // box says its refusal once the press is over.
        tdb.dialogs().clear();
        auto* payers = Find<QComboBox>(f, "dynGXVPcabpadnro");
        ASSERT_NE(payers, nullptr);
        holdClick(payers);
        LetEventsEnd();
        EXPECT_FALSE(payers->view()->isVisible());
        EXPECT_EQ(date->text(), QStringLiteral("32/12/2026"));
        EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Fecha inválida"});
        EXPECT_EQ(QApplication::focusWidget(), date);
        ran = true;
        f.closeForFrame();
    });
    StatementKey s = kStatement;
    deed_entry::WNUEVAPERCEPCION::GXObjDsp(s);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tarvi::test
