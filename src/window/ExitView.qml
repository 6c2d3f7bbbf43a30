import QtQuick
import Quorix
import QtQuick.Controls
import QtQuick.Layouts

// Confirms quitting the client or leaving the network; the controller does what the view shown
// asks.
ColumnLayout {
    id: view
    objectName: "exitView"
    spacing: 20
    width: 420

    // The same Chinese texts ask both; other languages word each on its own.
    readonly property bool leaving: Controller.viewKey === Controller.viewKeys.confirmLeaveNetwork

    Label {
        Layout.alignment: Qt.AlignHCenter
        text: view.leaving ? qsTr("您确定要退出?", "leaving the network") : qsTr("您确定要退出?", "quitting the client")
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 22
        Accessible.name: text
    }
    Label {
        objectName: "exitText"
        Layout.alignment: Qt.AlignHCenter
        horizontalAlignment: Text.AlignHCenter
        text: view.leaving ? qsTr("退出后将会断开 Quorix 网络!\n如需加入需要重新授权!", "leaving the network")
                           : qsTr("退出后将会断开 Quorix 网络!", "quitting the client")
        color: Theme.text
        opacity: 0.75
        font.family: Theme.fontFamily
        Accessible.name: text
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 12
        spacing: 24
        IconButton {
            objectName: "cancelButton"
            Layout.fillWidth: true
            label: qsTr("取消")
            iconSource: "icons/close.svg"
            outlined: true
            onActivated: Controller.closeWindow()
        }
        IconButton {
            objectName: "confirmButton"
            Layout.fillWidth: true
            label: view.leaving ? qsTr("确认退出", "leaving the network") : qsTr("确认退出", "quitting the client")
            iconSource: "icons/sign-out.svg"
            fill: Theme.red
            onActivated: Controller.confirm()
        }
    }
}
