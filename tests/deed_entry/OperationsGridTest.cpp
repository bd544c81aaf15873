// The operations grid of the deed editors, in a small host: one deed's lines, their totals,
// colours and order.
#include "statements/SecondHalfRows.h"

#include "deed_entry/ui/OperationsGrid.h"
#include "shell/Boxes.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvi::deed_entry {
namespace {

using test::Cents;

// The statement the deed header is filed under; its month 3 comes back on each row as DecMes.
const StatementKey kStatement{"A-1", 2024, 3, 0};
const DeedKey kDeed{"A-1", "A", 12, 2024, 0, 0};

// Stacks the grid over its two total boxes and the label. The label's visibility follows
// SujetoRequired after each load.
struct Host : QWidget {
    Host() {
        auto* l = new QVBoxLayout(this);
        grid = new OperationsGrid(QStringLiteral("ctrS14gs"), this);
        xcant = new shell::NumberBox(QStringLiteral("edtGXVXcant"), 6, 0, "#####0", this);
        xtotal = new shell::NumberBox(QStringLiteral("edtGXVXtotal"), 10, 2, "######0.00;-#####0.00", this);
        titu1 = new QLabel(QStringLiteral("Debe ingresar Contribuyente"), this);
        for (QWidget* w : {static_cast<QWidget*>(grid), static_cast<QWidget*>(xcant), static_cast<QWidget*>(xtotal),
                           static_cast<QWidget*>(titu1)})
            l->addWidget(w);
        // Links the boxes and label to the grid, so every load() writes the count and total into
        // them and shows or hides the label.
        grid->showTotalsIn(xcant, xtotal, titu1);
        show();
    }
    OperationsGrid* grid;
    shell::NumberBox* xcant;
    shell::NumberBox* xtotal;
    QLabel* titu1;
};

class OperationsGridTest : public ::testing::Test {
protected:
    // Each line gets Sujeto 2 and the same operation text, so the tests differ only in number,
    // Percibe, amounts and annulment.
    void AddLine(const DeedKey& k, int nro, const char* percibe, Money impSel, Money bImp = Money{}, int anula = 0) {
        auto l = test::Line(k, nro, percibe, impSel, bImp);
        l.pDetAnula = anula;
        l.pDetSujeto = 2;
        l.pDetOperaDesc = "COMPRAVENTA";
        test::AddRecord(tdb.db(), db::PerdetaMap(), l);
    }
    // Only deed 12 gets a header, so deed 13's single line loads without one.
    void Fill() {
        test::AddRecord(tdb.db(), db::PercabeMap(), test::Deed(kStatement, "A", 12));
        AddLine(kDeed, 4, "S", Money::fromRaw(101234), Cents(1));
        AddLine(kDeed, 1, "S", Cents(10000), Money{}, 1);  // annulled, still summed
        AddLine(kDeed, 3, "N", Cents(5000));
        AddLine(kDeed, 6, "", Cents(700));
        // Neighbours: bis 1, another sequence, another deed number.
        AddLine({"A-1", "A", 12, 2024, 1, 0}, 2, "S", Cents(100));
        AddLine({"A-1", "A", 12, 2024, 0, 1}, 5, "S", Cents(100));
        AddLine({"A-1", "A", 13, 2024, 0, 0}, 7, "S", Cents(100));
    }
    // Reads PDetNro row by row in model order, so it shows both the filter and the current sort.
    std::vector<std::int64_t> Numbers(OperationsGrid* g) {
        std::vector<std::int64_t> out;
        for (int r = 0; r < g->model().rowCount(); ++r)
            out.push_back(g->model().integer(r, "PDetNro"));
        return out;
    }
    test::TestDatabase tdb;
};

TEST_F(OperationsGridTest, LoadsTheDeedsLinesWithTotalsColoursAndOrder) {
    Fill();
    Host host;
    // Fatal mode aborts the test as soon as the load or the later sorts break the model contract.
    QAbstractItemModelTester tester(&host.grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    host.grid->load(tdb.db(), kDeed);
    EXPECT_EQ(Numbers(host.grid), (std::vector<std::int64_t>{1, 3, 4, 6})) << "by PDetNro, the gap kept";
    EXPECT_EQ(host.grid->Xcant(), 4);
    // Only the two "S" lines are summed, annulled included: 10.1234 + 100.00 = 110.1234, raw
    // 1101234. Xcant still counts all four lines.
    EXPECT_EQ(host.grid->Xtotal(), Money::fromRaw(1101234)) << "four decimals kept";
    EXPECT_EQ(host.xtotal->text().trimmed(), "110.12");
    EXPECT_EQ(host.xcant->text().trimmed(), "4");
    EXPECT_EQ(host.grid->SujetoRequired(), 1);
    EXPECT_TRUE(host.titu1->isVisibleTo(&host));
    auto& m = host.grid->model();
    EXPECT_EQ(m.columnCount(), 39);
    int shown = 0;
    for (int c = 0; c < m.columnCount(); ++c) {
        shown += host.grid->isColumnHidden(c) ? 0 : 1;
        EXPECT_EQ(m.cellStyle(1, c), host.grid->isColumnHidden(c) ? "" : "WHT0BLU") << c;
        EXPECT_EQ(m.cellStyle(3, c), "") << "an empty Percibe is not coloured";
    }
    EXPECT_EQ(shown, 9);
    // The style's background comes out as navy, RGB 0, 0, 128.
    EXPECT_EQ(m.data(m.index(1, OperationsGrid::kImpSel), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 128));
    EXPECT_EQ(m.displayText(0, OperationsGrid::kSujeto), "Exento Comprador");
    EXPECT_EQ(m.integer(0, "DecMes"), 3) << "the statement from the deed's header";
    EXPECT_EQ(m.displayText(0, OperationsGrid::kAnula), "1");

    // Heading clicks: ascending, then descending; the colour follows its line.
    host.grid->horizontalHeader()->sectionClicked(OperationsGrid::kImpSel);
    EXPECT_EQ(Numbers(host.grid), (std::vector<std::int64_t>{6, 4, 3, 1}));
    EXPECT_EQ(m.cellStyle(2, OperationsGrid::kImpSel), "WHT0BLU");
    host.grid->horizontalHeader()->sectionClicked(OperationsGrid::kImpSel);
    EXPECT_EQ(Numbers(host.grid), (std::vector<std::int64_t>{1, 3, 4, 6}));
    EXPECT_EQ(m.cellStyle(1, OperationsGrid::kImpSel), "WHT0BLU");
}

TEST_F(OperationsGridTest, EmptyDeedAndLineWithoutHeader) {
    Fill();
    Host host;
    // Deed 99 has no lines: no rows, a zero total, no Sujeto requirement, a hidden label and no
    // selected line to read.
    host.grid->load(tdb.db(), {"A-1", "A", 99, 2024, 0, 0});
    EXPECT_EQ(host.grid->model().rowCount(), 0);
    EXPECT_EQ(host.xtotal->text().trimmed(), "0.00");
    EXPECT_EQ(host.grid->SujetoRequired(), 0);
    EXPECT_FALSE(host.titu1->isVisibleTo(&host));
    EXPECT_FALSE(host.grid->readSelectedLine());
    host.grid->load(tdb.db(), {"A-1", "A", 13, 2024, 0, 0});
    ASSERT_EQ(host.grid->model().rowCount(), 1);
    // The missing header leaves the statement fields at zero instead of dropping the line.
    EXPECT_EQ(host.grid->model().integer(0, "DecAno"), 0);
    ASSERT_TRUE(host.grid->readSelectedLine());
    EXPECT_EQ(host.grid->line().detail.pDetNro, 7);
    EXPECT_EQ(host.grid->line().detail.pDetImpSel, Cents(100));
}

}  // namespace
}  // namespace tarvi::deed_entry
