/*
 * The list of real-estate parcels of one operation of a deed, shown in two modes. The entry mode
 * (WPARTIDAINMOBILIARIA) can add, modify, remove, store and cancel. The view mode
 * (WPARTIDAINMOBI2) can only close. Open copies the caller's deed key, code and amounts into the
 * panel and runs it. reloadGrids fills the grid through LoadParcels and keeps the count, the total
 * and the listed groups. Add and modify open WCARGAPADRONMODIF, remove deletes one line, store
 * writes the group sums and hands the total back, and cancel deletes every listed group. result_
 * records for the caller the groups that were created, taken and deleted.
 */
#include "operations/ui/WPARTIDAINMOBILIARIA.h"

#include "common/Format.h"
#include "db/ReadFault.h"
#include "operations/ui/ParcelFormParts.h"
#include "operations/ui/WCARGAPADRONMODIF.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Grid.h"
#include "shell/Pictures.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tarvi::operations {

using shell::GridColumn;
using shell::MakeButton;
using Kind = GridColumn::Kind;

namespace {

const std::string kMoney12 = "########0.00;-#######0.00";

// Widths are designed in twips and become pixels at 15 twips per pixel, so 1170 gives 78. The view
// has twenty columns; the entry adds PPadOperaNro as a twenty-first, at index 20.
std::vector<GridColumn> Columns(bool readOnly) {
    auto col = [](const char* field, const char* heading, Kind kind, std::string picture, int twips) {
        return GridColumn(field, QString::fromUtf8(heading), kind, std::move(picture), twips / 15);
    };
    std::vector<GridColumn> c{
        col("MaeAgente", "Agente", Kind::Text, {}, 1170),
        col("PCabEsAno", "Año Escritura", Kind::Integer, "###0;-##0", 1290),
        col("PCabEsBis", "Bis", Kind::Integer, "##0;-#0", 435),
        col("PCabEsNro", "Nro Escritura", Kind::Integer, "#####0;-####0", 1260),
        col("PCabEsPro", "Protocolo", Kind::Text, {}, 960),
        col("PCabEsSec", "Sec Escritura", Kind::Integer, "0", 1290),
        col("PPadNro", "PPad Nro", Kind::Integer, "###0;-##0", 960),
        col("PPadLin", "Linea", Kind::Integer, "###0;-##0", 615),
        col("PPadCert", "Cert Catastral", Kind::Integer, "#######0;-######0", 1305),
        col("PPadFecReg", readOnly ? "Fecha Registro" : "Fecha Certif", Kind::Date, {}, 1440),
        col("PPadPadLet", "Letra", Kind::Text, {}, 585),
        col("PPadPadReg", "Reg", Kind::Integer, "0", 495),
        col("PPadPadPad", "Nro Padron", Kind::Integer, "#####0;-####0", 1110),
        col("PPadPadPH", "PH", Kind::Integer, "###0;-##0", 435),
        col("PPadImporte", "Importe Calculado", Kind::Money, kMoney12, 1680),
        col("PPadParteInd", "%", Kind::Money, "##0.00;-#0.00", 750),
        col("PPadTInmue", "Tipo", Kind::Text, {}, 1350),
        col("PPadVIR", "VIR", Kind::Money, kMoney12, 1380),
        col("PPadValFis", "Valuacion Fiscal", Kind::Money, kMoney12, 1545),
        col("PPadPrecCon", "Precio Convenido", Kind::Money, kMoney12, 1650),
    };
    if (!readOnly)
        c.push_back(col("PPadOperaNro", "PPad Opera Nro", Kind::Integer, "###0;-##0", 1530));
    return c;
}

// The values must follow the order of Columns for the same mode; the view omits the operation
// number, as Columns does.
std::vector<shell::GridValue> RowValues(const ParcelRow& r, bool readOnly) {
    const ParcelValues& v = r.values;
    std::vector<shell::GridValue> row{
        r.deed.agent, std::int64_t{r.deed.year}, std::int64_t{r.deed.bis}, std::int64_t{r.deed.number},
        r.deed.protocol, std::int64_t{r.deed.sequence}, std::int64_t{r.group}, std::int64_t{r.line},
        std::int64_t{v.cert}, v.fecReg, v.padLet, std::int64_t{v.padReg}, std::int64_t{v.padPad},
        std::int64_t{v.padPH}, v.importe, v.parteInd, v.tInmue, v.vir, v.valFis, v.precCon};
    if (!readOnly)
        row.emplace_back(std::int64_t{r.operaNro});
    return row;
}

// Positions are twips divided by 15, so left 945 becomes 63 pixels; the label sizes itself to its
// text.
QLabel* Label(QWidget* parent, const char* name, const char* text, int left, int top, const QFont& font,
              const char* colour = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    if (colour)
        l->setStyleSheet(QString::fromLatin1(colour));
    l->move(left / 15, top / 15);
    l->adjustSize();
    return l;
}

}  // namespace

