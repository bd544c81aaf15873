// The browse-and-pick form and the yearly-values view, driven through their entries.
#include "NomenclatorTestData.h"
#include "common/ReportService.h"
#include "common/ui/ReportServiceUi.h"
#include "nomenclator/ui/WCONSULTANOMENCLADOR.h"
#include "nomenclator/ui/WVERTODOS.h"
#include "shell/AppEnv.h"
#include "shell/Boxes.h"
#include "shell/Frame.h"
#include "shell/Grid.h"
#include "support/ShellFixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tarvi;
using namespace tarvi::nomenclator;
using namespace tarvi::test;

namespace {

// Five codes are stored, one of them with a lower-case concept. In concept order the lower-case
// "cesion..." comes after every upper-case concept, so the browse lists 19, 44, 7, 9999, 30.
class NomenclatorFormsTest : public ShellTest {
protected:
    NomenclatorFormsTest() {
        InsertNomenclatorRow(tdb.db(), SampleRow(19, "COMPRAVENTA DE INMUEBLES"));
        InsertNomenclatorRow(tdb.db(), SampleRow(7, "HIPOTECA"));
        InsertNomenclatorRow(tdb.db(), SampleRow(9999, "OPERACION LIBRE"));
        NomenclatorRow lower = SampleRow(30, "cesion en minusculas");
        // This is the only four-decimal rate stored. The boxes show it rounded to three decimals,
        // as "0.013".
        lower.year(2016).alic = Money::fromRaw(125);  // 0.0125
        InsertNomenclatorRow(tdb.db(), lower);
        InsertNomenclatorRow(tdb.db(), SampleRow(44, "DONACION DE INMUEBLES"));
    }

    // Opens the browse form with the entry and runs `body` on it once it is shown; the form is
    // closed afterwards if the body left it open. Returns when the entry returns.
    void withForm(int& opcion, int& code, const std::function<void(WCONSULTANOMENCLADOR&)>& body) {
        bool ran = false;
        // The timer fires only once an event loop runs, which happens inside the modal GXObjDsp
        // call. So the body runs while the form is shown.
        QTimer::singleShot(0, [&] {
            // QPointer becomes null if the body's pick or cancel deletes the form, which the check
            // before requestClose relies on.
            QPointer<shell::FormBase> f = shell::FormBase::loaded(QString::fromLatin1(WCONSULTANOMENCLADOR::kName));
            // A failing ASSERT here only leaves the lambda. `ran` then stays false, and the check
            // after GXObjDsp reports it.
            ASSERT_NE(f, nullptr);
            body(static_cast<WCONSULTANOMENCLADOR&>(*f));
            ran = true;
            // An open form is closed here; otherwise GXObjDsp would never return and the test
            // would hang.
            if (f && !f->isUnloaded())
                f->requestClose();
        });
        // opcion and code go in by reference: opcion chooses the mode, and code carries the picked
        // code back out.
        WCONSULTANOMENCLADOR::GXObjDsp(opcion, code);
        EXPECT_TRUE(ran);
    }

    // Types a filter the way leaving the box takes it over.
    static void setFilter(QWidget& form, const char* box, const QString& text) {
        auto* edit = Find<QLineEdit>(form, box);
        edit->setText(text);
        // Setting the text alone does not apply it. The FocusOut event makes the form take the
        // box's value, as leaving the box would.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
    }

    static std::vector<int> listedCodes(QWidget& form) {
        // Codes are read from the model's OperaNro column row by row, so the vector keeps the
        // grid's order.
        auto& model = Find<shell::Grid>(form, "ctrS12gs")->model();
        std::vector<int> codes;
        for (int r = 0; r < model.rowCount(); ++r)
            codes.push_back(static_cast<int>(model.integer(r, "OperaNro")));
        return codes;
    }

