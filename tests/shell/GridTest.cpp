// The grid of the list panels: typed rows, heading re-sorts, keep position, cell styles,
// reload through the recordset layer with a contains filter.
#include "support/ShellFixture.h"

#include "common/Format.h"
#include "common/LikePattern.h"
#include "db/Recordset.h"
#include "shell/Grid.h"

#include <QAbstractItemModelTester>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QScrollBar>
#include <QTest>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvi::test {
namespace {

using shell::GridColumn;
using shell::GridValue;

// Four columns, one of each kind, in the order the tests index them: 0 Nro, 1 Nom, 2 Fec, 3 Imp.
// Only the integer and money columns carry a picture.
std::vector<GridColumn> Columns() {
    return {{"Nro", "Número", GridColumn::Kind::Integer, "###0"},
            {"Nom", "Nombre", GridColumn::Kind::Text},
            {"Fec", "Fecha", GridColumn::Kind::Date},
            {"Imp", "Importe", GridColumn::Kind::Money, "#####0.00"}};
}

// Three rows that are out of order in every column (Nro 3,1,2; dates 2024, 2023, 2025; amounts 10,
// 30, 20). Each heading sort therefore gives its own order. The rows go in between beginReload and
// endReload.
void Fill(shell::GridModel& m) {
    m.beginReload();
    m.appendRow({std::int64_t{3}, std::string("CARLOS"), Date(2024, 1, 5), Money::fromUnits(10)});
    m.appendRow({std::int64_t{1}, std::string("ANA"), Date(2023, 6, 1), Money::fromUnits(30)});
    m.appendRow({std::int64_t{2}, std::string("BETO"), Date(2025, 2, 2), Money::fromUnits(20)});
    m.endReload();
}

// Collects the Nom texts in display order, so that a sort's result can be compared as one vector.
std::vector<std::string> Names(const shell::GridModel& m) {
    std::vector<std::string> out;
    for (int r = 0; r < m.rowCount(); ++r)
        out.push_back(m.text(r, "Nom"));
    return out;
}

TEST(GridModel, PassesTheModelTesterAndShowsTypedValuesWithPictures) {
    shell::GridModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setColumns(Columns());
    Fill(m);
    // The name sort puts ANA first, so row 0 holds Nro 1, 01/06/2023 and 30.
    m.sortByColumn(1);
    m.setCellStyle(0, 1, "RED", "WHT0");
    // The text is trimmed, so only the digits the "###0" picture gives are checked.
    EXPECT_EQ(m.displayText(0, 0).trimmed(), "1");
    EXPECT_EQ(m.displayText(0, 2), "01/06/2023");
    EXPECT_EQ(m.money(0, "Imp"), Money::fromUnits(30));
    EXPECT_EQ(m.date(0, "Fec"), Date(2023, 6, 1));
    // The style name RED given to the cell comes back as the foreground color through the model's
    // data.
    EXPECT_EQ(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
}

TEST(GridModel, HeadingSortsAscendingThenDescendingPerColumn) {
    shell::GridModel m;
    m.setColumns(Columns());
    Fill(m);
    // Trace: names ascending gives ANA BETO CARLOS, and a second click gives descending. Money
    // ascending (10, 20, 30) gives CARLOS BETO ANA. Dates ascending (2023, 2024, 2025) gives ANA
    // CARLOS BETO.
    m.sortByColumn(1);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"ANA", "BETO", "CARLOS"}));
    m.sortByColumn(1);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"CARLOS", "BETO", "ANA"}));
    // Another column starts ascending, by its typed value (money, not text).
    m.sortByColumn(3);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"CARLOS", "BETO", "ANA"}));
    m.sortByColumn(2);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"ANA", "CARLOS", "BETO"}));
    // The first column keeps its own direction: its next click is ascending again.
    m.sortByColumn(1);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"ANA", "BETO", "CARLOS"}));
    for (int r = 0; r < m.rowCount(); ++r)
        EXPECT_EQ(m.line(r), r) << "lines follow the display order";
}

