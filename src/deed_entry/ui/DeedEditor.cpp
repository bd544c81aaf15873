#include "deed_entry/ui/DeedEditor.h"

#include "calendar/PeriodDueDate.h"
#include "common/Format.h"
#include "common/TaxId.h"
#include "db/ReadFault.h"
#include "db/Recordset.h"
#include "deed_entry/ui/OperationsGrid.h"
#include "deed_entry/ui/WBIS.h"
#include "deeds/DeedAnnulment.h"
#include "deeds/DeedDeletion.h"
#include "deeds/DeedFooting.h"
#include "deeds/DeedHeader.h"
#include "deeds/DeedNumbering.h"
#include "registries/TaxpayerRecords.h"
#include "registries/ui/WPADRON.h"
#include "shell/Boxes.h"
#include "shell/ChoiceList.h"
#include "shell/Entries.h"
#include "shell/FormParts.h"
#include "shell/Frame.h"
#include "shell/IdNumberBox.h"
#include "statements/ui/OutcomeMessages.h"
#include "statements/ui/PanelPieces.h"
#include "statements/ui/TellFailure.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvi::deed_entry {

namespace {

using db::RecordOutcome;
using statements::TellWriteFailure;

const QColor kGrey(192, 192, 192);

void Lock(QWidget* box, bool locked) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setReadOnly(locked);
        line->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    } else {
        box->setEnabled(!locked);
    }
}

QLabel* BandLabel(const char* text, QWidget* parent) {
    QLabel* l = shell::MakeLabel(QString::fromUtf8(text), parent);
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,192); background: transparent; font-weight: bold;"));
    return l;
}

const char* Caption(DeedEditor::Mode m) {
    switch (m) {
    case DeedEditor::Mode::New: return "Nueva Percepción";
    case DeedEditor::Mode::Extra: return "Nueva Percepcion Extraña Jurisdicción";
    case DeedEditor::Mode::Modify: return "Modifica Percepción";
    }
    return "";
}

const char* ShortName(DeedEditor::Mode m) {
    switch (m) {
    case DeedEditor::Mode::New: return "NuevaPercepcion";
    case DeedEditor::Mode::Extra: return "NuevaPercepcionExtra";
    case DeedEditor::Mode::Modify: return "ModficaPercepcion";
    }
    return "";
}

bool Failed(RecordOutcome o) { return o == RecordOutcome::Locked || o == RecordOutcome::Failed; }

// The outcome as the refusal messages word it: a busy or failed file and a presented statement
// as they are, any other unexpected answer as a failure.
RecordOutcome AsRefusal(RecordOutcome o) { return Failed(o) || o == RecordOutcome::Presented ? o : RecordOutcome::Failed; }

}  // namespace