    static QString boxText(QWidget& form, const char* name) { return Find<QLineEdit>(form, name)->text(); }
};

// A button showing a text (its picture missing) is wide enough for all of it.
void ExpectWholeButtonTexts(const QWidget& form) {
    // Only buttons with text are checked. Each one's width must reach the horizontal advance of
    // its text in the button's own font.
    for (const auto* b : form.findChildren<QPushButton*>())
        if (!b->text().isEmpty()) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->objectName().toStdString();
        }
}

}  // namespace

TEST_F(NomenclatorFormsTest, BrowseListsEveryCodeInConceptOrderWithThePickDisabled) {
    // With opcion 1 the pick button is disabled. The empty code filter shows as "0", and the count
    // box shows all five rows.
    int opcion = 1, code = 0;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        EXPECT_EQ(listedCodes(f), (std::vector<int>{19, 44, 7, 9999, 30}));
        EXPECT_EQ(f.foundCount(), 5);
        EXPECT_EQ(boxText(f, "edtGXVXson"), "5");
        EXPECT_EQ(boxText(f, "edtGXVOperanro"), "0");
        EXPECT_FALSE(Find<QPushButton>(f, "Btn_seleccionar")->isEnabled());
        EXPECT_EQ(f.focusedRow().nro, 19);
        auto* grid = Find<shell::Grid>(f, "ctrS12gs");
        EXPECT_EQ(grid->model().columnCount(), 42);
        // In Fatal mode the tester stops the test on the first inconsistency the model reports
        // during the F5 reload below.
        QAbstractItemModelTester tester(&grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QTest::keyClick(&f, Qt::Key_F5);  // a reload under the tester's eye
        EXPECT_EQ(listedCodes(f), (std::vector<int>{19, 44, 7, 9999, 30}));
        ExpectWholeButtonTexts(f);
    });
    // Closing without a pick leaves opcion and code as they were passed.
    EXPECT_EQ(opcion, 1);
    EXPECT_EQ(code, 0);
}

TEST_F(NomenclatorFormsTest, YearlyColumnsNameTheirOwnFieldsInBothOrders) {
    int opcion = 1, code = 0;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        const auto& columns = Find<shell::Grid>(f, "ctrS12gs")->model().columns();
        std::vector<std::string> headings;
        // Columns 11 to 16 hold 2015 and 2016 in the order rate, minimum, fixed. Columns 20 to 22
        // hold 2018 in the order rate, fixed, minimum, so both orders are covered. Field names are
        // checked as well as headings.
        for (std::size_t c = 11; c < 17; ++c)
            headings.push_back(columns[c].heading.toStdString());
        EXPECT_EQ(headings, (std::vector<std::string>{"Alic2015", "Min2015", "Fijo2015", "Alic2016", "Min2016", "Fijo2016"}));
        EXPECT_EQ(columns[20].heading, QStringLiteral("Alic2018"));
        EXPECT_EQ(columns[21].heading, QStringLiteral("Fijo2018"));
        EXPECT_EQ(columns[22].heading, QStringLiteral("Min2018"));
        EXPECT_EQ(columns[21].field, "OperaFijo2018");
        EXPECT_EQ(columns[41].heading, QStringLiteral("Inmueble"));
        // Each column shows its own field's value: code 19's minimum 2018 is 419, fixed 40.50.
        auto& model = Find<shell::Grid>(f, "ctrS12gs")->model();
        // Row 0 is code 19, the first in concept order.
        EXPECT_EQ(model.displayText(0, 21), QStringLiteral("40.50"));
        EXPECT_EQ(model.displayText(0, 22), QStringLiteral("419.00"));
    });
}