TEST(GridModel, HeadingClickOnEmptyGridDoesNothing) {
    shell::GridModel m;
    m.setColumns(Columns());
    // A click with no rows must not change column 0's direction. Otherwise the click after Fill
    // would sort descending and put Nro 3 first.
    m.sortByColumn(0);
    EXPECT_EQ(m.rowCount(), 0);
    Fill(m);
    m.sortByColumn(0);
    EXPECT_EQ(m.integer(0, "Nro"), 1) << "the empty click did not use up the ascending turn";
}

TEST(GridModel, LastStyleSetOnACellWins) {
    shell::GridModel m;
    m.setColumns(Columns());
    Fill(m);
    // A row style on every cell of row 1, then a cell style on one of them. The style text reads
    // as the two names joined.
    m.setRowStyle(1, "BLUE", "WHT0");
    m.setCellStyle(1, 2, "RED", "YELLOW");
    EXPECT_EQ(m.cellStyle(1, 2), "REDYELLOW");
    EXPECT_EQ(m.cellStyle(1, 0), "BLUEWHT0");
    // Row 0 was never styled, so its style text is empty.
    EXPECT_EQ(m.cellStyle(0, 0), "");
}

// Rows filled in place over the rows of the last load show only what the new load set: no
// value, style or line of a replaced row is left over, with fewer rows or more than before.
TEST(GridModel, ARowFilledInPlaceKeepsNothingOfTheRowItReplaces) {
    shell::GridModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setColumns(Columns());
    Fill(m);
    m.sortByColumn(1);
    m.setRowStyle(0, "RED", "WHT0");
    // Registers a style under the two names with white and blue colors. The number returned is
    // what setCellStyles takes.
    const int blue = m.styleNumber("WHT0", "BLUE", QColor(255, 255, 255), QColor(0, 0, 255));
    // The first load holds fewer rows than the three before it and the second holds more, so both
    // shrinking and growing reuse are covered.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"DORA"}, std::vector<std::string>{"EVA", "FEDE", "GUS", "HUGO"}}) {
        m.beginReload();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The row's value vector is handed back for filling. It may still hold the values of
            // the row it replaces, which is why every column is written below.
            std::vector<GridValue>& v = m.appendRowInPlace();
            // The vector must already have one slot per column, or the writes below would go out
            // of range.
            ASSERT_EQ(v.size(), Columns().size());
            v[0] = std::int64_t{static_cast<std::int64_t>(i) + 10};
            v[1] = names[i];
            // An empty date slot reads back as EmptyDate.
            v[2] = std::monostate{};
            v[3] = Money::fromUnits(static_cast<std::int64_t>(i));
            // Only the second row gets the blue style on columns 0 and 1. Column 3 and every other
            // row must come back unstyled, including row 0, which was RED before.
            if (i == 1)
                m.setCellStyles(static_cast<int>(i), {0, 1}, blue);
        }
        m.endReload();
        EXPECT_EQ(Names(m), names);
        for (int r = 0; r < m.rowCount(); ++r) {
            EXPECT_EQ(m.line(r), r);
            EXPECT_EQ(m.integer(r, "Nro"), r + 10);
            EXPECT_EQ(m.date(r, "Fec"), EmptyDate);
            EXPECT_EQ(m.cellStyle(r, 0), r == 1 ? "WHT0BLUE" : "") << names[static_cast<std::size_t>(r)];
            EXPECT_EQ(m.cellStyle(r, 3), "");
        }
    }
}

