import QtQuick
import Quorix
import QtQuick.Controls
import QtQuick.Layouts

// The product, the client's and the core's versions, the web site.
ColumnLayout {
    id: view
    objectName: "aboutView"
    spacing: 16

    // Read from the core each time the view is opened.
    readonly property string coreVersion: Controller.coreVersion

    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 110
        implicitHeight: 110
        Rectangle { // the soft blue glow
            anchors.centerIn: parent
            width: 104; height: 104; radius: 52
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0.12, 0.44, 0.85, 0.45) }
                GradientStop { position: 1; color: Qt.rgba(0.12, 0.44, 0.85, 0.0) }
            }
        }
        Image { // the tray icon's design, drawn from its vector form: sharp at any scale
            objectName: "logo"
            anchors.centerIn: parent
            source: "icons/logo.svg"
            width: 80; height: 80
            sourceSize: Qt.size(80, 80)
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.ignored: true
        }
    }

    Label {
        Layout.alignment: Qt.AlignHCenter
        text: "Quorix"
        color: Theme.text
        font.pixelSize: 30
        font.bold: true
        Accessible.name: "Quorix"
    }

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 320
        implicitHeight: rows.implicitHeight + 28
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.06)
        border.color: Qt.rgba(1, 1, 1, 0.2)
        GridLayout {
            id: rows
            anchors.centerIn: parent
            columns: 2
            columnSpacing: 24
            rowSpacing: 10
            Label { text: qsTr("桌面版本"); color: Theme.text; opacity: 0.7; font.family: Theme.fontFamily }
            Label {
                objectName: "desktopVersion"
                text: Controller.desktopVersion
                textFormat: Text.PlainText
                color: Theme.text
                //: %1 is this client's version (1.0.1.5), as the view shows it.
                Accessible.name: qsTr("桌面版本 %1").arg(text)
            }
            Label { text: qsTr("核心版本"); color: Theme.text; opacity: 0.7; font.family: Theme.fontFamily }
            Label {
                objectName: "coreVersion"
                text: view.coreVersion !== "" ? view.coreVersion : qsTr("不可用")
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.fontFamily
                //: %1 is the network engine's version, as the engine gives it.
                Accessible.name: qsTr("核心版本 %1").arg(text)
            }
        }
    }

    Label {
        objectName: "rightsHolder"
        Layout.alignment: Qt.AlignHCenter
        visible: Controller.rightsHolder !== ""
        text: "© " + Controller.rightsHolder
        textFormat: Text.PlainText
        color: Theme.text
        opacity: 0.6
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 16
        IconButton {
            objectName: "siteButton"
            iconSource: "icons/globe.svg"
            label: qsTr("访问官网")
            onActivated: Controller.openProductSite()
        }
        IconButton {
            objectName: "okButton"
            iconSource: "icons/check.svg"
            label: qsTr("确定")
            onActivated: Controller.closeWindow()
        }
    }
}
