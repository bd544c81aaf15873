/*
 * Runs the "Percibe el Impuesto?" dialog. buildScreen lays out a Sí/No option group, four reason
 * options, the number, year and amount boxes and an observations box. GXObjDsp opens it, seeds the
 * computed tax and copies the answers back only when accepted. Option clicks go through runEvent
 * to show, hide or relabel the reason fields, and leaving a box copies its value into a member
 * through the event filter. save checks those members and then sets accepted_ and closes.
 */
#include "operations/ui/WPERCIBE.h"

#include "common/Format.h"
#include "operations/ui/OperationLooks.h"
#include "shell/Boxes.h"
#include "shell/FormParts.h"
#include "shell/Pictures.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tarvi::operations {

namespace {

// Reason value of "Otras Causas": option index 3 plus one, since reason_ holds index + 1.
constexpr int kOtherCauses = 4;
constexpr const char* kComplete = "Complete los valores. No Graba";
constexpr const char* kObservations = "Debe Ingresar Observaciones!";

// Positions are in twips, as with setDesignedSize.
void Place(QWidget* w, int left, int top, int width, int height) { PlaceTwips(w, left, top, width, height); }

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    QLabel* l = shell::MakeLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

shell::NumberBox* Number(QWidget* parent, const char* name, int digits, int decimals, const char* picture) {
    auto* b = new shell::NumberBox(QString::fromLatin1(name), digits, decimals, picture, parent);
    b->setAlignment(Qt::AlignRight);
    b->setFont(shell::BoxFont());
    return b;
}

// Options sit in a frame, each named after its group and index.
QRadioButton* Option(QGroupBox* frame, QButtonGroup* group, const char* groupName, int index, const QString& text,
                     int left, int top, int width, int height) {
    auto* o = new QRadioButton(text, frame);
    o->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(groupName)).arg(index));
    o->setFont(shell::BoxFont());
    Place(o, left, top, width, height);
    group->addButton(o, index);
    return o;
}