// The readOnly flag picks the view's form name, short name, title and shorter designed height.
WPARTIDAINMOBILIARIA::WPARTIDAINMOBILIARIA(bool readOnly)
    : FormBase(QString::fromLatin1(readOnly ? WPARTIDAINMOBI2::kName : kName),
               readOnly ? QStringLiteral("VisualizaInmue") : QStringLiteral("PartidaInmobiliaria")),
      readOnly_(readOnly) {
    setWindowTitle(readOnly ? QStringLiteral("Visualiza Partida Inmobiliaria") : QStringLiteral("Partida Inmobiliaria"));
    setDesignedSize(10620, readOnly ? 6165 : 6390);
    background_ = new shell::BackgroundPicture(this);

    const QFont tahoma(QStringLiteral("Tahoma"), 10, QFont::Bold);
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    sans.setBold(true);

    PlaceTwips(shell::MakePanel(this, QColor(192, 192, 192)), 645, 135, 9030, 495);
    Label(this, "lbl4", "Protocolo", 945, 270, tahoma, "color: rgb(0, 0, 192);");
    Label(this, "lbl5", "Nro Escritura", 3150, 270, tahoma, "color: rgb(0, 0, 192);");
    Label(this, "lbl6", "Escritura Bis", 7710, 270, tahoma, "color: rgb(0, 0, 192);");
    // The protocol list only shows the deed's protocol; display selects it by text.
    cmbGXVPcabespro_ = MakeList(this, "cmbGXVPcabespro", 2040, 225, 495);
    cmbGXVPcabespro_->setEnabled(false);
    edtGXVPcabesnro_ = MakeNumber(this, "edtGXVPcabesnro", 6, 0, "#####0;-####0", 4650, 225, 780, true);
    Label(this, "lbl9", "-", 5595, 285, sans);
    edtGXVPcabesano_ = MakeNumber(this, "edtGXVPcabesano", 4, 0, "###0;-##0", 5745, 225, 570, true);
    edtGXVPcabesbis_ = MakeNumber(this, "edtGXVPcabesbis", 3, 0, "##0;-#0", 8955, 225, 465, true);

    PlaceTwips(shell::MakePanel(this), 90, 780, 10170, 705);
    Label(this, "lbl13", "Tipo Operación", 225, 1035, sans);
    edtGXVOperanro_ = MakeNumber(this, "edtGXVOperanro", 4, 0, "###0;-##0", 2250, 975, 570, true);
    edtGXVOperadescrip2_ = new shell::TextBox(QStringLiteral("edtGXVOperadescrip2"), this);
    shell::ShowOnly(edtGXVOperadescrip2_);
    edtGXVOperadescrip2_->setMaxLength(100);
    edtGXVOperadescrip2_->setFont(shell::BoxFont());
    PlaceTwips(edtGXVOperadescrip2_, 2925, 885, 7200, 510);

    PlaceTwips(shell::MakePanel(this), 90, 1560, 10170, 3900);
    Label(this, "lbl16", "Partida Inmobiliaria", 3735, 1665, QFont(QStringLiteral("Tahoma"), 14, QFont::Bold),
          "color: white;");
    ctrS17gs_ = new shell::Grid(QStringLiteral("ctrS17gs"), this);
    ctrS17gs_->setColumns(Columns(readOnly));
    ctrS17gs_->setFont(shell::BoxFont());
    // Twenty columns do not fit the panel: the grid stays inside it and scrolls sideways.
    ctrS17gs_->setWidthCap(9945 / 15);
    // Columns 0 to 6 (the deed key and PPadNro) stay in the model but are hidden, because modify
    // and remove read the row's key from them.
    for (int c = 0; c <= 6; ++c)
        ctrS17gs_->setColumnHidden(c, true);
    // In the entry mode the operation number is hidden too; modify reads it from this column.
    if (!readOnly)
        ctrS17gs_->setColumnHidden(20, true);
    PlaceTwips(ctrS17gs_, 180, 2070, 9945, 2190);

    Label(this, readOnly ? "lbl38" : "lbl42", "Cantidad:", 750, 4365, sans);
    edtGXVXson_ = MakeNumber(this, "edtGXVXson", 4, 0, "###0;-##0", 1605, 4305, 570, true);
    Label(this, readOnly ? "lbl39" : "lbl43", "Importe Total:", 7215, 4365, sans);
    edtGXVXtotal_ = MakeNumber(this, "edtGXVXtotal", 11, 2, kMoney12, 8445, 4305, 1410, true);
    {
        // The sum of any number of parcels: the box grows to the left, its right edge where it
        // was designed inside the list's panel; its label moves before it (KeepLabelsClear).
        const QRect designed = edtGXVXtotal_->geometry();
        // Worked case: the designed box is at x 563 and 94 wide, so its right edge is 656. If the
        // minimum width becomes 120, the box moves to x 537 and its right edge stays at 656.
        edtGXVXtotal_->showsUpTo(shell::NumberBox::kLargestAmount);
        const int width = std::max(designed.width(), edtGXVXtotal_->minimumWidth());
        edtGXVXtotal_->setGeometry(designed.right() + 1 - width, designed.top(), width, designed.height());
    }

    if (readOnly) {
        gxBtn42_ = MakeButton(this, "gxBtn42", QStringLiteral("Cerrar"));
        PlaceTwips(gxBtn42_, 4500, 5640, 1335, 345);
        setEscapeButton(gxBtn42_);
        onClick(gxBtn42_, [this] { askClose(); });
    } else {
        auto button = [this](const char* name, const char* text, int left, int top) {
            QPushButton* b = MakeButton(this, name, QString::fromUtf8(text));
            PlaceTwips(b, left, top, 1335, 345);
            return b;
        };
        gxBtn39_ = button("gxBtn39", "&Agregar", 2655, 4905);
        gxBtn40_ = button("gxBtn40", "&Modificar", 4455, 4905);
        gxBtn41_ = button("gxBtn41", "&Eliminar", 6240, 4905);
        gxBtn44_ = button("gxBtn44", "&Grabar", 3660, 5730);
        gxBtn47_ = button("gxBtn47", "Cancelar", 5340, 5730);
        // "Cancelar" is the list's one way out: Esc and the window's close box press it, so each
        // asks before the parcels saved here go.
        setEscapeButton(gxBtn47_);
        onClick(gxBtn39_, [this] { add(); });
        onClick(gxBtn40_, [this] { modify(); });
        onClick(gxBtn41_, [this] { remove(); });
        onClick(gxBtn44_, [this] { store(); });
        onClick(gxBtn47_, [this] { cancel(); });
    }
    addGrid(ctrS17gs_);
    KeepLabelsClear(this);
}