DeedEditor::DeedEditor(Mode mode, const char* name)
    : FormBase(QString::fromLatin1(name), QString::fromLatin1(ShortName(mode))), mode_(mode) {
    setWindowTitle(QString::fromUtf8(Caption(mode)));
    setDesignedSize(11400, 7800);
    bmp2_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));
    const bool extra = mode == Mode::Extra;
    const bool modify = mode == Mode::Modify;

    // Top band: the period and the deed date.
    auto* period = statements::FramedBand(this);
    edtGXVDecano_ = new shell::NumberBox(QStringLiteral("edtGXVDecano"), 4, 0, "###0;-##0", period);
    edtGXVMescara_ = new shell::TextBox(QStringLiteral("edtGXVMescara"), period);
    edtGXVMescara_->setMaxLength(2);
    edtGXVMesdesc_ = new shell::TextBox(QStringLiteral("edtGXVMesdesc"), period);
    edtGXVMesdesc_->setMaxLength(10);
    for (QWidget* b : {static_cast<QWidget*>(edtGXVDecano_), static_cast<QWidget*>(edtGXVMescara_),
                       static_cast<QWidget*>(edtGXVMesdesc_)})
        Lock(b, true);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->addWidget(shell::MakeLabel(QStringLiteral("Año"), period));
    periodRow->addWidget(edtGXVDecano_);
    periodRow->addWidget(shell::MakeLabel(QStringLiteral("Mes"), period));
    periodRow->addWidget(edtGXVMescara_);
    periodRow->addWidget(edtGXVMesdesc_);
    edtGXVPcabfecha_ = new shell::DateBox(QStringLiteral("edtGXVPcabfecha"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(shell::MakeLabel(QStringLiteral("Periodo"), this));
    top->addWidget(period);
    top->addStretch();
    top->addWidget(shell::MakeLabel(modify ? QStringLiteral("Fecha Operación") : QStringLiteral("Fecha Escritura"),
                                    this));
    top->addWidget(edtGXVPcabfecha_);

    // Key band.
    auto* keyBand = shell::MakePanel(this, kGrey, kGrey);
    auto* keyRow = new QHBoxLayout(keyBand);
    keyRow->addWidget(BandLabel("Protocolo", keyBand));
    if (extra) {
        edtGXVPcabespro_ = new shell::TextBox(QStringLiteral("edtGXVPcabespro"), keyBand);
        edtGXVPcabespro_->setMaxLength(1);
        Lock(edtGXVPcabespro_, true);
        connect(edtGXVPcabespro_, &QLineEdit::textChanged, edtGXVPcabespro_, &QLineEdit::selectAll);
        keyRow->addWidget(edtGXVPcabespro_);
    } else {
        cmbGXVPcabespro_ = new QComboBox(keyBand);
        cmbGXVPcabespro_->setObjectName(QStringLiteral("cmbGXVPcabespro"));
        keyRow->addWidget(cmbGXVPcabespro_);
    }
    keyRow->addWidget(BandLabel("Nro Escritura", keyBand));
    edtGXVPcabesnro_ = new shell::NumberBox(QStringLiteral("edtGXVPcabesnro"), 6, 0, "#####0;-####0", keyBand);
    edtGXVPcabesano_ = new shell::NumberBox(QStringLiteral("edtGXVPcabesano"), 4, 0, "###0;-##0", keyBand);
    for (auto* b : {edtGXVPcabesnro_, edtGXVPcabesano_}) {
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Lock(b, !extra);
    }
    keyRow->addWidget(edtGXVPcabesnro_);
    keyRow->addWidget(BandLabel("-", keyBand));
    keyRow->addWidget(edtGXVPcabesano_);
    if (!extra) {
        keyRow->addWidget(BandLabel("Escritura Bis", keyBand));
        chkGXVXbis_ = new QCheckBox(keyBand);
        chkGXVXbis_->setObjectName(QStringLiteral("chkGXVXbis"));
        edtGXVPcabesbis_ = new shell::NumberBox(QStringLiteral("edtGXVPcabesbis"), 3, 0, "##0;-#0", keyBand);
        Lock(edtGXVPcabesbis_, true);
        keyRow->addWidget(chkGXVXbis_);
        keyRow->addWidget(edtGXVPcabesbis_);
    }
    keyRow->addStretch();

    // Operations panel.
    auto* ops = shell::MakePanel(this, shell::PanelColour(), shell::PanelColour());
    auto* title = shell::MakeLabel(QStringLiteral("O P E R A C I O N E S"), ops);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* swatch = new QLabel(ops);
    swatch->setFixedSize(14, 14);
    swatch->setStyleSheet(QStringLiteral("background: rgb(0,0,128);"));
    auto* legend = shell::MakeLabel(QStringLiteral("No Percibe"), ops);
    legend->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    grid_ = new OperationsGrid(modify ? QStringLiteral("ctrS13gs") : QStringLiteral("ctrS14gs"), ops);
    const char* names[3][3] = {{"gxBtn70", "gxBtn71", "gxBtn78"},
                               {"gxBtn67", "gxBtn68", "gxBtn75"},
                               {"gxBtn70", "gxBtn71", "gxBtn72"}};
    const int m = static_cast<int>(mode);
    addButton_ = shell::MakeButton(ops, names[m][0], QStringLiteral("&Agregar"));
    deleteButton_ = shell::MakeButton(ops, names[m][1], QStringLiteral("&Borrar"));
    viewButton_ = shell::MakeButton(ops, names[m][2], QStringLiteral("&Visualizar"));
    edtGXVXcant_ = new shell::NumberBox(QStringLiteral("edtGXVXcant"), 6, 0, "#####0;-####0", ops);
    edtGXVXtotal_ = new shell::NumberBox(QStringLiteral("edtGXVXtotal"), 10, 2, "######0.00;-#####0.00", ops);
    edtGXVXtotal_->showsUpTo(shell::NumberBox::kLargestAmount);  // the sum of any number of lines
    for (auto* b : {edtGXVXcant_, edtGXVXtotal_}) {
        Lock(b, true);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        b->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    }
    QFont big = edtGXVXtotal_->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    edtGXVXtotal_->setFont(big);
    auto* og = new QGridLayout(ops);
    auto* head = new QHBoxLayout;
    head->addWidget(title);
    head->addStretch();
    head->addWidget(swatch);
    head->addWidget(legend);
    og->addLayout(head, 0, 0, 1, 2);
    og->addWidget(grid_, 1, 0);
    auto* opButtons = new QVBoxLayout;
    for (QPushButton* b : {addButton_, deleteButton_, viewButton_})
        opButtons->addWidget(b);
    opButtons->addStretch();
    og->addLayout(opButtons, 1, 1);
    auto* totals = new QHBoxLayout;
    totals->addWidget(shell::MakeLabel(QStringLiteral("Cantidad Operaciones"), ops));
    totals->addWidget(edtGXVXcant_);
    totals->addStretch();
    totals->addWidget(shell::MakeLabel(QStringLiteral("Total Sellado"), ops));
    totals->addWidget(edtGXVXtotal_);
    og->addLayout(totals, 2, 0, 1, 2);
    og->setRowStretch(1, 1);

    Titu1_ = new QLabel(mode == Mode::New ? QStringLiteral("Debe ingresar Sujeto Percibido/Pagador!")
                                          : QStringLiteral("Debe ingresar Nombre del Percibido!"),
                        this);
    Titu1_->setObjectName(QStringLiteral("Titu1"));
    Titu1_->setStyleSheet(QStringLiteral("color: rgb(0,0,255); font-weight: bold; background: transparent;"));
    grid_->showTotalsIn(edtGXVXcant_, edtGXVXtotal_, Titu1_);

    // Taxpayer band.
    auto* payerBand = shell::MakePanel(this, kGrey, kGrey);
    auto* payerRow = new QHBoxLayout(payerBand);
    payerRow->addWidget(BandLabel(mode == Mode::New ? "Sujeto Percibido/Pagador" : "Nombre Percibido", payerBand));
    Btn_bactividad_ = shell::MakeButton(payerBand, "Btn_bactividad", {}, QStringLiteral("Buscar"));
    dynGXVPcabpadnro_ = new QComboBox(payerBand);
    dynGXVPcabpadnro_->setObjectName(QStringLiteral("dynGXVPcabpadnro"));
    dynGXVPcabpadnro_->setMinimumWidth(300);
    edtGXVPcabpadnom2_ = new shell::TextBox(QStringLiteral("edtGXVPcabpadnom2"), payerBand);
    edtGXVPcabpadnom2_->setMaxLength(40);
    Lock(edtGXVPcabpadnom2_, true);
    edtGXVPcabpadcuit_ = new shell::IdNumberBox(QStringLiteral("edtGXVPcabpadcuit"), "##########0;-#########0",
                                                payerBand);
    Lock(edtGXVPcabpadcuit_, true);
    payerRow->addWidget(Btn_bactividad_);
    payerRow->addWidget(dynGXVPcabpadnro_, 1);
    payerRow->addWidget(edtGXVPcabpadnom2_, 1);
    payerRow->addWidget(edtGXVPcabpadcuit_);

    // Bottom buttons.
    auto* bottomPanel = shell::MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));
    auto* bottomRow = new QHBoxLayout(bottomPanel);
    Grabo_ = shell::MakeButton(bottomPanel, "Grabo", {}, QStringLiteral("Grabar"));
    Btn_refresh_ = shell::MakeButton(bottomPanel, "Btn_refresh", {}, QStringLiteral("Refrescar"));
    Btn_cancel_ = shell::MakeButton(bottomPanel, "Btn_cancel", {}, QStringLiteral("Cancelar"));
    for (QPushButton* b : {Grabo_, Btn_refresh_, Btn_cancel_}) {
        b->setMinimumHeight(40);  // as wide as a caption shown in place of a missing picture
        bottomRow->addWidget(b);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(bottomPanel);
    bottom->addStretch();
    // "Cancelar" is the editor's way out, which Esc and the window's close box press too: each of
    // the three asks what it asks.
    setEscapeButton(Btn_cancel_);
    if (modify) {
        annulButton_ = shell::MakeButton(bottomPanel, "gxBtn77", QStringLiteral("Sin Efecto"));
        bottomRow->addWidget(annulButton_);
    } else {
        auto* red = shell::MakePanel(this, QColor(128, 0, 0), QColor(128, 0, 0));
        annulButton_ = shell::MakeButton(red, extra ? "gxBtn82" : "gxBtn85", QStringLiteral("Anular"));
        auto* redRow = new QHBoxLayout(red);
        redRow->addWidget(annulButton_);
        bottom->addWidget(red);
    }
    // "Anular" and "Sin Efecto" are no way out: they write the deed, so like "Grabar" they take
    // what the boxes hold and run only once every box passes.
    countTypingAsWork();

    // Boxes of digits and dates take the width of what they hold; the rows' stretches take the rest.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (qobject_cast<shell::NumberBox*>(box) || qobject_cast<shell::DateBox*>(box) || box == edtGXVMescara_ ||
            box == edtGXVMesdesc_ || box == edtGXVPcabespro_)
            box->setSizePolicy(QSizePolicy::Fixed, box->sizePolicy().verticalPolicy());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(keyBand);
    layout->addWidget(ops, 1);
    layout->addWidget(Titu1_);
    layout->addWidget(payerBand);
    layout->addLayout(bottom);

    addGrid(grid_);
    onClick(addButton_, [this] { addOperation(); });
    onClick(deleteButton_, [this] { deleteOperation(); });
    onClick(viewButton_, [this] { viewOperation(); });
    onClick(Btn_bactividad_, [this] { searchTaxpayer(); });
    onClick(Grabo_, [this] { save(); });
    onClick(annulButton_, [this] { annul(); });
    onClick(Btn_cancel_, [this] { cancel(); });
    onClick(Btn_refresh_, [this] { reload(); });
    connect(dynGXVPcabpadnro_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { runEvent([this, index] { chooseTaxpayer(index); }); });
    if (chkGXVXbis_)
        connect(chkGXVXbis_, &QCheckBox::clicked, this,
                [this](bool ticked) { runEvent([this, ticked] { bisClicked(ticked); }); });
    edtGXVPcabfecha_->installEventFilter(this);
    if (cmbGXVPcabespro_)
        cmbGXVPcabespro_->installEventFilter(this);
    edtGXVPcabesnro_->installEventFilter(this);
    edtGXVPcabesano_->installEventFilter(this);
}

