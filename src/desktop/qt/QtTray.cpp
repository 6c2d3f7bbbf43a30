#include "QtTray.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QSet>
#include <QTextDocument>
#include <QWindow>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// Long menus scroll in one column instead of spreading into columns wider than the screen.
class ScrollingMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QString resourceOf(const QString& assetPath) {
    return QStringLiteral(":/") + assetPath;
}

// Qt shows a tooltip that looks like markup as rich text; engine texts (device names chosen by
// other members of the network) must show as written.
QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<html><p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p></html>");
}

// On X11 Qt's menus are override-redirect windows typed _NET_WM_WINDOW_TYPE_NORMAL, which
// compositors and accessibility tools take for a window of their own. Qt's X11 backend reads the
// type from this property of the menu's window whenever it sets the window's flags (as it does
// when it makes the window and when it shows it again), so the property is set once the window
// exists, and the attribute applies it at once.
void typeAsPopupMenu(QMenu* menu) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    menu->winId(); // the window is made, not shown
    if (QWindow* window = menu->windowHandle()) {
        constexpr int popupMenuType = 0x000200; // the backend's PopupMenu
        window->setProperty("_q_xcb_wm_window_type", popupMenuType);
        menu->setAttribute(Qt::WA_X11NetWmWindowTypePopupMenu, false);
        menu->setAttribute(Qt::WA_X11NetWmWindowTypePopupMenu, true);
    }
}

} // namespace

// The actions of one QMenu by identity, and the QMenus of its submenu items.
struct QtTray::Binding {
    QMenu* menu = nullptr;
    QHash<QString, QAction*> actions;
    std::unordered_map<QString, std::unique_ptr<Binding>> submenus;
    // Handed over while the menu was closed: shown when it opens (a submenu of thousands of
    // devices costs nothing until then).
    std::optional<TrayMenu> pending;
};

QtTray::QtTray(MenuOpening opening)
    : m_opening(opening), m_style(std::make_unique<ScrollingMenuStyle>()), m_menu(std::make_unique<QMenu>()),
      m_root(std::make_unique<Binding>()) {
    m_root->menu = m_menu.get();
    m_menu->setStyle(m_style.get());
    m_menu->setToolTipsVisible(true);
    typeAsPopupMenu(m_menu.get());
    m_icon.setContextMenu(m_menu.get());
    connect(m_menu.get(), &QMenu::aboutToShow, this, &QtTray::menuAboutToShow);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A right click (Context), and any click where the platform opens the menu, is handled
        // where the menu is about to show.
        if (m_opening == MenuOpening::ByPlatform)
            return;
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            if (iconPressed)
                iconPressed();
        }
    });
}

QtTray::~QtTray() {
    m_icon.setContextMenu(nullptr);
}

QString QtTray::actionText(const QString& label) {
    QString text = label;
    text.replace('&', QStringLiteral("&&")); // QMenu: "&&" shows one '&'
    return text;
}

void QtTray::setIcon(const QString& assetPath) {
    // Every refresh hands the icon over: it is made again only when the asset changes.
    if (assetPath != m_iconAsset) {
        m_iconAsset = assetPath;
        // The macOS menu bar draws its icons 18 points high: its own artwork (images/macos/),
        // where the bundle has it, rather than the 22-pixel one scaled down.
        QString asset = assetPath;
        if (m_opening == MenuOpening::ByPlatform) {
            QString menuBar = assetPath;
            menuBar.replace(QLatin1String("images/"), QLatin1String("images/macos/"));
            if (QFile::exists(resourceOf(menuBar)))
                asset = menuBar;
        }
        // Both sizes we ship, so that the icon is sharp at scale 2.
        QIcon icon(resourceOf(asset));
        const QString twice = resourceOf(doubleSizeAsset(asset));
        if (QFile::exists(twice))
            icon.addFile(twice, QImageReader(twice).size()); // its own size, not a scaled 1x
        m_icon.setIcon(icon);
    }
    m_icon.show();
}

void QtTray::setToolTip(const QString& text) {
    m_icon.setToolTip(plainToolTip(text));
}

void QtTray::setContextMenu(const TrayMenu& menu) {
    m_current = menu;
    m_items.clear();
    sync(*m_root, m_current);
}

