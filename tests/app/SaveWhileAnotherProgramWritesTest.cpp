// A save made while another program on the same data folder holds the file for writing (its
// import, a large write): the program waits, says so after a moment, and saves once the other is
// done; a wait that runs out is refused in Spanish, with what to do.
#include "support/OtherProgram.h"
#include "support/OtherWorkstation.h"
#include "support/ShellFixture.h"

#include "db/Recordset.h"
#include "registries/ui/TLOCALIDAD.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <memory>
#include <thread>

namespace tarvi::test {
namespace {

using namespace std::chrono_literals;

class SaveWhileAnotherProgramWrites : public ShellTest {
protected:
    // A new locality typed into "Localidad" and confirmed, as the person does it (the form is
    // closed when the confirm did not close it).
    void SaveNewLocality(int code, const char* name) {
        Soon<registries::TLOCALIDAD>([name](registries::TLOCALIDAD& t) {
            auto* province = Find<QComboBox>(t, "cmbGXA36");
            province->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            province->setCurrentIndex(0);
            auto* nameBox = Find<QLineEdit>(t, "edtGXA37");
            nameBox->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            nameBox->setText(QString::fromUtf8(name));
            Find<QPushButton>(t, "Btn_confirm")->click();
            if (!t.isUnloaded())
                t.closeForFrame();  // refused: the test reads what was said
        });
        std::string mode = "INS";
        registries::TLOCALIDAD::GXObjDsp(mode, code);
    }
    std::string StoredName(int code) {
        db::Recordset rs(tdb.db(), "LOCALIDAD", "ILOCALIDAD");
        return rs.seek("=", {db::Value{static_cast<std::int64_t>(code)}}) ? rs.text("LocDes") : "<none>";
    }
};

TEST_F(SaveWhileAnotherProgramWrites, TheSaveWaitsSayingSoAndSavesOnceTheOtherIsDone) {
    OtherProgram other(tdb.folder(), "BEGIN IMMEDIATE");
    ASSERT_EQ(other.firstLine(), "abierto");
    auto noticeShown = std::make_shared<bool>(false);
    // The other program ends its write a second and a half into the save.
    std::thread clock([&other, noticeShown] {
        std::this_thread::sleep_for(900ms);
        OtherWorkstation::InProgram([noticeShown] { *noticeShown = WaitNoticeShown(); })();
        std::this_thread::sleep_for(600ms);
        OtherWorkstation::InProgram([&other] { other.letGo(); })();
    });
    const auto t0 = std::chrono::steady_clock::now();
    SaveNewLocality(8, "ESPERADA");
    const auto waited = std::chrono::steady_clock::now() - t0;
    clock.join();
    EXPECT_TRUE(other.quit());
    EXPECT_GE(waited, 1400ms);
    EXPECT_TRUE(*noticeShown);
    EXPECT_FALSE(WaitNoticeShown());
    EXPECT_TRUE(tdb.dialogs().texts().empty());
    EXPECT_EQ(StoredName(8), "ESPERADA");
}

TEST_F(SaveWhileAnotherProgramWrites, ASaveThatStillCannotGoThroughIsRefusedInSpanish) {
    OtherProgram other(tdb.folder(), "BEGIN IMMEDIATE");
    ASSERT_EQ(other.firstLine(), "abierto");
    tdb.db().setBusyTimeout(700);
    testing::internal::CaptureStderr();
    SaveNewLocality(8, "RECHAZADA");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{"Error No. 3260 Otra estación de trabajo tiene reservado "
                                                               "el archivo de datos: no se modificó nada. Intente "
                                                               "nuevamente."});
    EXPECT_NE(log.find("database is locked"), std::string::npos) << "the engine's words go to the log: " << log;
    EXPECT_FALSE(WaitNoticeShown());
    EXPECT_TRUE(other.quit());
    EXPECT_EQ(StoredName(8), "<none>");
}

}  // namespace
}  // namespace tarvi::test
