import QtQuick
import Quorix
import QtQuick.Controls

// The page of the window: transparent over the window's backdrop, one region that shows the
// view viewKey names, exactly, and nothing for any other key.
FocusScope {
    id: page
    objectName: "trayWindow"
    anchors.fill: parent
    focus: true

    readonly property string viewKey: Controller.viewKey
    readonly property var keys: Controller.viewKeys
    readonly property Component view: viewKey === keys.about ? aboutView
                                    : viewKey === keys.confirmQuit ? exitView
                                    : viewKey === keys.confirmLeaveNetwork ? exitView
                                    : viewKey === keys.keyLogin ? keyView
                                    : viewKey === keys.devices ? devicesView
                                    : null

    Shortcut {
        sequence: "Escape"
        // A view may take Escape for itself first (the devices view clears its search).
        onActivated: {
            if (!(region.item && region.item.takeEscape && region.item.takeEscape()))
                Controller.closeWindow()
        }
    }

    Loader {
        id: region
        objectName: "viewRegion"
        anchors.centerIn: parent
        focus: true
        sourceComponent: page.view
        opacity: 0
        onLoaded: fade.restart()
        NumberAnimation on opacity { id: fade; from: 0; to: 1; duration: Theme.fadeMs }
    }

    Component { id: aboutView; AboutView {} }
    Component { id: exitView; ExitView {} }
    Component { id: keyView; KeyLoginView {} }
    Component { id: devicesView; DevicesView {} }
}
