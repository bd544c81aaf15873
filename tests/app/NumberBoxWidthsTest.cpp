// Every number box of every form is wide enough for its largest value, drawn in the box's own
// font inside the line edit's frame and margins: a box laid out by the form's designed twips
// (drawn on a wider font than the designed one) grows rather than cut the first digit or the
// last decimal of a figure it holds. What a person can type bounds a box's value only where a
// person types it: a box the program fills with a figure it works out (a tax, a total) shows
// more than its digits, so those boxes are named here with the largest figure they can show.
#include "support/FormTestSupport.h"

#include "calendar/ui/TVENAGENTE.h"
#include "calendar/ui/WGX00J0.h"
#include "deed_entry/ui/DeedEditor.h"
#include "deeds/ui/WOPERACIONES.h"
#include "nomenclator/ui/WCONSULTANOMENCLADOR.h"
#include "operations/ui/WCARGAPADRONMODIF.h"
#include "operations/ui/WNUEVAOPERA.h"
#include "operations/ui/WNUEVAOPERAEXTRA.h"
#include "operations/ui/WPARTIDAINMOBILIARIA.h"
#include "operations/ui/WPERCIBE.h"
#include "operations/ui/WVISUALIZAOPERA.h"
#include "payments/ui/WCARGAPAGO.h"
#include "payments/ui/WPAGOSADELANTADOS.h"
#include "registries/ui/TLOCALIDAD.h"
#include "registries/ui/WAGENTES.h"
#include "registries/ui/WDATOS.h"
#include "registries/ui/WDATOSCONTRIB.h"
#include "registries/ui/WELIMINAAGENTE.h"
#include "registries/ui/WLOCALIDAD.h"
#include "registries/ui/WPADRON.h"
#include "shell/Boxes.h"
#include "statements/ui/WDECLARACIONMENSUAL.h"
#include "statements/ui/WNUEVADECLA.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionFrame>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tarvi::test {
namespace {

// The room a line edit gives its text: the style's contents rect, less the text margins and the
// line edit's own two pixels a side.
int TextRoom(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

template <class Form>
std::function<std::unique_ptr<shell::FormBase>()> Make() {
    return [] { return std::make_unique<Form>(); };
}

TEST(NumberBoxWidths, EveryNumberBoxOfEveryFormFitsItsLargestValue) {
    FormHarness h;
    const std::pair<const char*, std::function<std::unique_ptr<shell::FormBase>()>> forms[] = {
        {"WNUEVAOPERA", Make<operations::WNUEVAOPERA>()},
        {"WNUEVAOPERAEXTRA", Make<operations::WNUEVAOPERAEXTRA>()},
        {"WVISUALIZAOPERA", Make<operations::WVISUALIZAOPERA>()},
        {"WPERCIBE", Make<operations::WPERCIBE>()},
        {"WCARGAPADRONMODIF", Make<operations::WCARGAPADRONMODIF>()},
        {"WPARTIDAINMOBILIARIA", Make<operations::WPARTIDAINMOBILIARIA>()},
        {"WPARTIDAINMOBI2", Make<operations::WPARTIDAINMOBI2>()},
        {"WCARGAPAGO", Make<payments::WCARGAPAGO>()},
        {"WPAGOSADELANTADOS", Make<payments::WPAGOSADELANTADOS>()},
        {"WDATOS", Make<registries::WDATOS>()},
        {"WDATOSCONTRIB", Make<registries::WDATOSCONTRIB>()},
        {"WELIMINAAGENTE", Make<registries::WELIMINAAGENTE>()},
        {"WAGENTES", Make<registries::WAGENTES>()},
        {"WPADRON", Make<registries::WPADRON>()},
        {"WLOCALIDAD", Make<registries::WLOCALIDAD>()},
        {"TLOCALIDAD", Make<registries::TLOCALIDAD>()},
        {"WDECLARACIONMENSUAL", Make<statements::WDECLARACIONMENSUAL>()},
        {"WNUEVADECLA", Make<statements::WNUEVADECLA>()},
        {"TVENAGENTE", Make<calendar::TVENAGENTE>()},
        {"WGX00J0", Make<calendar::WGX00J0>()},
        {"WNUEVAPERCEPCION", Make<deed_entry::WNUEVAPERCEPCION>()},
        {"WNUEVAPERCEPCIONEXTRA", Make<deed_entry::WNUEVAPERCEPCIONEXTRA>()},
        {"WMODFICAPERCEPCION", Make<deed_entry::WMODFICAPERCEPCION>()},
        {"WOPERACIONES", Make<deeds::WOPERACIONES>()},
        {"WCONSULTANOMENCLADOR", Make<nomenclator::WCONSULTANOMENCLADOR>()},
    };
    // The largest values the faults were seen with, as their boxes show them. A tax is at most
    // its base (no rate is above 100 %, and a code's rate reaches it); a total can reach the
    // largest amount there is.
    const QString base = QStringLiteral("9999999999999.99");
    const QString anyTotal = QStringLiteral("922337203685477.58");
    const std::map<std::string, QString> largest = {
        {"WNUEVAOPERA/edtGXVPdetbimp", base},
        {"WNUEVAOPERA/edtGXVOperaimpfijo2", QStringLiteral("99999.99")},
        {"WNUEVAOPERA/edtGXVPdetimpcalc", base},
        {"WNUEVAOPERA/edtGXVPdetalic", QStringLiteral("100.000")},
        {"WVISUALIZAOPERA/edtGXVPdetalic", QStringLiteral("100.000")},
        {"WNUEVAOPERA/edtGXVPdetimpsel", base},
        {"WNUEVAOPERAEXTRA/edtGXVPdetimpcalc", base},
        {"WNUEVAOPERAEXTRA/edtGXVPdetimpsel", base},
        {"WVISUALIZAOPERA/edtGXVPdetimpcalc", base},
        {"WVISUALIZAOPERA/edtGXVPdetimpsel", base},
        {"WNUEVAPERCEPCION/edtGXVXtotal", anyTotal},
        {"WNUEVAPERCEPCIONEXTRA/edtGXVXtotal", anyTotal},
        {"WMODFICAPERCEPCION/edtGXVXtotal", anyTotal},
        {"WPARTIDAINMOBILIARIA/edtGXVXtotal", anyTotal},
        {"WPARTIDAINMOBI2/edtGXVXtotal", anyTotal},
        {"WOPERACIONES/edtGXVPcabtotalsel", anyTotal},
        {"WPAGOSADELANTADOS/edtGXVPcabtotalsel", anyTotal},
        {"WPAGOSADELANTADOS/edtGXVXtotalescritura", anyTotal},
        {"WCARGAPAGO/edtGXVPcabbolimporte", anyTotal},
        {"WCARGAPAGO/edtGXVXtotalescritura", anyTotal},
        {"WOPERACIONES/edtGXVXtotalpago", anyTotal},
        {"WDECLARACIONMENSUAL/edtGXVDecmontodepositar", anyTotal},
        {"WCARGAPADRONMODIF/edtGXVPpadvir", QStringLiteral("9999999999.99")},
        {"WCARGAPADRONMODIF/edtGXVPpadvalfis", QStringLiteral("999999999.99")},
        {"WDATOS/edtGXVMaecuit", QStringLiteral("99-99999999-9")},
    };
    std::size_t boxes = 0;
    std::size_t pinned = 0;
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name);
        std::unique_ptr<shell::FormBase> form = make();
        form->show();
        QApplication::processEvents();
        for (shell::NumberBox* box : form->findChildren<shell::NumberBox*>()) {
            const std::string where = std::string(name) + "/" + box->objectName().toStdString();
            SCOPED_TRACE(where);
            ++boxes;
            const QString text = box->largestText();
            if (const auto it = largest.find(where); it != largest.end()) {
                EXPECT_EQ(text.toStdString(), it->second.toStdString());
                ++pinned;
            }
            // The text and the cursor's pixel after it.
            EXPECT_LE(box->fontMetrics().horizontalAdvance(text) + 1, TextRoom(box))
                << text.toStdString() << " in " << box->width() << " pixels";
        }
    }
    EXPECT_GT(boxes, 50u);
    EXPECT_EQ(pinned, largest.size());
}

}  // namespace
}  // namespace tarvi::test
