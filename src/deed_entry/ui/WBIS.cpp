/*
 * Lets the user pick, from the headers the agent stored in one year and month's statements, the
 * deed whose key a bis deed should take. GXObjDsp fills the form's key fields and runs it as a
 * waiting entry. reloadGrids lists the matching headers through HeadersOfMonth. select reads the
 * active row into the key fields, raises bis by one, sets chosen_ and closes; only then does
 * GXObjDsp copy the key back to its caller.
 */
#include "deed_entry/ui/WBIS.h"

#include "common/Format.h"
#include "db/DeedRecords.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "shell/FormParts.h"
#include "shell/Grid.h"
#include "statements/ui/PanelPieces.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace tarvi::deed_entry {

namespace {

using Kind = shell::GridColumn::Kind;

// Headings are decoded as UTF-8 because some hold non-ASCII letters, such as "Año".
shell::GridColumn Col(const char* field, const char* heading, Kind kind, const char* picture = "", int width = 0) {
    return shell::GridColumn(field, QString::fromUtf8(heading), kind, picture, width);
}

// The agent's headers of the statements of one year and month, in deed-key order. A walk cut
// short by an error gives none (a part of the month would offer a bis number already taken), and
// `fault` says why.
std::vector<db::PercabeRecord> HeadersOfMonth(db::Database& db, const std::string& agent, int year, int month,
                                              std::string& fault) {
    std::vector<db::PercabeRecord> out;
    db::Recordset rs(db, "PERCABE", "IPERCABE1");
    // A partial key of the index (agent, year, month), so the seek lands on the first match and
    // the walk stops at the first row whose leading values differ.
    const std::vector<db::Value> key{db::Value{agent}, db::Value{std::int64_t{year}}, db::Value{std::int64_t{month}}};
    if (rs.seek("=", key))
        for (; !rs.eof() && rs.keyMatches(key); rs.moveNext())
            out.push_back(db::PercabeMap().read(rs));
    if (db::ReadFailedOn(rs)) {
        fault = db::FirstReadFault({&rs});
        return {};
    }
    // Trailing spaces of the protocol are ignored in the order, so "A " and "A" sort together; the
    // stable sort keeps the index's order among equal keys.
    std::stable_sort(out.begin(), out.end(), [](const db::PercabeRecord& a, const db::PercabeRecord& b) {
        return std::forward_as_tuple(TrimRight(a.pCabEsPro), a.pCabEsNro, a.pCabEsAno, a.pCabEsBis, a.pCabEsSec) <
               std::forward_as_tuple(TrimRight(b.pCabEsPro), b.pCabEsNro, b.pCabEsAno, b.pCabEsBis, b.pCabEsSec);
    });
    return out;
}

}  // namespace

