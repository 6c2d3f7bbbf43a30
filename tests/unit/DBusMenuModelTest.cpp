// The tray menu as DBusMenu shows it, and what each hand-over announces: tables of menus in,
// properties and changes out.

#include "desktop/qt/sni/DBusMenuModel.h"

#include <QTest>

// Lets QVariant carry the enum, which is how QTest stores and fetches the `type` column. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(TrayMenuItem::Type)

namespace {

using Type = TrayMenuItem::Type;

TrayMenuItemPtr item(const QString& key, TrayMenuItem::Type type, const QString& label,
                     bool disabled = false) {
    return TrayMenuItem::make(key, type, label, disabled);
}

// account, separator, 我的设备 (n devices), 设置 (dns).
struct Menu {
    // Items are held by shared pointers, so a change made through `devices`, `settings` or `dns`
    // is also seen through `top` and through copies of it.
    TrayMenu top;
    TrayMenuItemPtr devices, settings, dns;

    explicit Menu(int count) {
        devices = item("machines", Type::Submenu, "我的设备");
        // Set even when there are no devices: an empty submenu is still a submenu, whereas an
        // unset one makes the item a plain entry.
        devices->submenu = TrayMenu{};
        for (int i = 0; i < count; ++i) {
            auto d =
                item(QStringLiteral("nodekey:%1").arg(i), Type::Checkbox, QStringLiteral("host-%1").arg(i));
            d->checked = true;
            devices->submenu->push_back(d);
        }
        settings = item("setup", Type::Submenu, "设置");
        dns = item("dns", Type::Checkbox, "高级DNS(已启用)");
        dns->checked = true;
        settings->submenu = TrayMenu{dns};
        top = {item("account", Type::Normal, "设备在线"), item({}, Type::Separator, {}, true), devices,
               settings};
    }
    // The index is not checked, so it must be below the count given to the constructor.
    TrayMenuItemPtr device(int i) const { return (*devices->submenu)[std::size_t(i)]; }
};

} // namespace

class DBusMenuModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void properties_data() {
        QTest::addColumn<Type>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QVariantMap>("properties");
        // In a DBusMenu label a single underscore marks the access key and a doubled one shows as
        // itself, so my_host goes out as my__host. The ampersand has no such meaning there.
        QTest::newRow("entry, '_' doubled, '&' as it is")
            << Type::Normal << "my_host & co" << false << false << QVariantMap{{"label", "my__host & co"}};
        // `enabled` is sent only when false, since true is the protocol's default; the row above
        // has no such entry.
        QTest::newRow("disabled") << Type::Normal << "退出网络" << true << false
                                  << QVariantMap{{"label", "退出网络"}, {"enabled", false}};
        QTest::newRow("checked") << Type::Checkbox << "高级DNS(已启用)" << false << true
                                 << QVariantMap{{"label", "高级DNS(已启用)"},
                                                {"toggle-type", "checkmark"},
                                                {"toggle-state", 1}};
        // An unchecked box still sends toggle-state 0, because leaving the property out would mean
        // an undefined state, not an unchecked one.
        QTest::newRow("offline device")
            << Type::Checkbox << "nas [100.64.0.2] (linux) [离线]" << true << false
            << QVariantMap{{"label", "nas [100.64.0.2] (linux) [离线]"},
                           {"enabled", false},
                           {"toggle-type", "checkmark"},
                           {"toggle-state", 0}};
        // A separator sends its type alone: neither the empty label nor the disabled flag shows
        // up.
        QTest::newRow("separator") << Type::Separator << "" << true << false
                                   << QVariantMap{{"type", "separator"}};
        // Markup is not a DBusMenu label's: it goes out as written.
        QTest::newRow("markup") << Type::Normal << "<b>x</b>" << false << false
                                << QVariantMap{{"label", "<b>x</b>"}};
    }
    void properties() {
        QFETCH(Type, type);
        QFETCH(QString, label);
        QFETCH(bool, disabled);
        QFETCH(bool, checked);
        QFETCH(QVariantMap, properties);
        auto i = item("k", type, label, disabled);
        if (type == Type::Checkbox)
            i->checked = checked;
        DBusMenuModel model;
        model.setMenu({i});
        QCOMPARE(model.node(i->id)->properties, properties);
        // Node 0 is the root, which stands for the menu itself and has no item of its own in the
        // menu.
        QCOMPARE(model.node(0)->children, QList<int>{i->id});
    }

    void structure() {
        Menu menu(3);
        DBusMenuModel model;
        model.setMenu(menu.top);
        QCOMPARE(model.node(0)->children.size(), 4);
        QCOMPARE(model.node(menu.devices->id)->properties.value("children-display"), QVariant("submenu"));
        QCOMPARE(model.node(menu.devices->id)->children,
                 QList<int>({menu.device(0)->id, menu.device(1)->id, menu.device(2)->id}));
        // Nodes are looked up by item id at any depth, and each one knows its parent's id.
        QCOMPARE(model.node(menu.dns->id)->parent, menu.settings->id);
        QCOMPARE(model.node(menu.dns->id)->item, menu.dns);
        // The unknown name is dropped and the repeated one kept once, leaving a single name out of
        // three.
        const auto names = DBusMenuModel::asked({"toggle-state", "icon-name", "toggle-state"});
        QCOMPARE(*names, QStringList({"toggle-state"}));
        QCOMPARE(DBusMenuModel::filtered(model.node(menu.dns->id)->properties, &*names),
                 QVariantMap({{"toggle-state", 1}}));
        // No name this model knows: no property; no names at all: every one.
        const auto unknown = DBusMenuModel::asked({"icon-name"});
        // The list is present but empty here, which differs from the absent list below: an empty
        // one lets nothing through, an absent one sets no filter.
        QVERIFY(DBusMenuModel::filtered(model.node(menu.dns->id)->properties, &*unknown).isEmpty());
        QVERIFY(!DBusMenuModel::asked({}));
        // An id that belongs to no node gives null, so callers have to test the result before
        // using it.
        QVERIFY(!model.node(-5));
    }

    // Which changes move the layout (and where), and which are properties alone.
    void changes_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("layoutParent"); // "none", "root", "devices", "settings"
        QTest::addColumn<int>("updated");
        QTest::addColumn<int>("removed");
        QTest::newRow("nothing") << "none"
                                 << "none" << 0 << 0;
        QTest::newRow("one device relabelled") << "relabel"
                                               << "none" << 1 << 0;
        QTest::newRow("one device offline") << "offline"
                                            << "none" << 1 << 0;
        // `enabled` goes back to its default and is therefore removed, while toggle-state changes
        // from 0 to 1 and is updated: one entry in each list.
        QTest::newRow("one device back online") << "online"
                                                << "none" << 1 << 1;
        QTest::newRow("a device added") << "add"
                                        << "devices" << 0 << 0;
        QTest::newRow("a device gone") << "remove"
                                       << "devices" << 0 << 0;
        QTest::newRow("devices reordered") << "reorder"
                                           << "devices" << 0 << 0;
        // Only one parent can be announced, so changes under two submenus are reported at the
        // root, which contains both.
        QTest::newRow("a device and a setting added") << "add both"
                                                      << "root" << 0 << 0;
        QTest::newRow("a setting switched") << "switch"
                                            << "none" << 1 << 0;
        // The new menu has the same keys and labels, but its items are new ones with other ids, so
        // the root's children differ.
        QTest::newRow("the menu built anew") << "rebuild"
                                             << "root" << 0 << 0;
        // The submenu's child disappears, which changes the layout at the settings item, and that
        // item loses children-display, which is the one removal.
        QTest::newRow("a submenu no longer one") << "unsubmenu"
                                                 << "settings" << 0 << 1;
        // A host shows (and sends clicks for) what is under a greyed submenu as it is exported.
        QTest::newRow("a submenu greyed, with what is under it") << "grey"
                                                                 << "none" << 2 << 0;
    }
    void changes() {
        QFETCH(QString, change);
        QFETCH(QString, layoutParent);
        QFETCH(int, updated);
        QFETCH(int, removed);
        Menu menu(5000);
        // Device 7 starts offline, and this has to precede the first hand-over so that "online"
        // has a state to change from.
        menu.device(7)->disabled = true;
        menu.device(7)->checked = false;
        DBusMenuModel model;
        model.setMenu(menu.top);
        // Read after the first hand-over, so that only the second one counts in the comparison
        // below.
        const unsigned revision = model.revision();

        // This copies pointers, not items, so the edits below reach `next` as well. The model's
        // nodes refer to the same items, so it can notice an edit only by comparing with the
        // properties and children it stored earlier.
        TrayMenu next = menu.top;
        if (change == "relabel") {
            menu.device(42)->label = "host-42 renamed";
        } else if (change == "offline") {
            menu.device(42)->disabled = true;
        } else if (change == "online") {
            menu.device(7)->disabled = false;
            menu.device(7)->checked = true;
        } else if (change == "add") {
            menu.devices->submenu->push_back(item("nodekey:new", Type::Checkbox, "new"));
        } else if (change == "remove") {
            menu.devices->submenu->pop_back();
        } else if (change == "reorder") {
            std::swap((*menu.devices->submenu)[0], (*menu.devices->submenu)[1]);
        } else if (change == "add both") {
            menu.devices->submenu->push_back(item("nodekey:new", Type::Checkbox, "new"));
            menu.settings->submenu->push_back(item("route", Type::Checkbox, "子网路由(已禁用)"));
        } else if (change == "switch") {
            menu.dns->checked = false;
            menu.dns->label = "高级DNS(已禁用)";
        } else if (change == "unsubmenu") {
            // The dns item outlives this reset because `menu.dns` still holds it.
            menu.settings->submenu.reset();
        } else if (change == "grey") {
            menu.settings->disabled = true;
        } else if (change == "rebuild") {
            // The temporary Menu is gone after this line; `next` keeps its items alive.
            next = Menu(5000).top;
        }
        const DBusMenuModel::Changes c = model.setMenu(next);
        // -1 means that no layout change is announced; it cannot be confused with the root, whose
        // id is 0.
        const int expected = layoutParent == "none"      ? -1
                             : layoutParent == "root"    ? 0
                             : layoutParent == "devices" ? menu.devices->id
                                                         : menu.settings->id;
        QCOMPARE(c.layoutParent, expected);
        // With 5000 devices in the menu, these counts also show that unchanged items are left out
        // of the announcement.
        QCOMPARE(c.updated.size(), updated);
        QCOMPARE(c.removed.size(), removed);
        // A hand-over raises the revision by one however many items changed, and leaves it alone
        // when nothing did.
        QCOMPARE(model.revision(), c.any() ? revision + 1 : revision);
        if (change == "relabel")
            QCOMPARE(c.updated[0], qMakePair(menu.device(42)->id, QVariantMap{{"label", "host-42 renamed"}}));
        if (change == "grey") {
            // The parent comes first in the list, so the child is the second entry. Its own flag
            // was never set: it is announced as disabled because the submenu above it is.
            QCOMPARE(c.updated[1], qMakePair(menu.dns->id, QVariantMap{{"enabled", false}}));
            QVERIFY(model.node(menu.dns->id)->disabled);
            QVERIFY(!menu.dns->disabled); // the model's own item is as it was
        }
        if (change == "online") {
            // Only the property that changed is sent; the label and toggle-type of device 7 stay
            // out of the map.
            QCOMPARE(c.updated[0], qMakePair(menu.device(7)->id, QVariantMap{{"toggle-state", 1}}));
            QCOMPARE(c.removed[0], qMakePair(menu.device(7)->id, QStringList{"enabled"}));
        }
    }
};

QTEST_GUILESS_MAIN(DBusMenuModelTest)
#include "DBusMenuModelTest.moc"