TEST_F(NomenclatorFormsTest, FiltersNarrowTheList) {
    struct Case {
        QString code, conceptText, descrip;
        std::vector<int> expected;
    } cases[] = {
        {"9999", "", "", {9999}},
        {"-5", "", "", {}},
        {"", "INMUEBLES", "", {19, 44}},
        {"", "VENTA", "", {19}},                    // a word in the middle
        {"", " VENTA", "", {}},                     // leading blanks are part of the filter
        {"", "VENTA   ", "", {19}},                 // trailing ones are not
        {"", "DO_ACION", "", {44}},                 // "_" one character
        {"", "COMPRA%INMUEBLES", "", {19}},         // "%" any run
        {"", "CESION", "", {}},                     // stored in lower case
        {"44", "INMUEBLES", "", {44}},              // both filters
        {"", "", "cion 7", {7}},                   // descriptions are stored "Descripcion N"
        {"", "", "CION 7", {}},
        {"", "[", "", {}},                          // odd texts do not stop the form
        {"", "((", "", {}},
        {"", "\\", "", {}},
        {"", "'; DROP TABLE OPERA; --", "", {}},
        {"", "%%%", "", {19, 44, 7, 9999, 30}},
    };
    int opcion = 1, code = 0;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        // Every case fills all three boxes. An empty text clears the previous case's filter, so no
        // case inherits a filter from an earlier one.
        for (const auto& c : cases) {
            setFilter(f, "edtGXVOperanro", c.code);
            setFilter(f, "edtGXVOperaconcepto", c.conceptText);
            setFilter(f, "edtGXVOperadescrip", c.descrip);
            QTest::mouseClick(Find<QPushButton>(f, "Btn_bactividad"), Qt::LeftButton);
            EXPECT_EQ(listedCodes(f), c.expected) << c.code.toStdString() << " / " << c.conceptText.toStdString();
            EXPECT_EQ(f.foundCount(), static_cast<int>(c.expected.size()));
            // "-5" finds nothing but stays in the box as typed. An empty code box shows "0".
            EXPECT_EQ(boxText(f, "edtGXVOperanro"), c.code.isEmpty() ? QStringLiteral("0") : c.code)
                << "a code is shown as typed, one the box refuses included";
        }
        // Enter rebuilds when only the leading blanks changed.
        setFilter(f, "edtGXVOperanro", QString());
        setFilter(f, "edtGXVOperaconcepto", QStringLiteral("VENTA"));
        QTest::mouseClick(Find<QPushButton>(f, "Btn_bactividad"), Qt::LeftButton);
        EXPECT_EQ(listedCodes(f), (std::vector<int>{19}));
        auto* conceptBox = Find<QLineEdit>(f, "edtGXVOperaconcepto");
        conceptBox->setText(QStringLiteral(" VENTA"));
        conceptBox->setFocus();
        // Return must rebuild even though the text differs only in that blank. " VENTA" matches
        // nothing, and the box keeps the blank.
        QTest::keyClick(conceptBox, Qt::Key_Return);
        EXPECT_EQ(listedCodes(f), std::vector<int>{});
        EXPECT_EQ(boxText(f, "edtGXVOperaconcepto"), QStringLiteral(" VENTA"));
        // An emptied list clears the detail.
        setFilter(f, "edtGXVOperanro", QStringLiteral("1234"));
        QTest::mouseClick(Find<QPushButton>(f, "Btn_bactividad"), Qt::LeftButton);
        EXPECT_EQ(f.focusedRow(), NomenclatorRow());
        EXPECT_EQ(boxText(f, "edtGXVOperaalic2016"), "0.000");
    });
    // None of the cases above, the odd texts and "-5" included, shows a message.
    EXPECT_EQ(tdb.dialogs().shown().size(), 0u);
}

// A code the box cannot hold (more than its four digits, a fraction, a text it cannot read) is
// refused where it was typed and stays there to be mended while the message is on screen and
// after it: never shown as 0 nor taken as 9999.
TEST_F(NomenclatorFormsTest, ACodeTheBoxRefusesStaysAsTyped) {
    int opcion = 1, code = 0;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        auto* box = Find<QLineEdit>(f, "edtGXVOperanro");
        // The message window takes the focus from the form while it is on screen.
        tdb.dialogs().onShow([box](const ScriptedDialogs::Shown&) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(box, &out);
        });
        // A code is not written in thousands: no word on them.
        const std::pair<const char*, const char*> cases[] = {{"12345", "Número inválido: admite hasta 4 cifras."},
                                                             {"8.5", "Número inválido: admite sólo números enteros."},
                                                             {"1-2", "Número inválido: admite sólo números enteros."}};
        for (const auto& [typed, said] : cases) {
            SCOPED_TRACE(typed);
            test::TypeOver(box, typed);
            // Messages are cleared after typing and before Tab, so only the message of this case
            // is compared.
            tdb.dialogs().clear();
            QTest::keyClick(box, Qt::Key_Tab);
            // Processing events lets the queued message and the focus change run before the
            // checks.
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{said});
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), QString::fromLatin1(typed));
            // A refused code does not filter, so the full list stays.
            EXPECT_EQ(listedCodes(f), (std::vector<int>{19, 44, 7, 9999, 30}));
        }
        // Selecting everything and typing replaces the refused text. Return then applies the
        // mended code.
        box->selectAll();
        QTest::keyClicks(box, "44");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(listedCodes(f), (std::vector<int>{44}));
    });
}