// A list panel over LOCALIDAD with a name filter.
class Localities : public shell::FormBase {
public:
    static constexpr const char* kName = "WLOCTEST";
    Localities() : FormBase(kName) {
        auto* layout = new QVBoxLayout(this);
        filterBox = new QLineEdit(this);
        layout->addWidget(filterBox);
        grid = new shell::Grid("grdLocalidad", this);
        // The second column gives only a key and a heading, so it takes the defaults of
        // GridColumn.
        grid->setColumns({{"LocCod", "Código", GridColumn::Kind::Integer, "###0"}, {"LocDes", "Localidad"}});
        layout->addWidget(grid);
        addGrid(grid);
        // Ties the box to the `filter` string. The refresh copies the box's text, trimmed, into
        // it.
        addFilterBox(filterBox, &filter);
        setDesignedSize(9000, 9000);
    }
    std::string filter;
    QLineEdit* filterBox;
    shell::Grid* grid;
    int loads = 0;

protected:
    // Counts each load so the tests can see when a reload happened. It then walks LOCALIDAD
    // through the ILOC1 index and keeps only names that contain the filter.
    void reloadGrids() override {
        ++loads;
        LikeContainsPattern pattern(filter);
        auto& m = grid->model();
        m.beginReload();
        db::Recordset rs(db(), "LOCALIDAD", "ILOC1");
        // The loop stops on the first failed move or at eof, whichever comes first.
        for (bool ok = rs.moveFirst(); ok && !rs.eof(); ok = rs.moveNext()) {
            // The name is right-trimmed before it is matched and stored, so trailing blanks
            // neither block a match nor show in the grid.
            const std::string name = TrimRight(rs.text("LocDes"));
            if (pattern.matches(name))
                m.appendRow({rs.integer("LocCod"), name});
        }
        m.endReload();
    }
};

using GridPanel = ShellTest;

TEST_F(GridPanel, ReloadAppliesTheContainsFilterAndKeepsPosition) {
    // Sixty names, LOCALIDAD 01 to 60. The padding zero lets the contains filter below tell 01
    // from 10.
    for (int i = 1; i <= 60; ++i)
        tdb.exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (" + std::to_string(i) +
                 ", 1, 'LOCALIDAD " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "', '')");
    auto* form = shell::OpenForm<Localities>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->grid->model().rowCount(), 60);
    // Row of line 40 active, three rows under the top of the view.
    form->grid->setActiveRow(40);
    form->grid->verticalScrollBar()->setValue(37);
    const auto before = form->grid->position();
    EXPECT_EQ(before.line, 40);
    // A new row at the top shifts everything; the same line comes back at the same place.
    tdb.exec("INSERT INTO LOCALIDAD VALUES (61, 1, 'A PRIMERA', '')");
    form->askRefresh(true);
    form->refresh();
    EXPECT_EQ(form->grid->model().rowCount(), 61);
    EXPECT_EQ(form->grid->activeRow(), 40);
    EXPECT_EQ(form->grid->position().offset, before.offset);
    EXPECT_EQ(form->grid->activeText("LocDes"), "LOCALIDAD 40");

    // The filter box taken over by the refresh: contains-match, trimmed.
    form->filterBox->setFocus();
    // The refresh trims the text to "DAD 1". Only LOCALIDAD 10 to 19 contain it; 01 to 09 hold
    // "DAD 0" and 'A PRIMERA' holds neither.
    form->filterBox->setText("  DAD 1 ");
    form->refresh();
    EXPECT_EQ(form->filter, "DAD 1");
    EXPECT_EQ(form->grid->model().rowCount(), 10);  // 10..19
    form->filterBox->setText("ZZZ");
    form->refresh();
    EXPECT_EQ(form->grid->model().rowCount(), 0);
    // No rows leaves no active row. Reading a column of it gives 0, not an error.
    EXPECT_EQ(form->grid->activeRow(), -1);
    EXPECT_EQ(form->grid->activeInteger("LocCod"), 0);
}

TEST_F(GridPanel, F5ReloadsAndHeadingClickSortsTheView) {
    tdb.exec("INSERT INTO LOCALIDAD VALUES (1, 1, 'BETA', '')");
    tdb.exec("INSERT INTO LOCALIDAD VALUES (2, 1, 'ALFA', '')");
    auto* form = shell::OpenForm<Localities>();
    const int loads = form->loads;
    form->grid->setFocus();
    // F5 on the focused grid reloads once. ALFA is first here in the recordset's order, before any
    // heading sort.
    QTest::keyClick(form->grid, Qt::Key_F5);
    EXPECT_EQ(form->loads, loads + 1);
    EXPECT_EQ(form->grid->model().text(0, "LocDes"), "ALFA");
    // The first click on the code heading sorts ascending (BETA, code 1); the second sorts
    // descending (ALFA, code 2).
    form->grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(form->grid->model().integer(0, "LocCod"), 1);
    form->grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(form->grid->model().integer(0, "LocCod"), 2);
}

