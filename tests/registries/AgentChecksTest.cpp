// The agent's save checks, without a window: each refusal in its place, none for an agent
// that may be stored.
#include "registries/AgentChecks.h"

#include "RegistryRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvi::registries {
namespace {

using Strings = std::vector<std::string>;

// Each case starts from a sample agent that passes every check, changes one thing, and expects
// exactly the listed messages in that order. From the cases, the register count is accepted from 1
// to 5, and locality code 0 and an empty postal code each give their own "Ingrese Localidad". A
// deed A number of 0 is accepted with its year left as it is, but refused together with a year of
// 2012.
TEST(AgentSaveChecks, EachFailingFieldGivesItsMessage) {
    struct Case {
        const char* what;
        // The postal code is passed on its own beside the record, so a case can blank it without
        // touching the record.
        std::function<void(AgentRecord&, std::string& postal)> change;
        Strings messages;
    };
    const Case cases[] = {
        {"clean", [](AgentRecord&, std::string&) {}, {}},
        {"agent", [](AgentRecord& a, std::string&) { a.maeAgente = "  "; }, {"Nro Agente Erróneo!"}},
        {"cuit", [](AgentRecord& a, std::string&) { a.maeCuit = TaxId{}; }, {"CUIT Incorrecto"}},
        // Without a role nothing of the titular is asked for.
        {"role", [](AgentRecord& a, std::string&) { a.maeTitAds.clear(); }, {"Ingrese Titular ó Adscripto"}},
        {"name", [](AgentRecord& a, std::string&) { a.maeNombre = " "; }, {"Ingrese Nombre"}},
        {"register", [](AgentRecord& a, std::string&) { a.maeNroReg = 0; }, {"Ingrese Nro Registro"}},
        {"letter", [](AgentRecord& a, std::string&) { a.maeLet.clear(); }, {"Ingrese Letra"}},
        {"rec 0", [](AgentRecord& a, std::string&) { a.maeRec = 0; }, {"Nro de Registro Incorrecto"}},
        {"rec 6", [](AgentRecord& a, std::string&) { a.maeRec = 6; }, {"Nro de Registro Incorrecto"}},
        {"rec 5", [](AgentRecord& a, std::string&) { a.maeRec = 5; }, {}},
        {"reg", [](AgentRecord& a, std::string&) { a.maeReg = -1; }, {"Nro de Registro Incorrecto"}},
        {"start", [](AgentRecord& a, std::string&) { a.maeFecIni = EmptyDate; }, {"Ingrese Fecha de Inicio"}},
        {"street", [](AgentRecord& a, std::string&) { a.maeCalle.clear(); }, {"Ingrese Calle"}},
        {"postal", [](AgentRecord&, std::string& p) { p = "  "; }, {"Ingrese Localidad"}},
        {"locality", [](AgentRecord& a, std::string&) { a.locCod = 0; }, {"Ingrese Localidad"}},
        {"both", [](AgentRecord& a, std::string& p) { a.locCod = 0; p.clear(); },
         {"Ingrese Localidad", "Ingrese Localidad"}},
        {"phone", [](AgentRecord& a, std::string&) { a.maeTel.clear(); }, {"Ingrese Nro Teléfono"}},
        // The titular's data are asked of an adscripto only.
        {"titular's, titular", [](AgentRecord& a, std::string&) { a.maeTNom.clear(); a.maeTCuit = TaxId{}; a.maeTAgente.clear(); }, {}},
        {"titular's, adscripto",
         [](AgentRecord& a, std::string&) {
             // Making the agent an adscripto makes the titular's name, CUIT and agent number
             // required, and they are refused in that order.
             a.maeTitAds = "A";
             a.maeTNom.clear();
             a.maeTCuit = TaxId{};
             a.maeTAgente.clear();
         },
         {"Ingrese Nombre del Titular", "Ingrese CUIT del Titular", "Ingrese Nro Agente del Titular"}},
        {"deed A", [](AgentRecord& a, std::string&) { a.maeEscNro = 0; a.maeEscAno = 2012; },
         {"Ingrese Nro Escritura A", "Ingrese Año Escritura A. Debe ser mayor o igual a 2013"}},
        {"deed A, number 0 in 2013", [](AgentRecord& a, std::string&) { a.maeEscNro = 0; }, {}},
        {"deed B", [](AgentRecord& a, std::string&) { a.maeEscBNro = 0; a.maeEscBAno = 0; },
         {"Ingrese Nro Escritura B", "Ingrese Año Escritura B. Debe ser mayor o igual a 2013"}},
        {"deed B year", [](AgentRecord& a, std::string&) { a.maeEscBAno = 2012; },
         {"Ingrese Año Escritura B. Debe ser mayor o igual a 2013"}},
    };
    // A fresh agent and postal code for each case keep one case's change out of the next.
    for (const Case& c : cases) {
        AgentRecord a = test::SampleAgent("S-100", 20123456786);
        std::string postal = "3000";
        c.change(a, postal);
        // The case name is streamed so that a failing case can be found in the output.
        EXPECT_EQ(CheckAgentForSave(a, postal), c.messages) << c.what;
    }
}

// The default record gets the adscripto role so the titular messages appear, and the empty postal
// code adds the second locality message. Because a role is set, "Ingrese Titular ó Adscripto" is
// not among the expected messages.
TEST(AgentSaveChecks, AnEmptyAgentGetsEveryMessageInTheEditorsOrder) {
    AgentRecord a;
    a.maeTitAds = "A";
    EXPECT_EQ(CheckAgentForSave(a, ""),
              (Strings{"Nro Agente Erróneo!", "CUIT Incorrecto", "Ingrese Nombre", "Ingrese Nro Registro",
                       "Ingrese Letra", "Nro de Registro Incorrecto", "Nro de Registro Incorrecto",
                       "Ingrese Fecha de Inicio", "Ingrese Calle", "Ingrese Localidad", "Ingrese Localidad",
                       "Ingrese Nro Teléfono", "Ingrese Nombre del Titular", "Ingrese CUIT del Titular",
                       "Ingrese Nro Agente del Titular", "Ingrese Nro Escritura A",
                       "Ingrese Año Escritura A. Debe ser mayor o igual a 2013", "Ingrese Nro Escritura B",
                       "Ingrese Año Escritura B. Debe ser mayor o igual a 2013"}));
}

}  // namespace
}  // namespace tarvi::registries