void WNUEVAPERCEPCION::GXObjDsp(StatementKey& statement) {
    shell::WaitingEntry<WNUEVAPERCEPCION> f;
    if (!f)
        return;
    f->statement_ = statement;
    f.run();
}

void WNUEVAPERCEPCIONEXTRA::GXObjDsp(StatementKey& statement) {
    shell::WaitingEntry<WNUEVAPERCEPCIONEXTRA> f;
    if (!f)
        return;
    f->statement_ = statement;
    f.run();
}

void WMODFICAPERCEPCION::GXObjDsp(DeedKey& deed, StatementKey& statement) {
    shell::WaitingEntry<WMODFICAPERCEPCION> f;
    if (!f)
        return;
    f->given_ = deed;
    f->statement_ = statement;
    f.run();
}

DeedKey DeedEditor::deedKey() const {
    return DeedKey{statement_.agent, pcabEsPro_, pcabEsNro_, pcabEsAno_, pcabEsBis_, pcabEsSec_};
}

std::string DeedEditor::deedText() const {
    return TrimRight(pcabEsPro_) + " " + std::to_string(pcabEsNro_) + "/" + std::to_string(pcabEsAno_) +
           (pcabEsBis_ > 0 ? " Bis " + std::to_string(pcabEsBis_) : std::string{});
}

// ---- opening -------------------------------------------------------------------------------

void DeedEditor::gx_Init_all() {
    pcabEsPro_.clear();
    pcabEsNro_ = 0;
    pcabEsAno_ = pcabEsBis_ = pcabEsSec_ = 0;
    pcabFecha_ = EmptyDate;
    xbis_ = pcabPadNro_ = 0;
    pcabPadCuit_ = 0;
    pcabPadNom_.clear();
    wkPro_.clear();
    wkNro_ = 0;
    wkAno_ = wkBis_ = wkSec_ = 0;
    headerWritten_ = keyLocked_ = settled_ = linesChanged_ = searched_ = false;
}