TEST(GridView, ColumnsHoldTheirHeadingAndWidestCellAndTheGridHoldsTheColumns) {
    shell::Grid grid(QStringLiteral("grid"));
    auto columns = Columns();
    columns[1].heading = QStringLiteral("Titular o Adscripto");
    // Amount 1234567 in a column designed 10 wide: the grid must widen it to fit the text.
    columns[3].width = 10;  // a designed width too narrow for this platform's font
    grid.setColumns(columns);
    grid.model().beginReload();
    grid.model().appendRow({std::int64_t{1}, std::string("A"), Date(2023, 6, 1), Money::fromUnits(1234567)});
    grid.model().endReload();
    int total = 0;
    for (int c = 0; c < grid.model().columnCount(); ++c) {
        const QString heading = grid.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString cell = grid.model().displayText(0, c);
        EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->fontMetrics().horizontalAdvance(heading)) << c;
        EXPECT_GE(grid.columnWidth(c), grid.fontMetrics().horizontalAdvance(cell)) << c;
        total += grid.columnWidth(c);
    }
    // The grid's least width holds every column plus the vertical scroll bar, so it can never clip
    // them.
    EXPECT_GE(grid.minimumWidth(), total + grid.verticalScrollBar()->sizeHint().width());
}

TEST(GridView, ReloadsDoNotWidenAGridWhoseLastColumnStretches) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new shell::Grid(QStringLiteral("grid"), &form);
    layout->addWidget(grid);
    grid->setColumns(Columns());
    // With two columns hidden and the last visible one stretched, the grid fills the 700-wide
    // form. Its least width stays below its width.
    grid->setColumnHidden(2, true);
    grid->setColumnHidden(3, true);
    grid->horizontalHeader()->setStretchLastSection(true);
    Fill(grid->model());
    form.resize(700, 300);
    form.show();
    QApplication::processEvents();
    const int least = grid->minimumWidth();
    EXPECT_LT(least, grid->width());
    // Three more reloads of the same rows must neither raise the least width nor push the grid
    // past the form.
    for (int i = 0; i < 3; ++i) {
        Fill(grid->model());
        QApplication::processEvents();
    }
    EXPECT_EQ(grid->minimumWidth(), least);
    EXPECT_LE(grid->width(), form.width());
}

// Rows of names: `longAt` holds a long name, every other row a short one.
void FillNames(shell::GridModel& m, int rows, int longAt, const std::string& longName) {
    // With a `longAt` of -1, no row gets the long name.
    m.beginReload();
    for (int r = 0; r < rows; ++r)
        m.appendRow({std::int64_t{r}, r == longAt ? longName : std::string("ANA"), Date(2024, 1, 5), Money::fromUnits(r)});
    m.endReload();
}