// The result is reset before anything else, so a panel that cannot open hands back an empty
// result. The amounts are read in, and the total written back, only when the caller passed
// pointers for them.
template <class Form>
void WPARTIDAINMOBILIARIA::Open(std::string& agent, std::string& descrip, int& code, int& ano, int& bis, long& nro,
                                std::string& pro, int& sec, Money* total, Money* baseImp,
                                ParcelListResult* result, long line) {
    if (result)
        *result = ParcelListResult{};
    shell::WaitingEntry<Form> f;
    if (!f)
        return;
    f->agent_ = agent;
    f->descrip_ = descrip;
    f->code_ = code;
    f->ano_ = ano;
    f->bis_ = bis;
    f->nro_ = nro;
    f->pro_ = pro;
    f->sec_ = sec;
    f->line_ = line;
    if (total)
        f->totalParam_ = *total;
    if (baseImp)
        f->baseImp_ = *baseImp;
    if (!f.run())
        return;
    // Only the total can have changed, and only through "&Grabar".
    if (total)
        *total = f->totalParam_;
    if (result)
        *result = f->result_;
}

void WPARTIDAINMOBILIARIA::GXObjDsp(std::string& frAV13Maeage, std::string& frAV10Operad, int& frAV9Operanr,
                                    int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn,
                                    std::string& frAV5Pcabesp, int& frAV14Pcabes, Money& frAV17Ppadto,
                                    Money& frAV18Operab, ParcelListResult* result) {
    // The entry passes the total and the base amount, so the total can come back after "&Grabar".
    Open<WPARTIDAINMOBILIARIA>(frAV13Maeage, frAV10Operad, frAV9Operanr, frAV7Pcabesa, frAV8Pcabesb, frAV6Pcabesn,
                               frAV5Pcabesp, frAV14Pcabes, &frAV17Ppadto, &frAV18Operab, result);
}

