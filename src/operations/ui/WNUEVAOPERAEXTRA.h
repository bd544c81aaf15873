// WNUEVAOPERAEXTRA "Nueva Operación Extraña Jurisdicción": the operation entry of a deed of
// another jurisdiction (protocol "E"). The panel of WNUEVAOPERA with the notary's name and CUIT,
// real-estate codes only, and the other jurisdiction's date rules.
#pragma once

#include "operations/ui/WNUEVAOPERA.h"
#include "db/Outcome.h"

namespace tarvi::db {
class Recordset;
}

namespace tarvi::operations {

class WNUEVAOPERAEXTRA : public WNUEVAOPERA {
    Q_OBJECT
public:
    static constexpr const char* kName = "WNUEVAOPERAEXTRA";
    WNUEVAOPERAEXTRA();
    ~WNUEVAOPERAEXTRA() override;

    // The eight parameters of WNUEVAOPERA, written back unchanged.
    static void GXObjDsp(std::string& frAV35Maeage, int& frAV7Pcabesa, int& frAV8Pcabesb, long& frAV6Pcabesn,
                         std::string& frAV5Pcabesp, int& frAV57Pcabes, Date& frAV36Pcabfe,
                         std::string& frAV68Xinmue);

    PanelVariant variant() const override { return PanelVariant::OtherJurisdiction; }

protected:
    QStringList protocols() const override;
    const Notary* notary() const override { return &notary_; }
    bool pickerAllowed() override;
    bool codeCheckAllowed() override;
    bool readOwnBox(QWidget* box) override;
    void displayOwn() override;
    // The notary comes first: the code check asks for it.
    QWidget* firstBox() const override;
    bool fillsBeforeTheCode(const QWidget* box) const override;
    void gx_Init_all() override;
    void openTables() override;
    void onUnload() override;

private:
    // Whether the code is a real-estate code of the nomenclator: Done (it is), NotFound (it is
    // not), Locked / Failed (OPERA could not be read: nothing is known of the code).
    db::RecordOutcome realEstateCheck(int code);

    Notary notary_;
    bool realEstate_ = false;
    std::unique_ptr<db::Recordset> opera_;
    shell::TextBox* edtGXVPdetobs_ = nullptr;
    shell::NumberBox* edtGXVPdetexcuil_ = nullptr;
};

}  // namespace tarvi::operations
