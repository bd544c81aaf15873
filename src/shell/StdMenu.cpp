/*
 * Holds the standard menu and toolbar tables and carries out their commands on the frame's active
 * form. GXStdMenu and GXStdToolbar hand fixed tables to the frame's menu and toolbar managers.
 * GXStdAction routes a command id. Navigation ids go through kMoves to the form's GXMoveMnu, run
 * as one of its events. Edit ids act on the form's focused line edit through the clipboard. The
 * other ids go to the frame, the help document or the about box.
 */
#include "shell/StdMenu.h"

#include "shell/About.h"
#include "shell/Boxes.h"
#include "shell/AppEnv.h"
#include "shell/Documents.h"
#include "shell/FormBase.h"
#include "shell/Frame.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>

namespace tarvi::shell {

namespace {

// Popups first, then the items, in this order.
const MenuEntryDef kStdEntries[] = {
    {1, 0, "&Archivo", "Gx_file"},
    {4, 0, "&Editar", "Gx_edit"},
    {11, 0, "&Ver", "Gx_view"},
    {12, 0, "A&cciones", "Gx_actions"},
    {24, 0, "Ven&tana", "Gx_window"},
    {27, 0, "A&yuda", "Gx_help"},
    {2, 1, "C&errar", "Gx_close", ""},
    {3, 1, "Sa&lir", "Gx_exit", ""},
    {5, 4, "Cor&tar", "Gx_cut", "Ctrl+X"},
    {6, 4, "&Copiar", "Gx_copy", "Ctrl+C"},
    {7, 4, "&Pegar", "Gx_paste", "Ctrl+V"},
    {8, 4, "Suprimir", "Gx_delete", ""},
    {9, 4, "-", "Gx_sep", ""},
    {10, 4, "Seleccionar &Todo", "Gx_selectall", ""},
    {13, 11, "&Anterior", "Gx_prev", ""},
    {14, 11, "&Siguiente", "Gx_next", ""},
    {15, 11, "&Primero", "Gx_first", ""},
    {16, 11, "&Ultimo", "Gx_last", ""},
    {17, 11, "-", "Gx_sep", ""},
    {18, 11, "Barra de Botones", "Gx_toolbar", ""},
    {19, 11, "Barra de Estado", "Gx_statusbar", "", true},
    {20, 12, "Confir&mar", "Gx_confirm", ""},
    {21, 12, "Seleccionar", "Gx_select", ""},
    {22, 12, "Renovar", "Gx_refresh", ""},
    {23, 12, "Eliminar Registro", "Gx_delrec", ""},
    {25, 24, "&Cascada", "Gx_cascade", ""},
    {26, 24, "Ordenar &Iconos", "Gx_arrange", ""},
    {28, 27, "&Contenido", "Gx_index", ""},
    {29, 27, "&Buscar ...", "Gx_search", ""},
    {30, 27, "-", "Gx_sep", ""},
    {31, 27, "&Acerca de ", "Gx_about", ""},
};

// The focused box of the active form (for copy and select all, a locked one too).
QLineEdit* ActiveTextBox(Frame& frame) {
    FormBase* form = frame.activeForm();
    if (!form)
        return nullptr;
    // The form's own focus widget is tried first; the application's focus widget is the fallback,
    // kept only if it lies inside the form.
    QWidget* focus = form->focusWidget();
    if (!focus)
        focus = QApplication::focusWidget();
    if (!focus || !form->isAncestorOf(focus))
        return nullptr;
    // Null when the focus is not a line edit, so every edit command then does nothing.
    return qobject_cast<QLineEdit*>(focus);
}

// Maps each navigation command id to the MoveCode given to GXMoveMnu; GXStdAction searches this
// table before any other id.
const std::pair<const char*, int> kMoves[] = {
    {"Gx_prev", kMovePrev},     {"Gx_next", kMoveNext},       {"Gx_first", kMoveFirst},
    {"Gx_last", kMoveLast},     {"Gx_refresh", kMoveRefresh}, {"Gx_select", kMoveSelect},
    {"Gx_delrec", kMoveDelete}, {"Gx_confirm", kMoveConfirm},
};

}  // namespace

void GXStdMenu(Frame& frame, int ownItems) {
    frame.menus().build(kStdMenuName, kStdItemTotal, ownItems, kStdEntries);
}

void GXStdToolbar(Frame& frame) {
    ToolbarManager& t = frame.tools();
    // A toolbar already built under the standard name is kept as it is, so a form's activation
    // does not rebuild it.
    if (t.built() == QLatin1String(kStdMenuName))
        return;
    // Entries 38 and 40 carry no id, text or picture; they sit between the cut, copy and paste
    // group, the refresh button and help.
    t.build(QString::fromLatin1(kStdMenuName),
            {{35, "Gx_cut", "Cor&tar", "Cut.bmp", {}},
             {36, "Gx_copy", "&Copiar", "Copy.bmp", {}},
             {37, "Gx_paste", "&Pegar", "Paste.bmp", {}},
             {38, {}, {}, {}, {}},
             {39, "Gx_refresh", "Renovar", "Paint.bmp", {}},
             {40, {}, {}, {}, {}},
             {41, "Gx_help", "A&yuda", "Help.bmp", {}}});
}

bool GXStdAction(Frame& frame, const QString& id) {
    for (const auto& [moveId, code] : kMoves) {
        if (id == QLatin1String(moveId)) {
            // A move runs as an event of the form, so a close it asks for happens after it. A
            // refresh and a confirm read the boxes: asked here, before any form's own move
            // routine, none of them runs while a box holds a text it refuses, and a confirm takes
            // no box whose leave rule has not run (boxesSettled).
            FormBase* form = frame.activeForm();
            const bool refresh = code == kMoveRefresh;
            // Example: Gx_refresh while a box holds a text it refuses stops here (BoxesPass is
            // false) and still returns true. Gx_next skips both checks.
            if (form && (code == kMoveConfirm || refresh) && !(refresh ? BoxesPass(form) : form->boxesSettled()))
                return true;
            if (form)
                form->runEvent([form, code = code] { form->GXMoveMnu(code); });
            return true;
        }
    }
    if (id == QLatin1String("Gx_exit")) {
        frame.close();
    } else if (id == QLatin1String("Gx_close")) {
        if (FormBase* form = frame.activeForm())
            form->requestClose();
    } else if (id == QLatin1String("Gx_cut")) {
        // Cut and delete need TakesValues, so a locked box is left unchanged; copy and select all
        // work on any focused line edit.
        if (auto* box = ActiveTextBox(frame); box && TakesValues(box)) {
            QApplication::clipboard()->setText(box->selectedText());
            // Inserting an empty string replaces the selection, which removes the text just copied
            // to the clipboard.
            box->insert(QString());
        }
    } else if (id == QLatin1String("Gx_copy")) {
        if (auto* box = ActiveTextBox(frame))
            QApplication::clipboard()->setText(box->selectedText());
    } else if (id == QLatin1String("Gx_paste")) {
        if (auto* box = ActiveTextBox(frame))  // a locked box beeps
            PasteInto(box, QApplication::clipboard()->text());
    } else if (id == QLatin1String("Gx_delete")) {
        if (auto* box = ActiveTextBox(frame); box && TakesValues(box))
            box->insert(QString());
    } else if (id == QLatin1String("Gx_selectall")) {
        if (auto* box = ActiveTextBox(frame))
            box->selectAll();
    } else if (id == QLatin1String("Gx_toolbar")) {
        // The new state is the opposite of the current one, and the menu item's check mark is set
        // to match.
        const bool show = frame.toolbar().isHidden();
        frame.toolbar().setVisible(show);
        frame.menus().setChecked(id, show);
    } else if (id == QLatin1String("Gx_statusbar")) {
        const bool show = frame.statusPanels().isHidden();
        frame.statusPanels().setVisible(show);
        frame.menus().setChecked(id, show);
    } else if (id == QLatin1String("Gx_cascade")) {
        frame.cascade();
    } else if (id == QLatin1String("Gx_arrange")) {
        frame.tileHorizontally();
    } else if (id == QLatin1String("Gx_index") || id == QLatin1String("Gx_search")) {
        // Help opens only when an AppEnv exists, since its dialogs are needed to open the
        // document.
        if (AppEnv::exists())
            OpenProgramDocument(AppEnv::current().dialogs(), kHelpFile);
    } else if (id == QLatin1String("Gx_about")) {
        WGXABOUT::GXObjDsp();
    }
    // Every id reaches this line and returns true, matched or not.
    return true;
}

void GXStdKeys(int& /*key*/, int /*shift*/) {}

}  // namespace tarvi::shell