// The view passes no amounts and no result; its detail line number goes to line_, which picks the
// stored line's groups in reloadGrids.
void WPARTIDAINMOBI2::GXObjDsp(std::string& frAV13Maeage, std::string& frAV10Operad, int& frAV9Operanr,
                               int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn, std::string& frAV5Pcabesp,
                               int& frAV14Pcabes, long& frAV50Pdetnr) {
    Open<WPARTIDAINMOBI2>(frAV13Maeage, frAV10Operad, frAV9Operanr, frAV7Pcabesa, frAV8Pcabesb, frAV6Pcabesn,
                          frAV5Pcabesp, frAV14Pcabes, nullptr, nullptr, nullptr, frAV50Pdetnr);
}

// The menu offers the same five commands as the buttons; the view offers none.
std::vector<std::pair<QString, QString>> WPARTIDAINMOBILIARIA::ownMenuItems() const {
    if (readOnly_)
        return {};
    return {{QStringLiteral("&Agregar"), QStringLiteral("Agregar")},
            {QStringLiteral("&Modificar"), QStringLiteral("Modificar")},
            {QStringLiteral("&Eliminar"), QStringLiteral("Eliminar")},
            {QStringLiteral("&Grabar"), QStringLiteral("Grabar")},
            {QStringLiteral("Cancelar"), QStringLiteral("Cancelar")}};
}

// An id this panel does not know returns false, so it goes on to the caller's own handling.
bool WPARTIDAINMOBILIARIA::ownCommand(const QString& id) {
    if (readOnly_)
        return false;
    if (id == QLatin1String("Agregar"))
        runEvent([this] { add(); });
    else if (id == QLatin1String("Modificar"))
        runEvent([this] { modify(); });
    else if (id == QLatin1String("Eliminar"))
        runEvent([this] { remove(); });
    else if (id == QLatin1String("Grabar"))
        runEvent([this] { store(); });
    else if (id == QLatin1String("Cancelar"))
        runEvent([this] { cancel(); });
    else
        return false;
    return true;
}

void WPARTIDAINMOBILIARIA::gx_Init_all() {
    agent_.clear();
    descrip_.clear();
    code_ = ano_ = bis_ = sec_ = 0;
    nro_ = 0;
    line_ = 0;
    pro_.clear();
    totalParam_ = baseImp_ = Money{};
    newGroup_ = 0;
    count_ = 0;
    total_ = Money{};
    listedGroups_.clear();
    unread_ = false;
    result_ = ParcelListResult{};
}