WBIS::WBIS() : FormBase(QString::fromLatin1(kName), QStringLiteral("Bis")) {
    setWindowTitle(QStringLiteral("Escritura Bis"));
    setDesignedSize(7200, 4800);
    bmp2_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));
    ctrS5gs_ = new shell::Grid(QStringLiteral("ctrS5gs"), this);
    ctrS5gs_->setColumns({
        Col("MaeAgente", "Agente", Kind::Text),
        Col("DecAno", "Año DDJJ", Kind::Integer, "###0;-##0"),
        Col("DecMes", "Mes DDJJ", Kind::Integer, "#0;-0"),
        Col("DecSec", "Secuencia DDJJ", Kind::Integer, "0"),
        Col("PCabEsPro", "Protocolo", Kind::Text, "", 70),
        Col("PCabEsNro", "Nro Escritura", Kind::Integer, "#####0;-####0", 100),
        Col("PCabEsAno", "Año Escritura", Kind::Integer, "###0;-##0", 100),
        Col("PCabEsBis", "Bis", Kind::Integer, "##0;-#0", 50),
        Col("PCabEsSec", "Sec Escritura", Kind::Integer, "0", 100),
    });
    // Agent, year, month and statement sequence are hidden; the first three are the same on every
    // row because the headers are read under that agent, year and month.
    for (int c = 0; c < 4; ++c)
        ctrS5gs_->setColumnHidden(c, true);
    statements::FitHeadings(ctrS5gs_);

    auto* rect3 = shell::MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));
    rect3->setObjectName(QStringLiteral("Rect3"));
    Btn_seleccionar_ = shell::MakeButton(rect3, "Btn_seleccionar", {}, QStringLiteral("Selecciona"));
    Btn_cancel_ = shell::MakeButton(rect3, "Btn_cancel", {}, QStringLiteral("Cancelar"));
    setEscapeButton(Btn_cancel_);
    auto* buttons = new QVBoxLayout(rect3);
    for (QPushButton* b : {Btn_seleccionar_, Btn_cancel_}) {
        b->setMinimumSize(48, 44);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(ctrS5gs_, 0, 0);
    layout->addWidget(rect3, 0, 1);
    layout->setColumnStretch(0, 1);

    addGrid(ctrS5gs_);
    onClick(Btn_seleccionar_, [this] { select(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

bool WBIS::GXObjDsp(std::string& agent, int& year, int& month, std::string& protocol, long& number, int& deedYear,
                    int& bis, int& sequence) {
    // When no form is given, the call returns false and every argument is left as passed.
    shell::WaitingEntry<WBIS> f;
    if (!f)
        return false;
    f->agent_ = agent;
    f->year_ = year;
    f->month_ = month;
    f->protocol_ = protocol;
    f->number_ = number;
    f->deedYear_ = deedYear;
    f->bis_ = bis;
    f->sequence_ = sequence;
    // A cancelled form, or one closed without a selected row, leaves protocol, number, year, bis
    // and sequence as the caller passed them.
    if (!f.run() || !f->chosen_)
        return false;
    protocol = f->protocol_;
    number = f->number_;
    deedYear = f->deedYear_;
    bis = f->bis_;
    sequence = f->sequence_;
    return true;
}

std::vector<std::pair<QString, QString>> WBIS::ownMenuItems() const {
    return {{QStringLiteral("Selecciona"), QStringLiteral("Selecciona")}};
}

bool WBIS::ownCommand(const QString& id) {
    if (id != QLatin1String("Selecciona"))
        return false;
    // Runs through runEvent like a form event, so the menu command behaves as the button and Enter
    // do.
    runEvent([this] { select(); });
    return true;
}

void WBIS::loadPictures() {
    bmp2_->load();
    statements::SetPictureOrCaption(Btn_seleccionar_, QStringLiteral(".\\Seleccionar.jpg"),
                                    QStringLiteral("Selecciona"));
    statements::SetPictureOrCaption(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Cancelar"));
}

void WBIS::reloadGrids() {
    using I = std::int64_t;
    auto& m = ctrS5gs_->model();
    std::string fault;
    // If the read fails, HeadersOfMonth gives no rows: the grid ends empty, and the fault is
    // reported only after endReload.
    m.beginReload();
    for (const db::PercabeRecord& d : HeadersOfMonth(db(), agent_, year_, month_, fault))
        m.appendRow({TrimRight(d.maeAgente), I{d.decAno}, I{d.decMes}, I{d.decSec}, TrimRight(d.pCabEsPro),
                     I{d.pCabEsNro}, I{d.pCabEsAno}, I{d.pCabEsBis}, I{d.pCabEsSec}});
    m.endReload();
    if (!fault.empty())
        db::ShowReadFault(db(), dialogs(), fault);
}

void WBIS::select() {
    const int row = ctrS5gs_->activeRow();
    const auto& m = ctrS5gs_->model();
    // With no active row or an empty list nothing is chosen: chosen_ stays false and the form
    // stays open.
    if (row < 0 || m.rowCount() == 0)
        return;
    protocol_ = m.text(row, "PCabEsPro");
    number_ = static_cast<long>(m.integer(row, "PCabEsNro"));
    deedYear_ = static_cast<int>(m.integer(row, "PCabEsAno"));
    // The new key is the chosen row's bis plus one, e.g. deed 123 of 2020 with bis 0 gives bis 1;
    // the other parts of the key are copied unchanged.
    bis_ = static_cast<int>(m.integer(row, "PCabEsBis")) + 1;
    sequence_ = static_cast<int>(m.integer(row, "PCabEsSec"));
    chosen_ = true;
    askClose();
}

}  // namespace tarvi::deed_entry