// A negative index clears every option. Exclusivity is turned off meanwhile because an exclusive
// group will not uncheck its checked button.
void Select(QButtonGroup* group, int index) {
    if (index >= 0) {
        if (QAbstractButton* b = group->button(index))
            b->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

WPERCIBE::WPERCIBE() : FormBase(QString::fromLatin1(kName), QStringLiteral("Percibe")) {
    buildScreen();
}

void WPERCIBE::buildScreen() {
    setWindowTitle(QStringLiteral("Percibe el Impuesto?"));
    setDesignedSize(5205, 4770);
    // Twips divided by 15, so the minimum is 347 by 318 pixels.
    setMinimumSize(5205 / 15, 4770 / 15);
    background_ = new shell::BackgroundPicture(this, QStringLiteral(".\\fondotarvi.JPG"), QStringLiteral("bmp2"));

    auto* rect8 = shell::MakePanel(this, QColor(195, 195, 195), QColor(64, 64, 64));
    Place(rect8, 4260, 180, 810, 1560);
    Cuad_1_ = shell::MakePanel(this);
    Place(Cuad_1_, 105, 1785, 4965, 2535);

    PnlradGXVXpercibe_ = new QGroupBox(this);
    PnlradGXVXpercibe_->setObjectName(QStringLiteral("PnlradGXVXpercibe"));
    Place(PnlradGXVXpercibe_, 2145, 495, 885, 915);
    percibeGroup_ = new QButtonGroup(this);
    Option(PnlradGXVXpercibe_, percibeGroup_, "radGXVXpercibe", 0, QStringLiteral("Sí"), 100, 285, 705, 210);
    Option(PnlradGXVXpercibe_, percibeGroup_, "radGXVXpercibe", 1, QStringLiteral("No"), 100, 600, 705, 210);

    Grabo_ = shell::MakeButton(this, "Grabo", {}, QStringLiteral("Grabar"));
    Place(Grabo_, 4350, 300, 615, 615);
    Btn_cancel_ = shell::MakeButton(this, "Btn_cancel", {}, QStringLiteral("Cancelar"));
    Place(Btn_cancel_, 4350, 1005, 615, 615);
    // Esc presses "Cancelar", which asks to close without accepting.
    setEscapeButton(Btn_cancel_);

    Tit1_ = Label(this, "Tit1", QStringLiteral("REPUESTO POR:"));
    Place(Tit1_, 240, 1905, 1530, 195);
    PnlradGXVXrepu_ = new QGroupBox(this);
    PnlradGXVXrepu_->setObjectName(QStringLiteral("PnlradGXVXrepu"));
    Place(PnlradGXVXrepu_, 1845, 1860, 3135, 1590);
    repuGroup_ = new QButtonGroup(this);
    const QString reasons[] = {QStringLiteral("Boleto CompraVenta"), QStringLiteral("Fac. de Pago"),
                               QStringLiteral("Contado"), QStringLiteral("Otras Causas")};
    // Option i gets id i, at top 288 + 324·i (288, 612, 936, 1260).
    for (int i = 0; i < 4; ++i)
        Option(PnlradGXVXrepu_, repuGroup_, "radGXVXrepu", i, reasons[i], 100, 288 + 324 * i, 2955, 216);
    Tit2_ = Label(this, "Tit2", QStringLiteral("Nro. Liquidación"));
    Place(Tit2_, 240, 3585, 1410, 195);
    edtGXVPdetliqnro_ = Number(this, "edtGXVPdetliqnro", 6, 0, "#####0;-####0");
    Place(edtGXVPdetliqnro_, 2010, 3525, 780, 315);
    edtGXVPdetliqano_ = Number(this, "edtGXVPdetliqano", 4, 0, "###0;-##0");
    Place(edtGXVPdetliqano_, 2895, 3525, 570, 315);
    Tit3_ = Label(this, "Tit3", QStringLiteral("Importe Pagado"));
    Place(Tit3_, 240, 3960, 1350, 195);
    edtGXVPdetimpdeu_ = Number(this, "edtGXVPdetimpdeu", 10, 2, "######0.00;-#####0.00");
    Place(edtGXVPdetimpdeu_, 2010, 3900, 1200, 315);
    Obs_ = Label(this, "Obs", QStringLiteral("Obs"));
    Place(Obs_, 240, 4425, 345, 195);
    edtGXVPdetobs_ = new shell::TextBox(QStringLiteral("edtGXVPdetobs"), this);
    edtGXVPdetobs_->setMaxLength(80);
    edtGXVPdetobs_->setFont(shell::BoxFont());
    Place(edtGXVPdetobs_, 705, 4365, 4245, 315);
    // The panels are lowered first and the background last, so the background ends up beneath
    // them.
    for (QWidget* r : {static_cast<QWidget*>(rect8), Cuad_1_})
        r->lower();
    background_->lower();

    // Watching these boxes lets eventFilter read each one as the user leaves it.
    for (QWidget* w : std::initializer_list<QWidget*>{edtGXVPdetliqnro_, edtGXVPdetliqano_, edtGXVPdetimpdeu_,
                                                      edtGXVPdetobs_})
        w->installEventFilter(this);
    for (QAbstractButton* b : percibeGroup_->buttons())
        b->installEventFilter(this);
    for (QAbstractButton* b : repuGroup_->buttons())
        b->installEventFilter(this);

    // Id 1 means "N" and anything else "S". Clicks echoed while radGXVRXpercibe sets the group, or
    // a re-click of the current value, are ignored so choosePerceived does not clear fields again.
    connect(percibeGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        const std::string value = id == 1 ? "N" : "S";
        if (settingGroups_ || value == percibe_)
            return;
        runEvent([this, value] {
            percibe_ = value;
            choosePerceived();
        });
    });
    // reason_ is stored 1-based: clicking "Fac. de Pago" (id 1) sets 2, which chooseReason
    // relabels as a payment plan.
    connect(repuGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        if (settingGroups_ || id + 1 == reason_)
            return;
        runEvent([this, id] {
            reason_ = id + 1;
            chooseReason();
        });
    });
    onClick(Grabo_, [this] { save(); });
    onClick(Btn_cancel_, [this] { askClose(); });
}

