import QtQuick
import Quorix
import QtQuick.Controls
import QtQuick.Layouts

// Confirms quitting the client ("exit") or leaving the network ("quit").
ColumnLayout {
    objectName: "exitView"
    spacing: 20
    width: 420

    Label {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("您确定要退出?")
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 22
        Accessible.name: text
    }
    Label {
        objectName: "exitText"
        Layout.alignment: Qt.AlignHCenter
        horizontalAlignment: Text.AlignHCenter
        text: Controller.viewKey === "quit" ? qsTr("退出后将会断开 Quorix 网络!\n如需加入需要重新授权!")
                                            : qsTr("退出后将会断开 Quorix 网络!")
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
            label: qsTr("确认退出")
            iconSource: "icons/sign-out.svg"
            fill: Theme.red
            onActivated: {
                // The key at the moment of the press decides.
                const key = Controller.viewKey
                if (key === "exit")
                    Controller.exitApp()
                else if (key === "quit")
                    Controller.leaveNetwork()
            }
        }
    }
}
