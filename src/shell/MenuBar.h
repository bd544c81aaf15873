// The menu-bar and toolbar manager of the frame: builds numbered entries into the frame's
// QMenuBar / toolbar, remembers which menu is built ("BMNUBAR", "GXDefMenu" or none), which
// form owns it, and per form the states of its items (caption, enabled, checked, visible),
// saved when another form takes the menu and restored on the form's activation.
// Every triggered entry reports its id through the frame's command router.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace tarvi::shell {

// One entry of a menu table: parent 0 makes a top-level popup.
struct MenuEntryDef {
    int number;
    int parent;
    const char* caption;  // UTF-8
    const char* id;
    const char* shortcut = "";
    bool checked = false;
};

struct MenuItemState {
    QString caption;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
};

class MenuBarManager {
public:
    MenuBarManager(QMenuBar& bar, std::function<void(const QString& id)> route);

    // The name of the menu now built: "BMNUBAR", "GXDefMenu" or empty.
    const QString& built() const { return built_; }
    void clear();
    void setBuilt(const QString& name, int itemTotal, int itemCount);
    // Builds the menu `name` from its table in order, clearing another menu built before; when
    // `name` is built already only the previous form's own items go. Item count n + itemTotal.
    template <size_t N>
    void build(const char* name, int itemTotal, int ownItems, const MenuEntryDef (&entries)[N]) {
        build(name, itemTotal, ownItems, entries, N);
    }
    void build(const char* name, int itemTotal, int ownItems, const MenuEntryDef* entries, size_t count);
    int itemTotal() const { return itemTotal_; }
    int itemCount() const { return itemCount_; }
    void setItemCount(int n) { itemCount_ = n; }

    // Entries by number; parent 0 is the top level. A popup is a submenu; an item is an action
    // (caption "-" makes a separator). shortcut is display text after a tab.
    void addPopup(int number, int parent, const QString& caption, const QString& id);
    void addItem(int number, int parent, const QString& caption, const QString& id,
                 const QString& shortcut = {}, bool checked = false);
    // Own items of a form under the popup whose id is parentId ("Gx_actions"); nothing when
    // the menu built has no such popup. Numbers run from itemTotal + 1.
    void addOwnItems(const QString& parentId, const std::vector<std::pair<QString, QString>>& captionAndId);
    // Removes the items numbered above the item total (the previous form's own items).
    void removeOwnItems();

    QAction* action(int number) const;
    QAction* actionById(const QString& id) const;  // first entry with that id
    QMenu* popupById(const QString& id) const;
    std::vector<int> numbers() const;

    void setChecked(const QString& id, bool checked);
    bool isChecked(const QString& id) const;

    // The form that owns the menu and receives its commands (its name).
    const QString& owner() const { return owner_; }
    void setOwner(const QString& formName) { owner_ = formName; }
    // Saves the states of the owner's items under its name / restores a form's saved states.
    void saveStates();
    void restoreStates(const QString& formName);
    void forgetStates(const QString& formName) { saved_.erase(formName); }

private:
    struct Entry {
        int number = 0;
        int parent = 0;
        QString id;
        QAction* action = nullptr;  // the item, or the popup's menu action
        QMenu* menu = nullptr;      // popups only
    };
    QWidget* parentWidget(int parent) const;
    QMenuBar& bar_;
    std::function<void(const QString&)> route_;
    QString built_;
    QString owner_;
    int itemTotal_ = 0;
    int itemCount_ = 0;
    std::map<int, Entry> entries_;
    std::map<QString, std::map<int, MenuItemState>> saved_;
};

struct ToolButtonDef {
    int number = 0;
    QString key;      // the command id; empty for a separator
    QString tooltip;
    QString picture;  // file name looked up in GraphPath
    QString label;    // text shown when the picture is missing; the tooltip without "&" when empty
};

class ToolbarManager {
public:
    ToolbarManager(QToolBar& bar, std::function<void(const QString& id)> route);
    const QString& built() const { return built_; }
    void clear();
    // Builds the buttons; a button whose picture cannot be loaded shows its tooltip as text
    // (there is no picture folder in every installation, and a bar of empty buttons is useless).
    void build(const QString& name, const std::vector<ToolButtonDef>& buttons);
    QAction* actionByKey(const QString& key) const;
    QToolBar& bar() { return bar_; }

private:
    QToolBar& bar_;
    std::function<void(const QString&)> route_;
    QString built_;
    std::map<QString, QAction*> byKey_;
};

}  // namespace tarvi::shell
