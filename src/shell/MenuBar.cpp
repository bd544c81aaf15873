/*
 * MenuBarManager fills a QMenuBar from tables of numbered entries and keeps each entry in entries_
 * by its number, with its action and, for a popup, its QMenu. An entry names its parent by number,
 * so a parent popup has to be added before its children. Rebuilding the menu that is already built
 * drops only the form items numbered above itemTotal_, which addOwnItems adds. Each triggered item
 * and each toolbar button hands its id to route_. ToolbarManager rebuilds a QToolBar and finds its
 * actions by key.
 */
#include "shell/MenuBar.h"

#include "shell/Pictures.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace tarvi::shell {

MenuBarManager::MenuBarManager(QMenuBar& bar, std::function<void(const QString&)> route)
    : bar_(bar), route_(std::move(route)) {}

// Takes every action off the bar and schedules each popup menu for deletion. The owner and the
// saved states are kept, so they outlast a change of menu.
void MenuBarManager::clear() {
    bar_.clear();
    for (auto& [n, e] : entries_)
        if (e.menu)
            e.menu->deleteLater();
    entries_.clear();
    built_.clear();
    itemTotal_ = 0;
    itemCount_ = 0;
}

void MenuBarManager::setBuilt(const QString& name, int itemTotal, int itemCount) {
    built_ = name;
    itemTotal_ = itemTotal;
    itemCount_ = itemCount;
}

// When this name is built already, the table is not read again: the form items go, and the count
// becomes ownItems + itemTotal (3 and 40 give 43). Otherwise a zero parent makes a top-level popup
// and any other parent makes an item, so a table makes no nested popup.
void MenuBarManager::build(const char* name, int itemTotal, int ownItems, const MenuEntryDef* entries,
                           size_t count) {
    if (built_ == QLatin1String(name)) {
        removeOwnItems();
        setItemCount(ownItems + itemTotal);
        return;
    }
    if (!built_.isEmpty())
        clear();
    setBuilt(QString::fromLatin1(name), itemTotal, ownItems + itemTotal);
    for (size_t i = 0; i < count; ++i) {
        const MenuEntryDef& e = entries[i];
        const QString caption = QString::fromUtf8(e.caption);
        const QString id = QString::fromLatin1(e.id);
        if (e.parent == 0)
            addPopup(e.number, 0, caption, id);
        else
            addItem(e.number, e.parent, caption, id, QString::fromLatin1(e.shortcut), e.checked);
    }
}

// Zero stands for the bar itself. Any other number gives that entry's menu, or null when no entry
// has the number or the entry is an item.
QWidget* MenuBarManager::parentWidget(int parent) const {
    if (parent == 0)
        return &bar_;
    auto it = entries_.find(parent);
    return it != entries_.end() ? it->second.menu : nullptr;
}

void MenuBarManager::addPopup(int number, int parent, const QString& caption, const QString& id) {
    Entry e{number, parent, id, nullptr, nullptr};
    auto* menu = new QMenu(caption, &bar_);
    menu->setObjectName(id);
    if (parent == 0) {
        e.action = bar_.addMenu(menu);
    } else if (auto* p = qobject_cast<QMenu*>(parentWidget(parent))) {
        e.action = p->addMenu(menu);
    } else {
        delete menu;
        return;
    }
    // restoreStates touches only an entry whose action carries its id as data.
    e.action->setData(id);
    e.menu = menu;
    entries_[number] = e;
}