void WPERCIBE::GXObjDsp(int& frAV12Avisa, std::string& frAV13Xperci, int& frAV14Xrepu2, long& frAV16Pdetli,
                        int& frAV15Pdetli, Money& frAV17Pdetim, Money& frAV18Pdetim) {
    shell::WaitingEntry<WPERCIBE> f;
    // When the form cannot be opened, every parameter stays unchanged.
    if (!f)
        return;
    // The computed tax must be in place before run, because readField compares the paid amount
    // against it.
    f->computed_ = frAV18Pdetim;
    if (!f.run())
        return;
    // Reached only when run succeeds; the five answers are copied only when accepted_ is 1, so a
    // cancel returns 0 and leaves them as they were.
    frAV12Avisa = f->accepted_;
    if (f->accepted_ == 1) {
        frAV13Xperci = f->percibe_;
        frAV14Xrepu2 = f->reason_;
        frAV16Pdetli = f->number_;
        frAV15Pdetli = f->year_;
        frAV17Pdetim = f->paid_;
    }
}

std::vector<std::pair<QString, QString>> WPERCIBE::ownMenuItems() const {
    return {{QStringLiteral("Grabar"), QStringLiteral("Grabar")}};
}

bool WPERCIBE::ownCommand(const QString& id) {
    if (id != QStringLiteral("Grabar"))
        return false;
    runEvent([this] { save(); });
    return true;
}

// Clears every answer. After this, percibe_ is empty and reason_ is 0, which display shows as no
// option selected.
void WPERCIBE::gx_Init_all() {
    percibe_.clear();
    reason_ = 0;
    number_ = 0;
    year_ = 0;
    paid_ = Money{};
    obs_.clear();
    accepted_ = 0;
    amountError_ = 0;
}

void WPERCIBE::loadPictures() {
    background_->load();
    ButtonPicture(Grabo_, QStringLiteral(".\\Grabar.jpg"), QStringLiteral("Grabar"));
    ButtonPicture(Btn_cancel_, QStringLiteral(".\\Cancelar2.jpg"), QStringLiteral("Salir"));
}

// Each opening starts as perceived ("S") with reasons and observations hidden; a new answer must
// be accepted again.
void WPERCIBE::startEvent() {
    accepted_ = 0;
    percibe_.assign(1, 'S');
    showReasons(false);
    Obs_->hide();
    edtGXVPdetobs_->hide();
    amountError_ = 0;
}

// Code 4 refreshes; code 7 runs Gx_Enter_exec, which also only refreshes.
void WPERCIBE::GXMoveMnu(int code) {
    if (code == 4)
        refresh();
    else if (code == 7)
        Gx_Enter_exec();
}

void WPERCIBE::Gx_Enter_exec() { refresh(); }

void WPERCIBE::radGXVRXpercibe(const std::string& value) {
    settingGroups_ = true;
    // "S" selects option 0 and "N" option 1; any other value, such as the empty string after
    // gx_Init_all, clears both.
    Select(percibeGroup_, value == "S" ? 0 : value == "N" ? 1 : -1);
    settingGroups_ = false;
}

void WPERCIBE::radGXVRXrepu(int value) {
    settingGroups_ = true;
    // Values 1 to 4 select options 0 to 3; 0 or anything out of range clears the group.
    Select(repuGroup_, value >= 1 && value <= 4 ? value - 1 : -1);
    settingGroups_ = false;
}

void WPERCIBE::display() {
    radGXVRXpercibe(percibe_);
    radGXVRXrepu(reason_);
    edtGXVPdetliqnro_->setIntValue(number_);
    edtGXVPdetliqano_->setIntValue(year_);
    edtGXVPdetimpdeu_->setValue(paid_);
    edtGXVPdetobs_->setText(QString::fromStdString(TrimRight(obs_)));
}

void WPERCIBE::showReasons(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{Cuad_1_, Tit1_, Tit2_, Tit3_, PnlradGXVXrepu_, edtGXVPdetliqnro_,
                                                      edtGXVPdetliqano_, edtGXVPdetimpdeu_})
        w->setVisible(shown);
}