// Only A and B are listed. For any other protocol findText gives -1 and display leaves the list
// empty.
void WPARTIDAINMOBILIARIA::loadCombos() {
    cmbGXVPcabespro_->clear();
    cmbGXVPcabespro_->addItem(QStringLiteral("A"));
    cmbGXVPcabespro_->addItem(QStringLiteral("B"));
}

void WPARTIDAINMOBILIARIA::loadPictures() { background_->load(); }

DeedKey WPARTIDAINMOBILIARIA::deed() const { return DeedKey{agent_, pro_, nro_, ano_, bis_, sec_}; }

// The count and total are zeroed and shown before a reload, so a failed read does not leave the
// old figures on screen.
void WPARTIDAINMOBILIARIA::beforeLoad() {
    count_ = 0;
    total_ = Money{};
    display();
}

void WPARTIDAINMOBILIARIA::reloadGrids() {
    // The view shows the stored line's groups of the code; the entry only those of the
    // operation at hand.
    const ParcelList list = LoadParcels(ctx(), deed(), code_, !readOnly_, readOnly_ ? static_cast<int>(line_) : 0);
    auto& model = ctrS17gs_->model();
    model.beginReload();
    for (const ParcelRow& r : list.rows)
        model.appendRow(RowValues(r, readOnly_));
    model.endReload();
    count_ = static_cast<int>(list.rows.size());
    total_ = list.total;
    listedGroups_ = list.groups;
    // Any outcome other than Done marks the list unread, even when rows were returned.
    unread_ = list.outcome != db::RecordOutcome::Done;
    display();
    // A list that could not be read stays empty and says why; "&Grabar" reads it again before
    // it hands back a total.
    if (unread_)
        db::ShowReadFault(db(), dialogs(), list.fault);
}

// The refresh is requested and then run, so the grid is read again after a change.
void WPARTIDAINMOBILIARIA::reload() {
    askRefresh(true);
    refresh();
}

void WPARTIDAINMOBILIARIA::display() {
    cmbGXVPcabespro_->setCurrentIndex(cmbGXVPcabespro_->findText(QString::fromStdString(TrimRight(pro_))));
    edtGXVPcabesnro_->setIntValue(nro_);
    edtGXVPcabesano_->setIntValue(ano_);
    edtGXVPcabesbis_->setIntValue(bis_);
    edtGXVOperanro_->setIntValue(code_);
    // The description is shown upper-cased; descrip_ itself is not changed.
    edtGXVOperadescrip2_->setValue(ToUpper(descrip_));
    edtGXVXson_->setIntValue(count_);
    edtGXVXtotal_->setValue(total_);
}

// The called form gets copies of the key, so only newGroup_ can change. The group is recorded as
// created only when the form reports that it created one.
void WPARTIDAINMOBILIARIA::add() {
    callForm([this] {
        std::string agent = agent_;
        int ano = ano_, bis = bis_, sec = sec_;
        long nro = nro_;
        std::string pro = pro_;
        int line = 0;
        std::string mode = "INS";
        Money baseImp = baseImp_;
        int code = code_;
        bool created = false;
        WCARGAPADRONMODIF::GXObjDsp(agent, ano, bis, nro, pro, sec, newGroup_, line, mode, baseImp, code, &created);
        if (created)
            result_.createdGroups.push_back(newGroup_);
    });
}

