import QtQuick
import Quorix
import QtQuick.Controls

// A button with an icon and a label, reachable with Tab and pressed by a screen reader too.
Button {
    id: button
    property string label
    property string iconSource
    property color fill: Qt.rgba(0.12, 0.44, 0.85, 0.55)
    property bool outlined: false
    signal activated()

    text: label
    activeFocusOnTab: true
    Accessible.name: label
    Accessible.onPressAction: button.activated()
    onClicked: button.activated()
    Keys.onReturnPressed: button.activated()
    implicitWidth: 150
    implicitHeight: 40

    // The button stretches its content item to its whole width: the icon and the label are
    // centred inside it. They are drawing only; a screen reader hears the button alone.
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            objectName: "buttonContent"
            spacing: 8
            anchors.centerIn: parent
            Image {
                source: button.iconSource
                sourceSize: Qt.size(18, 18)
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconSource !== ""
                Accessible.ignored: true
            }
            Label {
                text: button.label
                color: Theme.text
                font.family: Theme.fontFamily
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
        }
    }
    background: Rectangle {
        radius: 8
        color: button.outlined ? "transparent" : (button.down ? Qt.darker(button.fill, 1.2) : button.fill)
        border.width: button.outlined || button.activeFocus ? 1 : 0
        border.color: button.activeFocus ? Theme.blue : Qt.rgba(1, 1, 1, 0.6)
    }
}
