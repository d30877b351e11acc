import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis

// What the builder's chat shows before it holds any message.
ScrollView {
    id: view
    objectName: "builderEmptyState"

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: view.availableWidth
        spacing: Theme.spacingM

        Item { Layout.preferredHeight: Theme.spacingXl }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 80
            height: 80
            radius: 40
            color: Theme.surfaceVariant
            Icon { anchors.centerIn: parent; name: "edit_document"; size: 40; color: Theme.accent }
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Build Your Context")
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displayLarge
            font.weight: Theme.displayLargeWeight
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Start chatting to create a structured context document")
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodyLarge
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(400, view.availableWidth - 2 * Theme.spacingM)
            implicitHeight: steps.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radiusM
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                id: steps
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                spacing: Theme.spacingS
                RowLayout {
                    Icon { name: "lightbulb"; size: 20; color: Theme.warning }
                    Text {
                        text: qsTr("How it works:")
                        color: Theme.textPrimary
                        font.family: Theme.textFamily
                        font.pixelSize: Theme.bodyMedium
                        font.weight: Font.DemiBold
                    }
                }
                Repeater {
                    model: [qsTr("1. Tell me about your project or requirements"),
                        qsTr("2. I'll ask clarifying questions"),
                        qsTr("3. Watch the context document build in real-time")]
                    RowLayout {
                        required property string modelData
                        Icon { name: "check_circle"; size: 18; color: Theme.success }
                        Text {
                            Layout.fillWidth: true
                            text: parent.modelData
                            color: Theme.textSecondary
                            font.family: Theme.textFamily
                            font.pixelSize: Theme.bodyMedium
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
