/*
 * Builds the application menu bar and toolbar on the frame from fixed tables. AppMenuBar hands the
 * fourteen-row entry table and the caller's count of own items to the frame's menu manager.
 * AppToolbar builds the two-button toolbar only when the toolbar manager does not already hold one
 * under the same name. AppMenuKeys is a key hook that does nothing.
 */
#include "app/AppMenu.h"

#include "shell/Frame.h"

namespace tarvi::shell {

namespace {
// In each row the second number is either 0 or the first number of an earlier row.
const MenuEntryDef kAppEntries[] = {
    {2, 0, "&Archivo", "Padron"},
    {3, 2, "&Salir", "Gx_exit"},
    {4, 0, "Cons&ultas", "Id_consultas"},
    {5, 4, "&Padrón de Contribuyentes", "Id_contribuyentes"},
    {6, 4, "&Nomenclador de Operaciones", "Id_nomenclador_de_actividades"},
    {7, 0, "&Mantenimiento", "Id_mantenimiento"},
    {8, 7, "Tabla de Vencimientos", "Id_tabla_de_vencimientos"},
    {9, 7, "Tabla de Días No Laborables", "Id_tabla_de_das_no_laborables"},
    {10, 7, "Localidades", "Id_localidades"},
    {11, 7, "Salvar Datos del Sistema", "Id_salvar_datos_del_sistema"},
    {12, 7, "Restaurar Datos del Sistema", "Id_restaurar_datos_del_sistema"},
    {13, 0, "&Ayuda", "Gx_help"},
    {14, 13, "&Acerca de", "Acerca"},
    {15, 13, "Manual del Usuario", "Id_manual_del_usuario"},
};
}  // namespace

void AppMenuBar(Frame& frame, int ownItems) {
    frame.menus().build(kAppMenuName, kAppItemTotal, ownItems, kAppEntries);
}

void AppToolbar(Frame& frame) {
    ToolbarManager& t = frame.tools();
    // Returning early when a toolbar already exists under the same name keeps repeated calls from
    // rebuilding the same two buttons.
    if (t.built() == QLatin1String(kAppMenuName))
        return;
    t.build(QString::fromLatin1(kAppMenuName),
            {{17, "Id_contribuyentes", QString::fromUtf8("Padrón de Contribuyentes"), "Trabajar con DDJJ1.bmp", {}},
             {18, "Gx_about", {}, "Nuevo1.bmp", QStringLiteral("Acerca de")}});
}

void AppMenuKeys(int /*key*/, int /*shift*/) {}

}  // namespace tarvi::shell