// A code typed with leading zeros is read whole: the box keeps every key typed, so "000044" is
// code 44, never cut to "00004" and taken as 4.
TEST_F(NomenclatorFormsTest, ACodeTypedWithLeadingZerosIsReadWhole) {
    // "0000000007" has ten characters but the value 7. Leading zeros are not held against the
    // four-digit limit.
    const std::pair<const char*, std::vector<int>> cases[] = {{"000044", {44}}, {"0000000007", {7}}, {"09999", {9999}}};
    int opcion = 1, code = 0;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        auto* box = Find<QLineEdit>(f, "edtGXVOperanro");
        for (const auto& [typed, listed] : cases) {
            SCOPED_TRACE(typed);
            test::TypeOver(box, typed);
            EXPECT_EQ(box->text().toStdString(), typed);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(listedCodes(f), listed);
        }
    });
    // Not one of these texts is refused with a message.
    EXPECT_EQ(tdb.dialogs().texts(), std::vector<std::string>{});
}

TEST_F(NomenclatorFormsTest, PickReturnsTheHighlightedRowNotAnUnappliedCode) {
    // With opcion 0 the pick is enabled. The 5 passed in must be replaced by the picked code.
    int opcion = 0, code = 5;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        EXPECT_TRUE(Find<QPushButton>(f, "Btn_seleccionar")->isEnabled());
        // Row 2 in concept order is code 7. The 44 typed afterwards is never applied, so the pick
        // returns 7.
        Find<shell::Grid>(f, "ctrS12gs")->setActiveRow(2);
        Find<QLineEdit>(f, "edtGXVOperanro")->setText(QStringLiteral("44"));
        QTest::mouseClick(Find<QPushButton>(f, "Btn_seleccionar"), Qt::LeftButton);
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(opcion, 0);
}

TEST_F(NomenclatorFormsTest, EnterAppliesTheFilterBeforeThePick) {
    int opcion = 0, code = 5;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        setFilter(f, "edtGXVOperanro", QStringLiteral("44"));
        // Return applies the typed 44, leaving it the only row, so the pick returns 44 rather than
        // the 19 first highlighted.
        QTest::keyClick(Find<QLineEdit>(f, "edtGXVOperanro"), Qt::Key_Return);
        EXPECT_EQ(listedCodes(f), (std::vector<int>{44}));
        QTest::mouseClick(Find<QPushButton>(f, "Btn_seleccionar"), Qt::LeftButton);
    });
    EXPECT_EQ(code, 44);
}