void MenuBarManager::addItem(int number, int parent, const QString& caption, const QString& id,
                             const QString& shortcut, bool checked) {
    QWidget* p = parentWidget(parent);
    if (!p)
        return;
    QAction* action = nullptr;
    if (caption == QLatin1String("-")) {
        action = new QAction(&bar_);
        action->setSeparator(true);
    } else {
        // The shortcut is display text only, put after a tab so that the menu shows it in its
        // shortcut column; no key sequence is set.
        action = new QAction(shortcut.isEmpty() ? caption : caption + QLatin1Char('\t') + shortcut, &bar_);
        action->setData(id);
        action->setObjectName(id);
        if (checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The id is copied into the lambda, so each item routes its own id.
        QObject::connect(action, &QAction::triggered, &bar_, [this, id] { route_(id); });
    }
    p->addAction(action);
    entries_[number] = Entry{number, parent, id, action, nullptr};
}

void MenuBarManager::addOwnItems(const QString& parentId,
                                 const std::vector<std::pair<QString, QString>>& captionAndId) {
    // Zero means that no popup was found. If several popups share parentId, the highest-numbered
    // one wins, because the loop does not stop at a match.
    int parent = 0;
    for (auto& [n, e] : entries_)
        if (e.menu && e.id == parentId)
            parent = n;
    if (parent == 0)
        return;
    // Numbering above itemTotal is what lets removeOwnItems find these items later: with an
    // itemTotal of 40 they become 41, 42 and on.
    int number = itemTotal_ + 1;
    for (const auto& [caption, id] : captionAndId)
        addItem(number++, parent, caption, id);
}

void MenuBarManager::removeOwnItems() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Popups stay even when numbered above itemTotal. Items are taken off their parent menu
        // before their action is deleted later.
        if (it->first > itemTotal_ && !it->second.menu) {
            if (auto* p = parentWidget(it->second.parent))
                p->removeAction(it->second.action);
            it->second.action->deleteLater();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

QAction* MenuBarManager::action(int number) const {
    auto it = entries_.find(number);
    return it != entries_.end() ? it->second.action : nullptr;
}

QAction* MenuBarManager::actionById(const QString& id) const {
    for (const auto& [n, e] : entries_)
        if (e.id == id)
            return e.action;
    return nullptr;
}

QMenu* MenuBarManager::popupById(const QString& id) const {
    for (const auto& [n, e] : entries_)
        if (e.menu && e.id == id)
            return e.menu;
    return nullptr;
}

std::vector<int> MenuBarManager::numbers() const {
    std::vector<int> out;
    for (const auto& [n, e] : entries_)
        out.push_back(n);
    return out;
}

// The action is made checkable first, because a QAction ignores setChecked while it is not
// checkable.
void MenuBarManager::setChecked(const QString& id, bool checked) {
    if (auto* a = actionById(id)) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool MenuBarManager::isChecked(const QString& id) const {
    auto* a = actionById(id);
    return a && a->isChecked();
}

// Without an owner nothing is saved. The owner's earlier snapshot is replaced by the caption,
// enabled, checked and visible flags of every entry, popups included.
void MenuBarManager::saveStates() {
    if (owner_.isEmpty())
        return;
    auto& states = saved_[owner_];
    states.clear();
    for (const auto& [n, e] : entries_)
        states[n] = {e.action->text(), e.action->isEnabled(), e.action->isChecked(), e.action->isVisible()};
}

void MenuBarManager::restoreStates(const QString& formName) {
    auto it = saved_.find(formName);
    if (it == saved_.end())
        return;
    for (const auto& [n, s] : it->second) {
        auto e = entries_.find(n);
        // Skips numbers that are no longer built, and entries whose action does not carry the
        // entry's id as data, as happens with a separator that has an id.
        if (e == entries_.end() || e->second.id != e->second.action->data().toString())
            continue;
        e->second.action->setText(s.caption);
        e->second.action->setEnabled(s.enabled);
        if (s.checked)
            e->second.action->setCheckable(true);
        e->second.action->setChecked(s.checked);
        e->second.action->setVisible(s.visible);
    }
}

ToolbarManager::ToolbarManager(QToolBar& bar, std::function<void(const QString&)> route)
    : bar_(bar), route_(std::move(route)) {}

void ToolbarManager::clear() {
    bar_.clear();
    byKey_.clear();
    built_.clear();
}

// Always starts from an empty bar; an empty key makes a separator.
void ToolbarManager::build(const QString& name, const std::vector<ToolButtonDef>& buttons) {
    clear();
    built_ = name;
    for (const auto& b : buttons) {
        if (b.key.isEmpty()) {
            bar_.addSeparator();
            continue;
        }
        QIcon icon = LoadIcon(b.picture);
        // The label is used if set, else the tooltip without its ampersands ("&Grabar" gives
        // "Grabar"), else the key.
        QString label = !b.label.isEmpty() ? b.label : b.tooltip.isEmpty() ? b.key : QString(b.tooltip).remove(QLatin1Char('&'));
        QAction* a = icon.isNull() ? bar_.addAction(label) : bar_.addAction(icon, label);
        a->setObjectName(b.key);
        a->setToolTip(b.tooltip);
        a->setData(b.key);
        const QString key = b.key;
        QObject::connect(a, &QAction::triggered, &bar_, [this, key] { route_(key); });
        byKey_[b.key] = a;
    }
    bar_.setToolButtonStyle(Qt::ToolButtonFollowStyle);
}

QAction* ToolbarManager::actionByKey(const QString& key) const {
    auto it = byKey_.find(key);
    return it != byKey_.end() ? it->second : nullptr;
}

}  // namespace tarvi::shell