void DeedEditor::loadCombos() {
    if (cmbGXVPcabespro_) {
        cmbGXVPcabespro_->addItem(QStringLiteral("A"), QStringLiteral("A"));
        cmbGXVPcabespro_->addItem(QStringLiteral("B"), QStringLiteral("B"));
    }
    // Every taxpayer by name, built in one go.
    std::vector<shell::ChoiceList::Choice> taxpayers;
    db::Recordset rs(db(), "PADRON", "IPADRONUS1", std::vector<std::string_view>{"PadronNomCont", "PadronNro"});
    if (rs.isOpen())
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const std::string name = rs.text("PadronNomCont");
            const std::string_view shown = TrimRightView(name);
            taxpayers.push_back({QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())),
                                 static_cast<int>(rs.integer("PadronNro"))});
        }
    // A list cut short by an error would hide taxpayers as if they were not registered: it
    // stays empty, and says why.
    if (db::ReadFailedOn(rs)) {
        taxpayers.clear();
        db::ShowReadFault(db(), dialogs(), db::FirstReadFault({&rs}));
    }
    rs.releaseReadLock();
    auto* model = new shell::ChoiceList(std::move(taxpayers), dynGXVPcabpadnro_);
    dynGXVPcabpadnro_->setModel(model);
    dynGXVPcabpadnro_->setCurrentIndex(-1);
}

