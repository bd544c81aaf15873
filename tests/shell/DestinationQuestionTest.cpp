// The report destination question as the program asks it, with the program's wheel rule: the
// pointer resting on its list while the wheel turns changes nothing, so Enter still answers
// "Pantalla"; once the person is in the list (a click or Tab), the wheel chooses there.
#include "support/ShellFixture.h"

#include "common/ReportTypes.h"
#include "common/ui/ReportServiceUi.h"

#include <QComboBox>
#include <QPushButton>
#include <QWheelEvent>

#include <string>

namespace tarvi::test {
namespace {

class DestinationQuestion : public ShellTest {};

// A turn of the wheel away from the person, with the pointer resting on `w`.
void TurnWheel(QWidget* w) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    QApplication::processEvents();
}

TEST_F(DestinationQuestion, AWheelTurnOverItsListChoosesOnlyOnceThePersonIsInIt) {
    const struct {
        const char* what;
        bool tabIntoList;
        ReportDestination answered;
    } cases[] = {
        {"the pointer resting on the list", false, ReportDestination::Screen},
        {"the person in the list by Tab", true, ReportDestination::Printer},
    };
    WidgetReportService service(&frame, tdb.dialogs(), {}, '.', {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        QString focusAtOpening;
        Soon([&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            QApplication::setActiveWindow(dialog);  // as the window system makes a new window active
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            ran = true;
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cmbDestino"));
            ASSERT_NE(list, nullptr);
            auto* button = qobject_cast<QPushButton*>(dialog->focusWidget());
            focusAtOpening = button ? button->text() : QStringLiteral("no button");
            if (c.tabIntoList)
                list->setFocus(Qt::TabFocusReason);
            TurnWheel(list);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        });
        ReportDestination chosen = ReportDestination::File;
        EXPECT_TRUE(service.chooseDestination("Constancia", chosen));
        ASSERT_TRUE(ran);
        EXPECT_EQ(focusAtOpening.toStdString(), "Aceptar") << "the question opens on its default button";
        EXPECT_EQ(chosen, c.answered);
    }
}

}  // namespace
}  // namespace tarvi::test
