import QtQuick
import Quorix
import QtQuick.Controls
import QtQuick.Layouts

// Finding a device: a search field, and under it the other devices. Enter or a click copies the
// selected device's address, Shift+Enter its DNS name; the arrow keys move the selection, and the
// focus with it, so that a screen reader says each row; typing goes back to the search; Escape
// clears the search first.
Rectangle {
    id: view
    objectName: "devicesView"
    width: 540
    height: 440
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.06)
    border.color: Qt.rgba(1, 1, 1, 0.12)

    readonly property var devices: Controller.devices

    // Called by the page on Escape: true when it only cleared the search.
    function takeEscape() {
        if (field.text.length === 0)
            return false
        devices.searchText = ""
        field.forceActiveFocus()
        return true
    }

    // Moves the selection; the selected row takes the focus. Down from the search first goes to
    // the selected row (the one Enter copies), so that it is heard; Up from the first row goes
    // back to the search.
    function move(by) {
        if (list.count === 0)
            return
        if (by < 0 && devices.currentRow === 0) {
            field.forceActiveFocus()
            return
        }
        if (!(by === 1 && field.activeFocus && devices.currentRow >= 0))
            devices.currentRow = Math.max(0, Math.min(list.count - 1, devices.currentRow + by))
        if (list.currentItem)
            list.currentItem.forceActiveFocus()
    }

    // The keys of the search and of the list alike; true when taken.
    function key(event) {
        switch (event.key) {
        case Qt.Key_Up: move(-1); return true
        case Qt.Key_Down: move(1); return true
        case Qt.Key_PageUp:
        case Qt.Key_PageDown: {
            const page = Math.max(1, Math.floor(list.height / 52) - 1)
            move(event.key === Qt.Key_PageDown ? page : -page)
            return true
        }
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (event.modifiers & Qt.ShiftModifier)
                devices.copyDnsName(devices.currentRow)
            else
                devices.activate(devices.currentRow)
            return true
        }
        return false
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        TextField {
            id: field
            objectName: "deviceSearch"
            Layout.fillWidth: true
            text: view.devices.searchText
            placeholderText: qsTr("名称、地址或系统")
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
            color: Theme.text
            font.family: Theme.fontFamily
            focus: true
            Accessible.name: qsTr("查找设备")
            Accessible.description: placeholderText + "; " + hint.text
            onTextEdited: view.devices.searchText = text
            Keys.onPressed: event => event.accepted = view.key(event)
            background: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                border.color: field.activeFocus ? Theme.blue : Qt.rgba(1, 1, 1, 0.3)
            }
        }

        ListView {
            id: list
            objectName: "deviceList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: view.devices
            currentIndex: view.devices.currentRow
            cacheBuffer: 0 // rows are made only when they come into view
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            keyNavigationEnabled: false // the model keeps the selection; view.key moves it
            // A row with the focus: the same keys; text typed goes on in the search, and
            // Backspace takes its last character away whole (an emoji with its modifiers too).
            // Control characters (Delete types U+007F) never reach it.
            Keys.onPressed: event => {
                if (view.key(event)) {
                    event.accepted = true
                } else if (event.key === Qt.Key_Backspace) {
                    field.forceActiveFocus()
                    field.remove(view.devices.lastCharacterStart(field.text), field.length)
                    view.devices.searchText = field.text
                    event.accepted = true
                } else if (event.text.length > 0 && !/[\u0000-\u001f\u007f-\u009f]/.test(event.text)
                           && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
                    field.forceActiveFocus()
                    field.insert(field.length, event.text)
                    view.devices.searchText = field.text
                    event.accepted = true
                }
            }
            Accessible.role: Accessible.List
            Accessible.name: qsTr("设备列表")
            ScrollBar.vertical: ScrollBar {}

            // A new search starts at its first row.
            Connections {
                target: view.devices
                function onSearchTextChanged() { list.positionViewAtBeginning() }
            }

            delegate: ItemDelegate {
                id: row
                required property int index
                required property string name
                required property string address
                required property string os
                required property bool online
                required property string kind
                required property bool exitOption
                required property string spoken

                width: ListView.view.width
                height: 52
                text: spoken
                Accessible.role: Accessible.ListItem
                Accessible.name: spoken // what a screen reader hears: name, address, state
                Accessible.description: hint.text
                Accessible.selected: highlighted
                Accessible.onPressAction: view.devices.activate(index)
                highlighted: ListView.isCurrentItem
                focusPolicy: Qt.NoFocus
                onClicked: view.devices.activate(index)

                background: Rectangle {
                    radius: 8
                    color: row.highlighted ? Qt.rgba(0.12, 0.44, 0.85, 0.45)
                         : row.hovered ? Qt.rgba(1, 1, 1, 0.07) : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        width: 10; height: 10; radius: 5
                        color: row.online ? "#34c759" : Qt.rgba(1, 1, 1, 0.35)
                        Accessible.ignored: true
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: row.name // on one line already (DeviceText)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.bold: true
                            Accessible.ignored: true
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.address + "  ·  " + row.os
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            Accessible.ignored: true
                        }
                    }
                    Label {
                        visible: row.exitOption
                        text: qsTr("出口")
                        color: Qt.lighter(Theme.blue, 1.7)
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        Accessible.ignored: true // the row says it
                    }
                    Label {
                        text: row.kind
                        color: row.online ? Theme.text : Qt.rgba(1, 1, 1, 0.55)
                        font.family: Theme.fontFamily
                        Accessible.ignored: true
                    }
                }
            }

            Label {
                objectName: "noDevices"
                anchors.centerIn: parent
                visible: list.count === 0
                Accessible.ignored: !visible
                text: !view.devices.connected ? qsTr("本设备未连接网络")
                    : view.devices.searchText.trim().length > 0 ? qsTr("没有匹配的设备") : qsTr("没有其他设备")
                color: Qt.rgba(1, 1, 1, 0.7)
                font.family: Theme.fontFamily
            }
        }

        Label {
            id: hint
            objectName: "copyHint"
            Layout.fillWidth: true
            text: qsTr("Enter 复制 IP 地址,Shift+Enter 复制 DNS 名称")
            color: Qt.rgba(1, 1, 1, 0.55)
            font.family: Theme.fontFamily
            font.pixelSize: 12
            elide: Text.ElideRight
            Accessible.ignored: true // the list and its rows describe themselves with it
        }
    }
}
