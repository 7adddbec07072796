// A native Wayland Qt window for the KWin tests, run by qmlscene with QT_QPA_PLATFORM=wayland.
import QtQuick 2.15
import QtQuick.Window 2.15

Window {
  title: "kwin qt"
  width: 320
  height: 240
  visible: true
}