void DeedEditor::loadPictures() {
    bmp2_->load();
    statements::SetPictureOrCaption(Btn_bactividad_, QStringLiteral(".\\Buscar4.jpg"), QStringLiteral("Buscar"));
    statements::SetPictureOrCaption(Grabo_, QStringLiteral(".\\Grabar.jpg"), QStringLiteral("Grabar"));
    statements::SetPictureOrCaption(Btn_refresh_, QStringLiteral(".\\Refrescar1.jpg"), QStringLiteral("Refrescar"));
    statements::SetPictureOrCaption(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Cancelar"));
    // A caption shown in place of a missing picture is never cut.
    for (QPushButton* b : {Btn_bactividad_, Grabo_, Btn_refresh_, Btn_cancel_, annulButton_})
        b->setMinimumWidth(b->sizeHint().width());
    layout()->activate();
}

void DeedEditor::startEvent() {
    calendar::PTRAEMES(statement_.month, monthName_, monthDigits_);
    edtGXVPcabpadnom2_->hide();
    Titu1_->hide();
    switch (mode_) {
    case Mode::New:
        pcabEsPro_ = "A";
        pcabEsSec_ = statement_.sequence;
        // Without a number there is no deed to enter; nothing is stored yet.
        if (!propose()) {
            askClose();
            return;
        }
        break;
    case Mode::Extra:
        pcabEsPro_ = "E";
        pcabEsSec_ = statement_.sequence;
        break;
    case Mode::Modify: {
        pcabEsPro_ = given_.protocol;
        pcabEsNro_ = given_.number;
        pcabEsAno_ = given_.year;
        pcabEsBis_ = given_.bis;
        pcabEsSec_ = given_.sequence;
        Lock(cmbGXVPcabespro_, true);
        Lock(chkGXVXbis_, true);
        // Without its header there is no deed to modify.
        if (!readStoredDeed()) {
            askClose();
            return;
        }
        break;
    }
    }
    edtGXVPcabfecha_->setFocus();
}

bool DeedEditor::readStoredDeed() {
    deeds::DeedHeaderValues v;
    const RecordOutcome read = given_.agent.empty() ? RecordOutcome::NotFound : deeds::PTRAEPERCE(ctx(), given_, v);
    if (read != RecordOutcome::Done) {
        if (read == RecordOutcome::NotFound)
            dialogs().message(kMsgNoDeed, BoxIcon::Information);
        else
            db::TellReadFailure(db(), dialogs(), "No se pudo leer la Escritura.");
        return false;
    }
    pcabFecha_ = v.date;
    pcabPadCuit_ = v.payerCuit;
    pcabPadNro_ = v.payerNumber;
    pcabPadNom_ = v.payerName;
    read_ = std::move(v);
    return true;
}

bool DeedEditor::propose() {
    const deeds::DeedNumber next = deeds::PTRAEULTNROESCRITURA(ctx(), statement_.agent, statement_.year, pcabEsPro_);
    if (next.outcome != RecordOutcome::Done) {
        db::TellReadFailure(db(), dialogs(), "No se pudo proponer el Nro de Escritura.");
        return false;
    }
    pcabEsAno_ = next.year;
    pcabEsNro_ = next.number;
    return true;
}

// ---- list and display ----------------------------------------------------------------------

void DeedEditor::reloadGrids() {
    // Said when the lines become unreadable; a reload that meets the same fault adds no box.
    const bool told = grid_->unread();
    if (grid_->load(db(), deedKey()))
        return;
    if (told)
        db().readFailureTold();
    else
        db::TellReadFailure(db(), dialogs(), "No se pudieron leer las Operaciones de la Escritura.");
}

void DeedEditor::reload() {
    takeOver();
    askRefresh(true);
    refresh();
}

void DeedEditor::Gx_Enter_exec() {
    takeOver();
    refresh();
}

void DeedEditor::display() {
    edtGXVDecano_->setIntValue(statement_.year);
    edtGXVMescara_->setValue(monthDigits_);
    edtGXVMesdesc_->setValue(monthName_);
    // What the person is typing stays; a box that only holds the focus shows the date.
    if (!edtGXVPcabfecha_->hasFocus() || !edtGXVPcabfecha_->isModified() || edtGXVPcabfecha_->isReadOnly())
        edtGXVPcabfecha_->setValue(pcabFecha_);
    if (cmbGXVPcabespro_)
        cmbGXVPcabespro_->setCurrentIndex(cmbGXVPcabespro_->findData(QString::fromStdString(TrimRight(pcabEsPro_))));
    if (edtGXVPcabespro_)
        edtGXVPcabespro_->setValue(TrimRight(pcabEsPro_));
    edtGXVPcabesnro_->setIntValue(pcabEsNro_);
    edtGXVPcabesano_->setIntValue(pcabEsAno_);
    if (chkGXVXbis_) {
        chkGXVXbis_->setChecked(xbis_ == 1);
        edtGXVPcabesbis_->setIntValue(pcabEsBis_);
    }
    if (!searched_)
        dynGXVPcabpadnro_->setCurrentIndex(dynGXVPcabpadnro_->findData(pcabPadNro_, Qt::UserRole));
    edtGXVPcabpadnom2_->setValue(TrimRight(pcabPadNom_));
    edtGXVPcabpadcuit_->setIntValue(pcabPadCuit_);
}

// ---- boxes ---------------------------------------------------------------------------------

bool DeedEditor::takeOver() {
    // While the box holds a text that is no date it reads the date it held before.
    if (!keyLocked_)
        pcabFecha_ = edtGXVPcabfecha_->value();
    // A number or year being typed is taken as leaving its box takes it: the key of a stored
    // deed is refused there and then.
    QWidget* editing = QApplication::focusWidget();
    if (mode_ == Mode::Extra && !keyLocked_ && (editing == edtGXVPcabesnro_ || editing == edtGXVPcabesano_))
        return leaveKeyBox(editing == edtGXVPcabesnro_);
    return true;
}

bool DeedEditor::eventFilter(QObject* watched, QEvent* event) {
    if (shell::IsUserLeave(watched, event) && !isUnloaded() && isOpen()) {
        if (watched == edtGXVPcabfecha_ && !edtGXVPcabfecha_->isReadOnly())
            runEvent([this] { leaveDate(); });
        else if (watched == cmbGXVPcabespro_ && cmbGXVPcabespro_->isEnabled())
            runEvent([this] { leaveProtocol(); });
        else if (mode_ == Mode::Extra && !keyLocked_ && (watched == edtGXVPcabesnro_ || watched == edtGXVPcabesano_))
            runEvent([this, watched] { leaveKeyBox(watched == edtGXVPcabesnro_); });
    }
    return FormBase::eventFilter(watched, event);
}

void DeedEditor::leaveDate() {
    // A text that is no date is never left: the box refuses the leave and keeps it to be mended.
    pcabFecha_ = edtGXVPcabfecha_->value();
    // A recorded deed left without its date is told; a header never saved has no date yet, and
    // deleting it (its lines, then "Grabar") needs none.
    const bool outside = pcabFecha_.isEmpty() ? mode_ == Mode::Modify && !read_.neverSaved
                                              : pcabFecha_.year() != statement_.year ||
                                                    pcabFecha_.month() != statement_.month;
    if (outside)
        dialogs().message(kMsgOutsidePeriod, BoxIcon::Information);
}

void DeedEditor::leaveProtocol() {
    if (keyLocked_)
        return;
    const std::string shown = pcabEsPro_;
    pcabEsPro_ = cmbGXVPcabespro_->currentData().toString().toStdString();
    // No number for the protocol chosen: the number shown stays with the protocol it is of.
    if (xbis_ == 0 && !propose())
        pcabEsPro_ = shown;
    reload();
}

bool DeedEditor::leaveKeyBox(bool numberBox) {
    shell::NumberBox* box = numberBox ? edtGXVPcabesnro_ : edtGXVPcabesano_;
    const long previousNumber = pcabEsNro_;
    const int previousYear = pcabEsAno_;
    const std::int64_t value = box->intValue();
    bool stands = true;
    if (numberBox)
        pcabEsNro_ = static_cast<long>(value);
    else
        pcabEsAno_ = static_cast<int>(value);
    if (pcabEsNro_ != previousNumber || pcabEsAno_ != previousYear) {
        askRefresh(false);
        // A typed key that names a stored deed is refused: that deed is someone else's.
        const RecordOutcome exists = deeds::PCHEQUEANROESCRITURA(ctx(), statement_.agent, "E", pcabEsAno_, pcabEsNro_,
                                                                 0, statement_.sequence);
        // A key that could not be checked may be a stored deed's: it does not stand either.
        if (exists != RecordOutcome::NotFound) {
            if (exists == RecordOutcome::Done)
                dialogs().message(kMsgKeyTaken, BoxIcon::Information);
            else
                db::TellReadFailure(db(), dialogs(), "No se pudo verificar el Nro de Escritura.");
            pcabEsNro_ = previousNumber;
            pcabEsAno_ = previousYear;
            stands = false;
        }
    }
    box->setIntValue(numberBox ? pcabEsNro_ : pcabEsAno_);
    return stands;
}

void DeedEditor::lockKey(bool locked) {
    Lock(edtGXVPcabfecha_, locked);
    if (cmbGXVPcabespro_ && mode_ == Mode::New)
        Lock(cmbGXVPcabespro_, locked);
    if (mode_ == Mode::Extra) {
        Lock(edtGXVPcabesnro_, locked);
        Lock(edtGXVPcabesano_, locked);
    }
    if (chkGXVXbis_ && mode_ == Mode::New)
        chkGXVXbis_->setEnabled(!locked);
    if (mode_ == Mode::Modify)
        dynGXVPcabpadnro_->setEnabled(!locked);
}

// ---- bis -----------------------------------------------------------------------------------

void DeedEditor::bisClicked(bool ticked) {
    const int value = ticked ? 1 : 0;
    if (value == xbis_ || keyLocked_)
        return;
    xbis_ = value;
    if (value == 1) {
        std::string agent = statement_.agent, pro = wkPro_;
        int year = statement_.year, month = statement_.month;
        long nro = wkNro_;
        int ano = wkAno_, bis = wkBis_, sec = wkSec_;
        bool chosen = false;
        callForm([&] { chosen = WBIS::GXObjDsp(agent, year, month, pro, nro, ano, bis, sec); });
        if (isUnloaded())
            return;
        if (!chosen) {
            // Left without a choice: the editor's key stays, and so does its non-bis state.
            xbis_ = 0;
            display();
            return;
        }
        wkPro_ = pro;
        wkNro_ = nro;
        wkAno_ = ano;
        wkBis_ = bis;
        wkSec_ = sec;
        // The new deed belongs to this statement's sequence, whatever the chosen row's.
        const RecordOutcome exists =
            deeds::PCHEQUEANROESCRITURA(ctx(), statement_.agent, pro, ano, nro, bis, statement_.sequence);
        if (exists == RecordOutcome::Done) {
            dialogs().message(kMsgBisTaken, BoxIcon::Information);
        } else if (exists == RecordOutcome::NotFound) {
            pcabEsPro_ = pro;
            pcabEsNro_ = nro;
            pcabEsAno_ = ano;
            pcabEsBis_ = bis;
            pcabEsSec_ = statement_.sequence;
        } else {
            // Not known to be free: the editor's key stays, and so does its non-bis state.
            db::TellReadFailure(db(), dialogs(), "No se pudo verificar la Escritura Bis.");
            xbis_ = 0;
        }
    } else {
        // Back to a plain deed of the protocol shown: bis 0, this sequence, a new proposal; with
        // no number proposed the bis key stays.
        const int bisShown = pcabEsBis_;
        const int sequenceShown = pcabEsSec_;
        pcabEsBis_ = 0;
        pcabEsSec_ = statement_.sequence;
        if (!propose()) {
            xbis_ = 1;
            pcabEsBis_ = bisShown;
            pcabEsSec_ = sequenceShown;
        }
    }
    askRefresh(false);
    refresh();
}

// ---- taxpayer ------------------------------------------------------------------------------

void DeedEditor::chooseTaxpayer(int index) {
    if (index < 0)
        return;
    takeOver();
    pcabPadNro_ = dynGXVPcabpadnro_->itemData(index, Qt::UserRole).toInt();
    TaxId cuit(pcabPadCuit_);
    registries::PTRAECUITPADRON(ctx(), pcabPadNro_, cuit, pcabPadNom_);
    pcabPadCuit_ = cuit.digits();
    reload();
}

void DeedEditor::searchTaxpayer() {
    takeOver();
    int number = pcabPadNro_;
    int pickMode = 1;
    callForm([&] { registries::WPADRON::GXObjDsp(number, pickMode); });
    if (isUnloaded())
        return;
    pcabPadNro_ = number;
    TaxId cuit(pcabPadCuit_);
    registries::PTRAECUITPADRON(ctx(), pcabPadNro_, cuit, pcabPadNom_);
    pcabPadCuit_ = cuit.digits();
    dynGXVPcabpadnro_->setCurrentIndex(dynGXVPcabpadnro_->findData(pcabPadNro_, Qt::UserRole));
    searched_ = true;
    dynGXVPcabpadnro_->hide();
    edtGXVPcabpadnom2_->show();
    reload();
}

// ---- operations ----------------------------------------------------------------------------

void DeedEditor::keyTaken(long proposedNumber) {
    dialogs().message(kMsgKeyTaken, BoxIcon::Information);
    if (mode_ == Mode::New && xbis_ == 0 && proposedNumber > 0)
        pcabEsNro_ = proposedNumber;
    askRefresh(false);
    refresh();
}

void DeedEditor::addOperation() {
    if (!takeOver())
        return;
    if (pcabFecha_.isEmpty()) {
        dialogs().message(kMsgDateRequired, BoxIcon::Information);
        return;
    }
    auto& entry = mode_ == Mode::Extra ? shell::entries::WNUEVAOPERAEXTRA : shell::entries::WNUEVAOPERA;
    if (!entry.filled()) {
        DeedKey k = deedKey();
        Date d = pcabFecha_;
        std::string carried;
        entry(dialogs(), k, d, carried);  // says "Opcion no disponible"
        return;
    }
    if (keyLocked_ || !newDeed()) {
        // The deed is stored: told now, before the operation is typed, when it is gone or
        // annulled elsewhere (the line's store reads it again under its lock). A deed to modify
        // is never inserted again here.
        const deeds::DeedFooting footing =
            deeds::CheckDeedFooting(db(), deedKey(),
                                    statements::kNeedAgent | statements::kNeedOpenStatement |
                                        statements::kNeedLiveDeed);
        if (!footing.ok()) {
            tellRefusal(footing.lack, footing.outcome(), "No se agregó la Operación.");
            return;
        }
    } else {
        const deeds::HeaderInsert ins =
            deeds::PGRABACABECERA(ctx(), deedKey(), statement_.year, statement_.month, statement_.sequence);
        if (ins.outcome == RecordOutcome::Done) {
            headerWritten_ = true;
        } else if (ins.outcome == RecordOutcome::Duplicate) {
            keyTaken(ins.proposedNumber);
            return;
        } else {
            tellRefusal(ins.lack, ins.outcome, "No se grabó la Escritura.");
            return;
        }
    }
    if (!keyLocked_) {
        keyLocked_ = true;
        lockKey(true);
    }
    const int before = grid_->Xcant();
    callForm([this, &entry] {
        DeedKey k = deedKey();
        Date d = pcabFecha_;
        std::string carried;
        entry(dialogs(), k, d, carried);
    }, false);
    if (isUnloaded())
        return;
    if (grid_->Xcant() != before)
        linesChanged_ = true;
}

void DeedEditor::deleteOperation() {
    takeOver();
    // An empty list, or lines under a key the editor does not hold: nothing to delete.
    if (!grid_->readSelectedLine() || (newDeed() && !headerWritten_))
        return;
    const int line = grid_->line().detail.pDetNro;
    if (dialogs().ask("Esta seguro de Borrar Operación?", false, BoxIcon::Question)) {
        const deeds::DeedRows done = deeds::PELIMINADETALLE(ctx(), deedKey(), line);
        if (done.outcome == RecordOutcome::Done)
            linesChanged_ = true;
        else if (done.lack != statements::Lack::None)
            tellRefusal(done.lack, done.outcome, "No se borró la Operación.");
        else
            TellWriteFailure(dialogs(), done.outcome, "No se borró la Operación.");
    }
    if (!closeAsked())
        reload();
}

void DeedEditor::viewOperation() {
    takeOver();
    if (!grid_->readSelectedLine())
        return;
    const int line = grid_->line().detail.pDetNro;
    if (newDeed() && line <= 0)
        return;
    callForm([this, line] {
        DeedKey k = deedKey();
        int n = line;
        Date d = pcabFecha_;
        shell::entries::WVISUALIZAOPERA(dialogs(), k, n, d);
    });
}

// ---- ways out ------------------------------------------------------------------------------

void DeedEditor::save() {
    if (!takeOver())
        return;
    // Lines that could not be read are no deed without lines: they are read again, and while
    // they cannot be, nothing is saved and no deletion is offered.
    if (grid_->unread() && !grid_->load(db(), deedKey())) {
        db::TellReadFailure(db(), dialogs(), "No se grabó la Escritura: no se pudieron leer sus Operaciones.");
        return;
    }
    if (grid_->SujetoRequired() == 1 && pcabPadNro_ == 0) {
        dialogs().message("Debe ingresar Nombre del Percibido!", BoxIcon::Information);
        grid_->viewport()->update();
        return;
    }
    int deleteFlag = 0;
    if (grid_->Xcant() == 0 && dialogs().ask("Desea Borrar esta Operación?", false, BoxIcon::Question))
        deleteFlag = 1;
    if (newDeed() && !headerWritten_) {
        // No header of its own: nothing to record. The editor still says what the update would.
        if (grid_->Xcant() == 0)
            dialogs().message("No tiene Operaciones Grabadas!", BoxIcon::Information);
        settled_ = true;
        askClose();
        return;
    }
    bool certificateFailed = false;
    statements::Lack lack = statements::Lack::None;
    const RecordOutcome saved = writeSave(deleteFlag, certificateFailed, lack);
    if (certificateFailed) {
        // The numbering said why; the editor stays open and a later save draws again.
        dialogs().message("No se grabó la Escritura: no se pudo numerar su Constancia.", BoxIcon::Critical);
        return;
    }
    if (saved == RecordOutcome::Done) {
        settled_ = true;
        askClose();
        return;
    }
    if (lack != statements::Lack::None) {
        tellRefusal(lack, saved, "No se grabó la Escritura.");
        // An annulment made elsewhere on the deed being modified: shown, and a later save keeps it.
        if (!isUnloaded() && !closeAsked() && lack == statements::Lack::DeedAnnulled && readStoredDeed())
            reload();
        return;
    }
    if (saved == RecordOutcome::Changed) {
        // Another workstation saved the deed since it was read: its values are shown now, and a
        // save from here writes over them only once the person has seen them.
        dialogs().message(db::ChangedMeanwhileText("PERCABE"), BoxIcon::Information);
        if (readStoredDeed()) {
            edtGXVPcabfecha_->setValue(pcabFecha_);  // the stored date, even over one being typed
            reload();
        }
        return;
    }
    TellWriteFailure(dialogs(), AsRefusal(saved), "No se grabó la Escritura.");
}

RecordOutcome DeedEditor::writeSave(int deleteFlag, bool& certificateFailed, statements::Lack& lack) {
    // The header and the certificate are one change: both or neither.
    db::Transaction tx(db());
    if (!tx.ok())
        return db::OutcomeOf(tx.beginFailure());
    const deeds::HeaderUpdate up = deeds::PACTUALCABECERA(ctx(), deedKey(), pcabFecha_, pcabPadCuit_, pcabPadNom_,
                                                          pcabPadNro_, deleteFlag,
                                                          mode_ == Mode::Modify ? &read_ : nullptr);
    lack = up.lack;
    if (up.outcome != RecordOutcome::Done && up.outcome != RecordOutcome::NoAction) {
        tx.rollback();
        return up.outcome;
    }
    if (mode_ == Mode::Modify && up.outcome == RecordOutcome::NoAction && linesChanged_) {
        if (const RecordOutcome totals = deeds::RewriteDeedTotals(ctx(), deedKey()); totals != RecordOutcome::Done) {
            tx.rollback();
            return totals == RecordOutcome::NotFound ? RecordOutcome::Failed : totals;
        }
    }
    // A deed that perceives tax gets its certificate: the new deed at every save (a certificate
    // it already holds is only told), the modified one when it holds none, as after it was
    // annulled before its first certificate and then re-activated.
    const bool perceives = up.outcome == RecordOutcome::Done && !up.deleted && up.total > Money{};
    if (perceives && (newDeed() || (!up.annulled && !up.holdsCertificate))) {
        DeedKey k = deedKey();
        long number = 0;
        int year = 0;
        if (!shell::entries::PGENERACONSTANCIA(dialogs(), k, number, year)) {
            certificateFailed = true;
            return RecordOutcome::Failed;  // the guard rolls back, then the numbering speaks
        }
    }
    return db::CommitOutcome(tx);
}

void DeedEditor::annul() {
    // The annulment writes the deed under the key and date shown: they are taken over and
    // checked as for a save before the question.
    if (!takeOver())
        return;
    if (mode_ == Mode::Modify) {
        if (!dialogs().ask("Esta por dejar Sin Efecto la Escritura!. Confirma?", false, BoxIcon::Question)) {
            grid_->viewport()->update();
            return;
        }
        db::Transaction tx(db());
        const deeds::DeedRows annulled = tx.ok() ? deeds::PANULAESCRITURA(ctx(), deedKey()) : deeds::DeedRows{};
        RecordOutcome done = tx.ok() ? annulled.outcome : RecordOutcome::Locked;
        if (done == RecordOutcome::Done && linesChanged_)
            done = deeds::RewriteDeedTotals(ctx(), deedKey());
        finishAnnulment(tx, done, annulled.lack);
        return;
    }
    if (!dialogs().ask("Esta por ANULAR la Escritura!. Confirma?", false, BoxIcon::Question)) {
        grid_->viewport()->update();
        return;
    }
    db::Transaction tx(db());
    if (!tx.ok()) {
        TellWriteFailure(dialogs(), RecordOutcome::Locked, "No se anuló la Escritura.");
        return;
    }
    statements::Lack lack = statements::Lack::None;
    const RecordOutcome header = deeds::PGRABAESCANULADA(ctx(), deedKey(), pcabFecha_, statement_.year,
                                                         statement_.month, statement_.sequence, headerWritten_, &lack);
    if (header == RecordOutcome::Duplicate) {
        tx.rollback();
        long next = 0;
        if (mode_ == Mode::New && xbis_ == 0) {
            const deeds::DeedNumber n =
                deeds::PTRAEULTNROESCRITURA(ctx(), statement_.agent, statement_.year, pcabEsPro_);
            next = n.outcome == RecordOutcome::Done ? n.number : 0;
        }
        keyTaken(next);
        return;
    }
    RecordOutcome done = header;
    if (done == RecordOutcome::Done) {
        const deeds::DeedRows annulled = deeds::PANULAESCRITURA(ctx(), deedKey());
        done = annulled.outcome;
        lack = annulled.lack;
    }
    finishAnnulment(tx, done, lack);
}

// Commits an annulment whose writes ended with `done`, or rolls it back and says why; a
// committed one closes the editor.
void DeedEditor::finishAnnulment(db::Transaction& tx, RecordOutcome done, statements::Lack lack) {
    if (done == RecordOutcome::Done && !tx.commit())
        done = RecordOutcome::Failed;
    if (done != RecordOutcome::Done) {
        tx.rollback();
        tellRefusal(lack, done, "No se anuló la Escritura.");
        return;
    }
    settled_ = true;
    askClose();
}

void DeedEditor::tellRefusal(statements::Lack lack, RecordOutcome outcome, const std::string& consequence) {
    using statements::Lack;
    if (lack == Lack::None || lack == Lack::Busy || lack == Lack::Unreadable || lack == Lack::StatementPresented) {
        statements::TellFailure(db(), dialogs(), AsRefusal(outcome), consequence);
        return;
    }
    statements::TellLack(db(), dialogs(), lack, consequence);
    if (statements::Gone(lack) || (lack == Lack::DeedAnnulled && newDeed())) {
        settled_ = true;  // what is left of the deed is another workstation's doing: it stays
        askClose();
    }
}

void DeedEditor::cancel() {
    if (confirmUserClose())
        askClose();
}

bool DeedEditor::agreesToLeave() {
    if (dialogs().ask(shell::kMsgLeaveWithoutSaving, false, BoxIcon::Question))
        return true;
    grid_->viewport()->update();
    return false;
}

bool DeedEditor::discardsStoredLines() const {
    return newDeed() && !settled_ && headerWritten_ && (grid_->Xcant() > 0 || grid_->unread());
}

// The editor's one question before a new deed goes, whichever way it is left: "Cancelar" (which
// Esc and the close box press) or any other close asked of it. A deed already saved or annulled,
// or a stored one being modified, leaves unasked.
bool DeedEditor::confirmUserClose() { return !newDeed() || settled_ || agreesToLeave(); }

bool DeedEditor::holdsUnsavedWork() const { return FormBase::holdsUnsavedWork() || discardsStoredLines(); }

bool DeedEditor::formKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1)
        return true;
    // F5 reloads the list of the key being typed, not of the one before it.
    if (event->key() == Qt::Key_F5)
        runEvent([this] { takeOver(); });
    return FormBase::formKey(event);
}

