// What is typed into the agent editor is what line 2 of the submission file carries: the two
// letters of the gross-income registration, typed key by key.
#include "support/ShellFixture.h"

#include "db/Recordset.h"
#include "presentation/SubmissionStaging.h"
#include "registries/ui/WDATOS.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace tarvi::test {
namespace {

// Splits on '|' and keeps empty fields: "a||b" gives three fields, a text with no bar gives one,
// and a trailing bar gives a last empty field.
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t bar; (bar = text.find('|', at)) != std::string::npos; at = bar + 1)
        out.push_back(text.substr(at, bar - at));
    out.push_back(text.substr(at));
    return out;
}

class AgentInTheSubmissionFile : public ShellTest {};

TEST_F(AgentInTheSubmissionFile, TheTwoInscriptionLettersTypedReachLineTwo) {
    tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (5, 1, 'CIUDAD', '4600')");
    // The typing is queued before GXObjDsp below opens the form, since that call only returns once
    // the form has closed.
    Soon<registries::WDATOS>([](registries::WDATOS& f) {
        const auto type = [&](const char* name, const char* keys) {
            auto* box = Find<QLineEdit>(f, name);
            // Focus is given as by Tab and events are processed, so the box's focus handling runs
            // before the keys arrive.
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(box, QString::fromLatin1(keys));
            QTest::keyClick(box, Qt::Key_Return);  // on to the next box
            QApplication::processEvents();
        };
        type("edtGXVMaeagente", "S-100");
        type("edtGXVMaenombre", "perez juan");
        type("edtGXVMaecuit", "20123456786");
        type("edtGXVMaetit_ads", "t");
        type("edtGXVMaenroreg", "12");
        type("edtGXVMaelet", "ab");
        // "ab" typed in lower case reads "AB", so the editor upper-cases while typing.
        EXPECT_EQ(Find<QLineEdit>(f, "edtGXVMaelet")->text(), "AB");
        type("edtGXVMaerec", "3");
        type("edtGXVMaereg", "123456");
        type("edtGXVMaefecini", "02/05/2013");
        type("edtGXVMaecalle", "san martin");
        type("edtGXVLocpos", "4600");
        type("edtGXVMaetel", "4221100");
        type("edtGXVMaeescnro", "88");
        type("edtGXVMaeescano", "2013");
        type("edtGXVMaeescbnro", "9");
        type("edtGXVMaeescbano", "2014");
        // Saving closes the form and lets GXObjDsp return; the last dialog text must be "Grabado".
        Find<QPushButton>(f, "Grabo")->click();
    });
    std::string agent;
    int mode = 1;
    registries::WDATOS::GXObjDsp(agent, mode);
    ASSERT_FALSE(tdb.dialogs().texts().empty());
    EXPECT_EQ(tdb.dialogs().texts().back(), "Grabado");

    db::Recordset maestro(tdb.db(), "MAESTRO", "IMAESTRO");
    // The record is stored under the code as typed, with the letters upper-cased.
    ASSERT_TRUE(maestro.seek("=", {db::Value{std::string("S-100")}}));
    EXPECT_EQ(maestro.text("MaeLet"), "AB");

    // Staging needs a statement row for the agent and period.
    tdb.exec("INSERT INTO DECLARA (MaeAgente, DecAno, DecMes, DecSec) VALUES ('S-100', 2024, 3, 0)");
    const presentation::StagedFile file = presentation::StageSubmissionLines(tdb.ctx(), {"S-100", 2024, 3, 0}, Money());
    ASSERT_EQ(file.status, presentation::StagedFile::Status::Staged) << file.message;
    ASSERT_GE(file.lines.size(), 2u);
    ASSERT_EQ(file.lines[1].archivoLin, 2);
    const std::vector<std::string> line2 = Fields(file.lines[1].archivoChar);
    ASSERT_EQ(line2.size(), 9u) << file.lines[1].archivoChar;
    // The name typed in lower case is carried upper-cased in field 1, and the letters in field 7.
    EXPECT_EQ(line2[0], "PEREZ JUAN");
    EXPECT_EQ(line2[6], "AB") << "field 7, the inscription letters";
}

}  // namespace
}  // namespace tarvi::test
