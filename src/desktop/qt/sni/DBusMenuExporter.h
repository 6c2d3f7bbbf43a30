#pragma once
// The tray menu on the session bus as com.canonical.dbusmenu (version 3), at one object path.
// Each hand-over of the menu model announces what changed: LayoutUpdated for the smallest item
// whose structure changed, ItemsPropertiesUpdated for labels, marks and enabled states alone.
//
// It is a QDBusVirtualObject, not an adaptor with slots, for two reasons. GetLayout writes the
// layout from the model while the reply is marshalled (DBusMenuLayoutItem): a menu of thousands
// of devices is never copied into a tree of variants first. And every answer is its own: the
// calls taken are those of the interface file (com.canonical.dbusmenu.xml, also what Introspect
// lists), an unknown item is InvalidArgs, another method UnknownMethod, a property read-only,
// where QtDBus's dispatch would answer some of these with generic errors of its own.

#include "DBusMenuModel.h"
#include "TrayDBusTypes.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <functional>

class DBusMenuExporter : public QDBusVirtualObject {
    Q_OBJECT
public:
    static constexpr const char* interfaceName = "com.canonical.dbusmenu";

    explicit DBusMenuExporter(QDBusConnection bus, QString path);

    void setMenu(const TrayMenu& menu);
    const DBusMenuModel& model() const { return m_model; }
    const TrayMenu& menu() const { return m_menu; } // the menu last handed over

    // The host is about to show the menu (the root): run before the answer, which says whether
    // the host must read the menu again.
    std::function<void()> aboutToShow;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void click(int id);
    void restateToggle(int id);
    void propertiesUpdated(const QList<DBusMenuItemProperties>& updated,
                           const QList<DBusMenuItemKeys>& removed);
    bool showing(int id);

    QDBusConnection m_bus;
    QString m_path;
    DBusMenuModel m_model;
    TrayMenu m_menu;
    bool m_changedSinceRead = true; // the host has not read the menu as it is now
    bool m_pressed = false;         // a press was taken in this turn of the event loop
};
