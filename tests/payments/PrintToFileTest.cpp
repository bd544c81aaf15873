// "Archivo" from a print button, as a person meets it: the question for the PDF opens in the
// system's folder with a name of the document's own, so one certificate does not offer the
// name of another and overwrite it.
#include "PaymentsTestData.h"
#include "support/FormTestSupport.h"
#include "common/SystemFolder.h"
#include "payments/ui/PaymentsPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>

namespace tarvi::test {
namespace {

// Answers the next destination question with "Archivo".
void ChooseFileDestination() {
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cmbDestino"));
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findText(QStringLiteral("Archivo")));
        dialog->accept();
    });
}

TEST(PrintToFile, EachCertificateAndSlipIsOfferedInTheSystemFolderUnderItsOwnName) {
    FormHarness h;
    AddAgent(h.tdb, "A-1");
    for (long number : {151, 152}) {
        db::PercabeRecord d = Deed(number + 100);
        d.pCabNroCons = static_cast<int>(number);
        d.pCabAnoCons = 2024;
        d.pCabBoleta = 57;
        InsertPerceiving(h.tdb, d);
    }
    // The PDF question is cancelled: nothing is written, the suggestion is what is looked at.
    const auto offered = [&] { return h.dialogs().shown().back(); };
    const std::string folder = SystemFolder(h.tdb.path()) + "/";

    for (long number : {151, 152}) {
        ChooseFileDestination();
        int sequence = 0;
        EXPECT_FALSE(payments::RunRCONSTANCIA("A-1", number, 2024, sequence));
        EXPECT_EQ(offered().kind, "save");
        EXPECT_EQ(offered().caption,
                  folder + "F-0185 A-1 Constancia 000" + std::to_string(number) + "-2024.pdf");
    }
    ChooseFileDestination();
    EXPECT_FALSE(payments::RunRPAGOADELANTADO(KeyOf(Deed(251))).delivered);
    EXPECT_EQ(offered().caption, folder + "F-0186 A-1 Boleta 57 A-251-2024-0.pdf");
}

}  // namespace
}  // namespace tarvi::test