void QtTray::sync(Binding& binding, const TrayMenu& items) {
    QList<QAction*> wanted;
    wanted.reserve(qsizetype(items.size()));
    int separators = 0;
    for (const TrayMenuItemPtr& item : items) {
        const bool separator = item->type == TrayMenuItem::Type::Separator;
        const QString identity = separator            ? QStringLiteral("\x1fseparator %1").arg(separators++)
                                 : item->key.isNull() ? QStringLiteral("\x1fid %1").arg(item->id)
                                                      : item->key;
        QAction*& action = binding.actions[identity];
        if (!action) {
            action = new QAction(binding.menu);
            action->setSeparator(separator);
            connect(action, &QAction::triggered, this, [this, action] { triggered(action); });
        }
        m_items.insert(action, item);
        if (!separator) {
            action->setText(actionText(item->label));
            action->setToolTip(plainToolTip(item->toolTip));
            const bool checkable = item->checkable();
            action->setCheckable(checkable);
            action->setChecked(checkable && item->checked.value_or(false));
            action->setEnabled(!item->disabled);
        }
        if (item->submenu) {
            std::unique_ptr<Binding>& child = binding.submenus[identity];
            if (!child) {
                child = std::make_unique<Binding>();
                child->menu = new QMenu(binding.menu);
                child->menu->setStyle(m_style.get());
                child->menu->setToolTipsVisible(true);
                typeAsPopupMenu(child->menu);
                action->setMenu(child->menu);
                connect(child->menu, &QMenu::aboutToShow, this, [this, opened = child.get()] {
                    if (opened->pending)
                        sync(*opened, *std::exchange(opened->pending, std::nullopt));
                });
            }
            child->menu->setTitle(action->text());
            // Where the client opens its menus, a closed submenu is filled when it opens; the
            // menu bar's native menus are kept whole.
            if (m_opening == MenuOpening::ByPlatform || child->menu->isVisible())
                sync(*child, *item->submenu);
            else
                child->pending = *item->submenu;
        }
        wanted << action;
    }

    // Vanished items: their actions (and submenus) go.
    QSet<QAction*> keep(wanted.begin(), wanted.end());
    for (auto it = binding.actions.begin(); it != binding.actions.end();) {
        if (keep.contains(it.value())) {
            ++it;
            continue;
        }
        QAction* gone = it.value();
        binding.menu->removeAction(gone);
        // Later: the hand-over may run inside a click on the very entry that goes.
        if (auto sub = binding.submenus.find(it.key()); sub != binding.submenus.end()) {
            sub->second->menu->disconnect(this); // its binding goes now
            sub->second->menu->deleteLater();
            binding.submenus.erase(sub);
        }
        gone->deleteLater();
        it = binding.actions.erase(it);
    }

    // Order: move only what is out of place.
    QList<QAction*> shown = binding.menu->actions();
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (i < shown.size() && shown[i] == wanted[i])
            continue;
        QAction* before = i < shown.size() ? shown[i] : nullptr;
        binding.menu->insertAction(before, wanted[i]);
        shown.removeOne(wanted[i]);
        shown.insert(i, wanted[i]);
    }
}

void QtTray::triggered(QAction* action) {
    const QPointer<QAction> guard(action);
    const TrayMenuItemPtr item = m_items.value(action);
    if (!item)
        return;
    TrayMenuItem::click(
        m_current, item, [this] { setContextMenu(m_current); },
        [&] {
            if (guard && m_items.value(action) == item && action->isCheckable())
                action->setChecked(item->checked.value_or(false)); // the model, not Qt's toggle, decides
        });
}

void QtTray::menuAboutToShow() {
    if (m_poppingUp)
        return;
    // Opened by the platform (a right click on the icon, any click in the macOS menu bar): that
    // is a press of the icon, answered before the menu shows.
    m_menuOpening = true;
    if (iconPressed)
        iconPressed();
    m_menuOpening = false;
}

bool QtTray::popUpContextMenu() {
    if (m_menuOpening)
        return true; // already opening
    if (m_opening == MenuOpening::ByPlatform)
        return false;
    // Beside the icon where the tray says where it is (an activation from elsewhere, such as a
    // second start, has no pointer position of its own); else at the pointer.
    const QRect icon = m_icon.geometry();
    const QPoint at = icon.isValid() && !icon.contains(QCursor::pos()) ? icon.bottomLeft() : QCursor::pos();
    popUpAt(at);
    return true;
}

void QtTray::popUpAt(const QPoint& at) {
    m_poppingUp = true;
    m_menu->popup(at);
    m_poppingUp = false;
}

bool QtTray::menuShown() const {
    return m_menu->isVisible();
}

void QtTray::remove() {
    m_icon.hide();
}