// The whole key comes from the active row's hidden columns, so the row must be read before the
// called form changes the list.
void WPARTIDAINMOBILIARIA::modify() {
    const int row = ctrS17gs_->activeRow();
    if (row < 0)
        return;  // no parcel chosen: nothing could be stored under a cleared key
    const auto& m = ctrS17gs_->model();
    std::string agent = m.text(row, "MaeAgente");
    int ano = static_cast<int>(m.integer(row, "PCabEsAno"));
    int bis = static_cast<int>(m.integer(row, "PCabEsBis"));
    long nro = static_cast<long>(m.integer(row, "PCabEsNro"));
    std::string pro = m.text(row, "PCabEsPro");
    int sec = static_cast<int>(m.integer(row, "PCabEsSec"));
    int group = static_cast<int>(m.integer(row, "PPadNro"));
    int line = static_cast<int>(m.integer(row, "PPadLin"));
    int code = static_cast<int>(m.integer(row, "PPadOperaNro"));
    callForm([&] {
        std::string mode = "UPD";
        Money baseImp = baseImp_;
        WCARGAPADRONMODIF::GXObjDsp(agent, ano, bis, nro, pro, sec, group, line, mode, baseImp, code);
    });
}

// The line is deleted by the row's own deed key, group and line number. The list is read again
// whatever the outcome.
void WPARTIDAINMOBILIARIA::remove() {
    const int row = ctrS17gs_->activeRow();
    if (row < 0)
        return;
    const auto& m = ctrS17gs_->model();
    const DeedKey rowDeed{m.text(row, "MaeAgente"), m.text(row, "PCabEsPro"), static_cast<long>(m.integer(row, "PCabEsNro")),
                          static_cast<int>(m.integer(row, "PCabEsAno")), static_cast<int>(m.integer(row, "PCabEsBis")),
                          static_cast<int>(m.integer(row, "PCabEsSec"))};
    const db::RecordOutcome outcome = PELIMINALINEAINMUE(ctx(), rowDeed, static_cast<int>(m.integer(row, "PPadNro")),
                                                         static_cast<int>(m.integer(row, "PPadLin")));
    // A parcel another workstation removed meanwhile is simply gone.
    if (outcome != db::RecordOutcome::Done && outcome != db::RecordOutcome::NotFound)
        TellNotWritten(dialogs(), outcome);
    reload();
}

// A list that failed to read is read once more first; if it still fails, nothing is written and
// nothing is handed back.
void WPARTIDAINMOBILIARIA::store() {
    if (unread_) {
        reload();
        if (unread_)
            return;  // an empty list is no total of 0
    }
    // Each listed group gets its own sum; the caller gets the sum of every listed parcel.
    const GroupsWritten written = PGRABAINMUE(ctx(), deed(), code_, listedGroups_, 0);
    // On a failed write the panel stays open with the total unchanged, so the caller's total is
    // left as it came.
    if (written.outcome != db::RecordOutcome::Done) {
        TellNotWritten(dialogs(), written.outcome);
        return;
    }
    // The caller's total is the sum of the listed parcels, and every listed group is recorded as
    // taken before the panel closes.
    totalParam_ = total_;
    result_.saved = true;
    result_.takenGroups.clear();
    for (const GroupTotal& g : listedGroups_)
        result_.takenGroups.push_back(g.group);
    askClose();
}

void WPARTIDAINMOBILIARIA::cancel() {
    if (confirmUserClose())
        askClose();
}

// The view closes without asking; the entry must first discard what it listed.
bool WPARTIDAINMOBILIARIA::confirmUserClose() { return readOnly_ || discardListed(); }

// The question defaults to No. Every listed group is deleted; if the delete fails, the list is
// read again and the close is refused. Only after a successful delete are the groups recorded as
// deleted.
bool WPARTIDAINMOBILIARIA::discardListed() {
    if (!dialogs().ask("Cancela esta Carga de Datos?", false, BoxIcon::Question))
        return false;
    std::vector<int> groups;
    for (const GroupTotal& g : listedGroups_)
        groups.push_back(g.group);
    const GroupsWritten deleted = PELIMINAINMUE(ctx(), deed(), groups);
    if (deleted.outcome != db::RecordOutcome::Done) {
        TellNotWritten(dialogs(), deleted.outcome);
        reload();
        return false;
    }
    result_.deletedGroups.insert(result_.deletedGroups.end(), groups.begin(), groups.end());
    return true;
}

}  // namespace tarvi::operations