// Going back to "S" zeroes amount, year and number, so values typed while "N" was chosen are not
// returned.
void WPERCIBE::choosePerceived() {
    if (percibe_ != "S") {
        showReasons(true);
    } else {
        showReasons(false);
        paid_ = Money{};
        year_ = 0;
        number_ = 0;
    }
    refresh();
}

// Reason 2 relabels the boxes as plan number and total tax. Leaving "Otras Causas" drops the
// observations, which only that reason shows.
void WPERCIBE::chooseReason() {
    const bool plan = reason_ == 2;
    Tit2_->setText(plan ? QStringLiteral("Nro Plan Pago") : QStringLiteral("Nro Liquidación"));
    Tit3_->setText(plan ? QStringLiteral("Total Impuesto") : QStringLiteral("Importe Pagado"));
    const bool other = reason_ == kOtherCauses;
    if (!other)
        obs_.clear();
    Obs_->setVisible(other);
    edtGXVPdetobs_->setVisible(other);
    refresh();
}

// Fields are read only while the form is open and no close has been asked, so leaving a box as the
// window closes runs no checks.
bool WPERCIBE::eventFilter(QObject* watched, QEvent* event) {
    if (shell::IsUserLeave(watched, event) && isOpen() && !closeAsked())
        runEvent([this, watched] { readField(watched); });
    return FormBase::eventFilter(watched, event);
}

// Copies the left box into its member. Reading the amount while "N" is chosen clears the amount
// error; the observations decide it again. With computed 100, paid 80 and empty observations,
// amountError_ becomes 1 and save refuses. Any non-empty text clears it.
void WPERCIBE::readField(QObject* field) {
    if (field == edtGXVPdetliqnro_) {
        number_ = static_cast<long>(edtGXVPdetliqnro_->intValue());
    } else if (field == edtGXVPdetliqano_) {
        year_ = static_cast<int>(edtGXVPdetliqano_->intValue());
    } else if (field == edtGXVPdetimpdeu_) {
        paid_ = edtGXVPdetimpdeu_->value();
        if (percibe_ == "N")
            amountError_ = 0;
    } else if (field == edtGXVPdetobs_) {
        obs_ = edtGXVPdetobs_->value();
        if (percibe_ == "N" && paid_ < computed_) {
            if (!TrimRight(obs_).empty()) {
                amountError_ = 0;
            } else {
                display();
                say(kObservations);
                amountError_ = 1;
            }
        }
    }
    display();
}

// Redisplays before and after the message so the boxes show the members around the modal box.
void WPERCIBE::say(const std::string& text) {
    display();
    dialogs().message(text, BoxIcon::Information);
    display();
}

// Rules in order: a pending amount error blocks; anything but "N" is accepted. Otherwise number
// and year must be non-zero, "Otras Causas" needs observations, and the paid amount must be
// positive unless the reason is "Otras Causas". For example, "N" with number 12, a year, reason 1
// and paid 0 gets "Complete los valores. No Graba".
void WPERCIBE::save() {
    // The field being left is read first; a focus-out already did when the user clicked.
    if (QWidget* f = focusWidget(); f && (f == edtGXVPdetliqnro_ || f == edtGXVPdetliqano_ ||
                                          f == edtGXVPdetimpdeu_ || f == edtGXVPdetobs_)) {
        if (auto* line = qobject_cast<QLineEdit*>(f); line && line->isModified()) {
            readField(f);
            line->setModified(false);
        }
    }
    if (amountError_ != 0) {
        say("Debe Ingresar un Importe mayor o igual al Total Calculado");
        return;
    }
    bool accept = false;
    if (TrimRight(percibe_) != "N") {
        accept = true;
    } else if (number_ == 0 || year_ == 0) {
        say(kComplete);
    } else if (TrimRight(obs_).empty() && reason_ == kOtherCauses) {
        say(kObservations);
        say(kComplete);
    } else if (reason_ == kOtherCauses || paid_ > Money{}) {
        accept = true;
    } else {
        say(kComplete);
    }
    if (!accept)
        return;
    // accepted_ is what GXObjDsp reads after the form closes to decide whether to hand the answers
    // back.
    accepted_ = 1;
    askClose();
}

}  // namespace tarvi::operations