TEST_F(NomenclatorFormsTest, PickOnAnEmptyListGivesZeroAndCancelGivesTheCodePassed) {
    int opcion = 0, code = 5;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        setFilter(f, "edtGXVOperaconcepto", QStringLiteral("NADA ASI"));
        // No concept matches, so the pick on the empty list returns 0 in place of the 5 passed.
        QTest::mouseClick(Find<QPushButton>(f, "Btn_bactividad"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(f, "Btn_seleccionar"), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);

    code = 77;
    // Cancel leaves code as passed: 77.
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        QTest::mouseClick(Find<QPushButton>(f, "Btn_cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(code, 77);
}

TEST_F(NomenclatorFormsTest, DetailFollowsTheFocusedRowWithItsPictures) {
    int opcion = 1, code = 0;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        auto* grid = Find<shell::Grid>(f, "ctrS12gs");
        EXPECT_EQ(boxText(f, "edtGXVOperadescrip2"), "DESCRIPCION 19");
        // Row 4 is code 30, the one with the four-decimal 2016 rate.
        grid->setActiveRow(4);  // code 30, rate 2016 of four decimals
        EXPECT_EQ(f.focusedRow().nro, 30);
        EXPECT_EQ(boxText(f, "edtGXVOperanorma1"), "LEY 30");
        // Its 0.0125 shows as "0.013" in both the box and the grid. The 2023 rate box, by
        // contrast, shows four decimals, so each box has its own number of decimals.
        EXPECT_EQ(boxText(f, "edtGXVOperaalic2016"), "0.013");
        EXPECT_EQ(grid->model().displayText(4, grid->model().columnOf("OperaAlic2016")), "0.013");
        EXPECT_EQ(boxText(f, "edtGXVOperaalic2023"), "0.0900");
        EXPECT_EQ(boxText(f, "edtGXVOperamin2024"), "1030.00");
        EXPECT_EQ(boxText(f, "edtGXVOperafijo2018"), "40.50");
        EXPECT_EQ(boxText(f, "edtGXVOperabaseimp"), "100.00");
        EXPECT_EQ(boxText(f, "edtGXVOperainmue"), "0");
    });
}

TEST_F(NomenclatorFormsTest, ImportRebuildsTheListWithTheFiltersStillApplied) {
    int opcion = 1, code = 0;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        setFilter(f, "edtGXVOperaconcepto", QStringLiteral("HIPOTECA"));
        QTest::mouseClick(Find<QPushButton>(f, "Btn_bactividad"), Qt::LeftButton);
        EXPECT_EQ(listedCodes(f), (std::vector<int>{7}));
        // The next file dialog returns this fixture file. The HIPOTECA filter stays applied after
        // the import, so only code 2 matches in the rebuilt list.
        tdb.dialogs().nextFile(NomenclatorFixture("nomenclador_1_2_3.txt"));
        QTest::mouseClick(Find<QPushButton>(f, "Btn_actual"), Qt::LeftButton);
        EXPECT_EQ(listedCodes(f), (std::vector<int>{2}));
        EXPECT_EQ(boxText(f, "edtGXVXson"), "1");
    });
    EXPECT_EQ(tdb.dialogs().texts(), (std::vector<std::string>{"Actualizado!"}));
}

TEST_F(NomenclatorFormsTest, PrintRunsTheReportThroughTheInstalledService) {
    ScriptedReports reports;
    // The scripted service stays installed until the end of the test, and the screen destination
    // is queued before printing.
    ScopedReportService installed(reports);
    reports.nextDestination(ReportDestination::Screen);
    int opcion = 1, code = 0;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        QTest::mouseClick(Find<QPushButton>(f, "Btn_imprimir"), Qt::LeftButton);
    });
    ASSERT_EQ(reports.finished().size(), 1u);
    EXPECT_EQ(reports.finished()[0].document.pages.size(), 2u);  // five codes: three, then two
}

TEST_F(NomenclatorFormsTest, ViewShowsTheFocusedCodeAndTheListStaysOnIt) {
    int opcion = 1, code = 0;
    QString shownCode, shownConcept;
    withForm(opcion, code, [&](WCONSULTANOMENCLADOR& f) {
        Find<shell::Grid>(f, "ctrS12gs")->setActiveRow(4);
        // This timer is set inside the form's modal loop and fires once the view's own loop runs,
        // that is, after the click below opens the view.
        QTimer::singleShot(0, [&] {
            auto* view = static_cast<WVERTODOS*>(shell::FormBase::loaded(QString::fromLatin1(WVERTODOS::kName)));
            ASSERT_NE(view, nullptr);
            shownCode = view->box("edtGXA82")->text();
            shownConcept = view->box("edtGXA83")->text();
            // The browse form waits and refuses to close meanwhile.
            EXPECT_FALSE(f.requestClose());
            view->requestClose();
        });
        // The click returns only after the view has closed, so the checks that follow see the form
        // after the view.
        QTest::mouseClick(Find<QPushButton>(f, "gxBtn101"), Qt::LeftButton);
        EXPECT_EQ(f.focusedRow().nro, 30);
        // The focused row comes back in upper case.
        EXPECT_EQ(f.focusedRow().concepto, "CESION EN MINUSCULAS");
    });
    EXPECT_EQ(shownCode, QStringLiteral("30"));
    EXPECT_EQ(shownConcept, QStringLiteral("CESION EN MINUSCULAS"));
}

