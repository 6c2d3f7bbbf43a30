pragma Singleton
import QtQuick
import Quorix

// The window's one theme: fonts with the CJK fallbacks in order, colours, the fade.
QtObject {
    readonly property string fontFamily: fontList.length > 0 ? fontList[0] : ""
    readonly property var fontList: ThemeFonts.families
    readonly property color text: "#ffffff"
    readonly property color blue: "#1e6fd9"
    readonly property color red: "#d93025"
    readonly property int fadeMs: 300
}
