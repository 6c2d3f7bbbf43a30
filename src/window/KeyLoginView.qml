import QtQuick
import Quorix
import QtQuick.Controls
import QtQuick.Layouts

// Joining a network with an authorization key.
Rectangle {
    id: view
    objectName: "keyLoginView"
    width: 420
    height: 300
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.06)
    border.color: Qt.rgba(1, 1, 1, 0.12)

    readonly property bool running: Controller.loggingIn

    function login() {
        if (Controller.authKey.trim().length === 0) {
            Controller.authKeyError = qsTr("请输入有效的授权密钥")
            return
        }
        Controller.startKeyLogin()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 18

        Label {
            objectName: "keyTitle"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("授权密钥登录")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.bold: true
        }

        TextField {
            id: field
            objectName: "keyField"
            Layout.fillWidth: true
            enabled: !view.running
            text: Controller.authKey
            echoMode: TextInput.Password
            placeholderText: qsTr("请输入有效的子网授权密钥")
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
            color: Theme.text
            font.family: Theme.fontFamily
            leftPadding: 40
            focus: true
            activeFocusOnTab: true
            // A screen reader hears the name and the hint, never the key (SecretFieldAccessible).
            readonly property bool secret: true
            readonly property string spokenName: qsTr("授权密钥")
            onTextEdited: {
                Controller.authKey = text
                if (Controller.authKeyError !== "")
                    Controller.authKeyError = ""
            }
            // Enter starts no login.
            Keys.onReturnPressed: event => event.accepted = true
            Keys.onEnterPressed: event => event.accepted = true
            background: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                border.color: field.activeFocus ? Theme.blue : Qt.rgba(1, 1, 1, 0.3)
            }
            Image {
                source: "icons/key.svg"
                sourceSize: Qt.size(18, 18)
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                opacity: 0.7
            }
        }

        Button {
            id: loginButton
            objectName: "loginButton"
            Layout.fillWidth: true
            enabled: !view.running
            activeFocusOnTab: true
            text: Controller.loginButtonLabel
            Accessible.name: Controller.loginButtonLabel
            // A screen reader hears it disabled while a login runs (ButtonAccessible).
            readonly property bool accessibleButton: true
            onClicked: view.login()
            contentItem: Item {
                implicitHeight: 24
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    visible: !view.running
                    Image { source: "icons/sign-in.svg"; sourceSize: Qt.size(18, 18); anchors.verticalCenter: parent.verticalCenter; Accessible.ignored: true }
                    Label { text: loginButton.text; color: Theme.text; font.family: Theme.fontFamily; Accessible.ignored: true }
                }
                // A small white circular progress indicator: dots turning around a ring.
                Item {
                    objectName: "loginProgress"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: view.running
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: qsTr("正在登录...")
                    Repeater {
                        model: 8
                        Rectangle {
                            required property int index
                            width: 4; height: 4; radius: 2
                            color: Theme.text
                            opacity: 0.25 + 0.75 * index / 8
                            x: 9 + 9 * Math.cos(index * Math.PI / 4)
                            y: 9 + 9 * Math.sin(index * Math.PI / 4)
                        }
                    }
                    RotationAnimation on rotation {
                        running: view.running
                        from: 0; to: 360
                        duration: 900
                        loops: Animation.Infinite
                    }
                }
            }
            background: Rectangle {
                radius: 8
                color: loginButton.down ? Qt.darker(Theme.blue, 1.2) : Theme.blue
                opacity: loginButton.enabled ? 1 : 0.6
            }
        }

        Label {
            objectName: "keyError"
            Layout.fillWidth: true
            Layout.minimumHeight: 20 // grows when a text wraps: the English ones are longer
            horizontalAlignment: Text.AlignHCenter
            text: Controller.authKeyError
            color: Theme.red
            font.family: Theme.fontFamily
            wrapMode: Text.Wrap
            Accessible.name: Controller.authKeyError
        }
    }
}
