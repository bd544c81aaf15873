// The certificate and the slip with another workstation at work: a commit its pending read
// keeps waiting is "in use", a presented statement's deed gets neither, and the messages of a
// draw inside the caller's transaction wait for its end.
#include "PaymentsTestData.h"
#include "db/BusyRefusal.h"
#include "db/Recordset.h"
#include "payments/Certificates.h"
#include "payments/Slips.h"
#include "statements/AnotherWorkstation.h"

#include <functional>

namespace tarvi::test {
namespace {

using db::RecordOutcome;

// The other workstation has begun reading (a list being filled): this one may take the write
// lock, but its commit waits for that read, past this connection's bound.
TEST(NumberingInUse, ACommitKeptWaitingByAnotherReadIsInUseAndWritesNothing) {
    TestDatabase t;
    AddAgent(t, "A-1");
    InsertPerceiving(t, Deed(1));
    AnotherWorkstation other(t);
    db::Recordset reading(*other.db, "PERCABE", "IPERCABE");
    ASSERT_TRUE(reading.moveFirst());
    t.db().setBusyTimeout(100);

    const payments::CertificateDraw certificate = payments::PGENERACONSTANCIA(t.ctx(), KeyOf(Deed(1)));
    const payments::SlipDraw slip = payments::PGENERABOLETA(t.ctx(), KeyOf(Deed(1)));
    reading.releaseReadLock();

    EXPECT_EQ(certificate.result, payments::CertificateDraw::Result::Failed);
    EXPECT_EQ(slip.outcome, RecordOutcome::Locked);
    EXPECT_EQ(t.dialogs().texts(),
              (std::vector<std::string>{db::DataFileBusyMessage(), db::DataFileBusyMessage()}));
    for (const ScriptedDialogs::Shown& box : t.dialogs().shown())
        EXPECT_EQ(box.icon, db::kDataFileBusyIcon) << "the one refusal's icon";
    EXPECT_EQ(CountRows(t.db(), "CONSTANCIA"), 0);
    EXPECT_EQ(StoredDeed(t.db(), KeyOf(Deed(1))).pCabNroCons, 0);
    EXPECT_EQ(StoredDeed(t.db(), KeyOf(Deed(1))).pCabBoleta, 0);
}

TEST(NumberingPresented, APresentedStatementsDeedGetsNoCertificateSlipOrPayment) {
    TestDatabase t;
    AddAgent(t, "A-1");
    InsertPerceiving(t, Deed(1));  // and its statement
    AnotherWorkstation other(t);
    other.present({"A-1", 2024, 3, 0});

    EXPECT_EQ(payments::PGENERACONSTANCIA(t.ctx(), KeyOf(Deed(1))).result, payments::CertificateDraw::Result::Failed);
    EXPECT_EQ(payments::PGENERABOLETA(t.ctx(), KeyOf(Deed(1))).outcome, RecordOutcome::Presented);
    EXPECT_EQ(payments::PGRABAPAGOBOLETA(t.ctx(), KeyOf(Deed(1)), 2024, Date(2024, 3, 20), 4711, payments::SlipState{}),
              RecordOutcome::Presented);
    EXPECT_EQ(t.dialogs().texts(), (std::vector<std::string>(2, db::kMsgStatementPresented)));
    const db::PercabeRecord stored = StoredDeed(t.db(), KeyOf(Deed(1)));
    EXPECT_EQ(std::make_tuple(stored.pCabNroCons, stored.pCabBoleta, stored.pCabBolFPago),
              std::make_tuple(0, 0, EmptyDate));
    EXPECT_EQ(CountRows(t.db(), "CONSTANCIA"), 0);
}

// The deed editor saves the header and draws the certificate in one transaction: the draw's
// message comes once that transaction has ended, so the file is never held while it shows.
TEST(NumberingInsideASave, ItsMessageWaitsForTheEndOfTheCallersTransaction) {
    TestDatabase t;
    AddAgent(t, "A-1");
    db::PercabeRecord held = Deed(1);
    held.pCabAnoCons = 2024;
    held.pCabNroCons = 77;
    InsertPerceiving(t, held);
    for (const bool commit : {true, false}) {
        t.dialogs().clear();
        db::Transaction save(t.db());
        ASSERT_TRUE(save.ok());
        EXPECT_EQ(payments::PGENERACONSTANCIA(t.ctx(), KeyOf(held)).result,
                  payments::CertificateDraw::Result::AlreadyHeld);
        EXPECT_TRUE(t.dialogs().texts().empty()) << "nothing shown while the file is held";
        if (commit) {
            EXPECT_TRUE(save.commit());
        } else {
            save.rollback();
        }
        EXPECT_EQ(t.dialogs().texts(), (std::vector<std::string>{"Ya tiene Nro Constancia Generada!. Nro    77/2024"}));
    }
}

}  // namespace
}  // namespace tarvi::test