int TextWidth(const shell::Grid& grid, const std::string& text) {
    return grid.fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

// A grid of Columns() shown at that size.
void Show(shell::Grid& grid, int height) {
    grid.setColumns(Columns());
    // A fixed 600-wide grid at the given height.
    grid.resize(600, height);
    grid.show();
}

TEST(GridView, ColumnWidthsAreKeptAcrossReloadsUnlessTheTextsOutgrowThem) {
    shell::Grid grid(QStringLiteral("grid"));
    Show(grid, 300);
    const std::string longName = "APELLIDO Y NOMBRE DE UN CONTRIBUYENTE MUY LARGO";
    FillNames(grid.model(), 5, 2, longName);
    // The width the load fitted to the long name, which the later reloads are checked against.
    const int fitted = grid.columnWidth(1);
    EXPECT_GE(fitted, TextWidth(grid, longName));

    // Shorter texts keep the width; so does a width the user gave the column.
    FillNames(grid.model(), 5, -1, "");
    EXPECT_EQ(grid.columnWidth(1), fitted);
    // A width set by hand stands as the user's choice and must survive reloads of shorter texts.
    grid.setColumnWidth(3, 240);
    FillNames(grid.model(), 5, -1, "");
    EXPECT_EQ(grid.columnWidth(3), 240);

    // A longer text widens the column again.
    const std::string longer = longName + " Y DE SU CONYUGE";
    FillNames(grid.model(), 5, 4, longer);
    EXPECT_GE(grid.columnWidth(1), TextWidth(grid, longer));
}

TEST(GridView, ARowScrolledIntoViewWidensTheColumnsItsTextsOutgrow) {
    shell::Grid grid(QStringLiteral("grid"));
    Show(grid, 200);
    const std::string name = "APELLIDO Y NOMBRE DE UN CONTRIBUYENTE MUY LARGO";
    // 3000 rows in a 200-high view: row 2500 is far outside the rows shown when the load ends.
    FillNames(grid.model(), 3000, 2500, name);
    // Bringing the row into view must widen the name column for its long text.
    grid.setActiveRow(2500);
    EXPECT_GE(grid.columnWidth(1), TextWidth(grid, name));
}

// A font given after the rows were loaded (a form's font reaching its grid as it is shown)
// widens the columns its texts and headings now need.
TEST(GridView, AFontGivenAfterTheRowsWidensTheColumnsItsTextsOutgrow) {
    shell::Grid grid(QStringLiteral("grid"));
    Show(grid, 300);
    FillNames(grid.model(), 5, 2, "APELLIDO Y NOMBRE");
    QFont larger = grid.font();
    larger.setPointSize(larger.pointSize() * 2);
    // The font is doubled after the load. processEvents lets the change reach the grid before the
    // widths are checked.
    grid.setFont(larger);
    QApplication::processEvents();
    for (int c = 0; c < grid.model().columnCount(); ++c) {
        const QString heading = grid.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->fontMetrics().horizontalAdvance(heading)) << c;
        for (int r = 0; r < grid.model().rowCount(); ++r)
            EXPECT_GE(grid.columnWidth(c), grid.fontMetrics().horizontalAdvance(grid.model().displayText(r, c)))
                << r << "," << c;
    }
}

// Every text fits the room the item delegate gives it (the cell less its focus margins and grid
// line), to the fraction of a pixel: in a monospaced font a designed width that the rounded
// advances just filled drew "100.00" as "100.…".
TEST(GridView, EveryTextFitsItsCellToTheFractionOfAPixel) {
    // Two families and 31 designed widths, 30 to 60, for each one.
    for (const char* family : {"Courier New", "Sans Serif"})
        for (int designed = 30; designed <= 60; ++designed) {
            shell::Grid grid(QStringLiteral("grid"));
            grid.setFont(QFont(QString::fromLatin1(family), 9));
            grid.setColumns({{"Par", "%", GridColumn::Kind::Money, "##0.00", designed}});
            grid.model().beginReload();
            grid.model().appendRow({Money::fromUnits(100)});
            grid.model().appendRow({Money::fromUnits(12)});
            grid.model().endReload();
            // The room is the column width less the grid line (when one is shown) and the focus
            // margin plus one on each side. Advances are measured with QFontMetricsF, so fractions
            // count.
            const int room = grid.columnWidth(0) - (grid.showGrid() ? 1 : 0) -
                             2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
            for (int r = 0; r < 2; ++r)
                EXPECT_GE(room, QFontMetricsF(grid.font()).horizontalAdvance(grid.model().displayText(r, 0)))
                    << family << " " << designed << " " << grid.model().displayText(r, 0).toStdString();
        }
}

TEST(GridView, HeadingSortKeepsTheActiveRow) {
    shell::Grid grid(QStringLiteral("grid"));
    grid.setColumns(Columns());
    Fill(grid.model());
    // Fill leaves the rows unsorted, so row 2 is BETO. Sorting by name or by number moves BETO to
    // row 1, and the active row must follow it.
    grid.setActiveRow(2);  // BETO
    emit grid.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(grid.activeText("Nom"), "BETO");
    emit grid.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(grid.activeText("Nom"), "BETO");
}

}  // namespace
}  // namespace tarvi::test