bool DeedEditor::beforeUnload(bool frameClosing) {
    if (settled_)
        return true;
    if (newDeed()) {
        if (!headerWritten_)
            return true;  // nothing of this editor's is stored
        const deeds::DeedRows gone = deeds::PELIMINAESCRITURA(ctx(), deedKey());
        if (gone.outcome == RecordOutcome::Presented) {
            // Presented meanwhile: the deed stays in the statement as it was; the editor cannot
            // change that, so it closes rather than keep the person in it.
            dialogs().message(std::string(db::kMsgStatementPresented) + "\nLa Escritura " + deedText() +
                                  " sin grabar quedó en la Declaración Jurada.",
                              BoxIcon::Information);
            return true;
        }
        if (gone.keptPaidSlip != 0) {
            // Paid from another workstation meanwhile: the deed stays, with its lines.
            dialogs().message("La Escritura " + deedText() + " quedó en la Declaración Jurada.\n" +
                                  deeds::KeptPaidText(gone.keptPaidSlip),
                              BoxIcon::Information);
            return true;
        }
        if (!Failed(gone.outcome))
            return true;
        if (frameClosing) {
            dialogs().message("No se pudo borrar la Escritura " + deedText() +
                                  " sin grabar: quedó en la Declaración Jurada.",
                              BoxIcon::Critical);
            return true;
        }
        TellWriteFailure(dialogs(), gone.outcome, "No se borró la Escritura sin grabar.");
        return false;
    }
    if (!linesChanged_)
        return true;
    // The header's count and total follow the lines changed here; date and taxpayer do not.
    const RecordOutcome totals = deeds::RefreshDeedTotals(ctx(), deedKey());
    if (totals == RecordOutcome::Presented) {
        TellWriteFailure(dialogs(), totals, {});
        return true;
    }
    if (!Failed(totals))
        return true;
    if (frameClosing) {
        dialogs().message("No se actualizaron los totales de la Escritura " + deedText() + ".", BoxIcon::Critical);
        return true;
    }
    TellWriteFailure(dialogs(), totals, "No se actualizaron los totales de la Escritura.");
    return false;
}

}  // namespace tarvi::deed_entry