namespace {

// Opens the view of one code and reads every box it shows.
std::map<std::string, QString> ViewBoxes(int code) {
    std::map<std::string, QString> texts;
    // This follows the same pattern as withForm: the timer reads the view once GXObjDsp has shown
    // it, then closes it so GXObjDsp returns.
    QTimer::singleShot(0, [&] {
        auto* view = static_cast<WVERTODOS*>(shell::FormBase::loaded(QString::fromLatin1(WVERTODOS::kName)));
        ASSERT_NE(view, nullptr);
        // Every TextBox is keyed by its object name, so the tests can address any box and count
        // them all.
        for (auto* box : view->findChildren<shell::TextBox*>())
            texts[box->objectName().toStdString()] = box->text();
        ExpectWholeButtonTexts(*view);
        view->requestClose();
    });
    WVERTODOS::GXObjDsp(code);
    return texts;
}

}  // namespace

TEST_F(NomenclatorFormsTest, ViewShowsTenRowsOfValuesAndNot2024) {
    NomenclatorRow row = SampleRow(55, "permuta");
    // The same stored 0.1234 appears as "0.123" in one box and "0.1234" in another, each box
    // rounding to its own number of decimals.
    row.year(2015).alic = Money::fromRaw(1234);  // 0.1234 shows three decimals
    row.year(2023).alic = Money::fromRaw(1234);
    InsertNomenclatorRow(tdb.db(), row);
    const auto texts = ViewBoxes(55);
    struct Case {
        const char* box;
        const char* text;
    } cases[] = {
        {"edtGXA82", "55"},        {"edtGXA83", "PERMUTA"},    {"edtGXA84", "DESCRIPCION 55"},
        {"edtGXA90", "0.0125"},    {"edtGXA92", "7.00"},       {"edtGXA91", "50.00"},
        {"edtGXA192", "0.123"},    {"edtGXA194", "10.50"},     {"edtGXA193", "155.00"},
        {"edtGXA223", "0.050"},    {"edtGXA225", "50.50"},     {"edtGXA224", "555.00"},
        {"edtGXA236", "0.1234"},   {"edtGXA238", "90.50"},     {"edtGXA237", "955.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts.at(c.box), QString::fromUtf8(c.text)) << c.box;
    // The view has 33 boxes in all. The loop below checks that no box shows the 2024 values.
    EXPECT_EQ(texts.size(), 33u);
    for (const auto& [name, text] : texts) {
        EXPECT_NE(text, QStringLiteral("1055.00")) << name;  // minimum 2024
        EXPECT_NE(text, QStringLiteral("100.50")) << name;   // fixed amount 2024
    }
}

TEST_F(NomenclatorFormsTest, ViewOfAnAbsentCodeShowsZeros) {
    // Code 0 is not stored. Each box shows zero with its own number of decimals, and the concept
    // box is empty.
    const auto texts = ViewBoxes(0);
    EXPECT_EQ(texts.at("edtGXA82"), QStringLiteral("0"));
    EXPECT_EQ(texts.at("edtGXA83"), QString());
    EXPECT_EQ(texts.at("edtGXA90"), QStringLiteral("0.0000"));
    EXPECT_EQ(texts.at("edtGXA192"), QStringLiteral("0.000"));
    EXPECT_EQ(texts.at("edtGXA224"), QStringLiteral("0.00"));
}
