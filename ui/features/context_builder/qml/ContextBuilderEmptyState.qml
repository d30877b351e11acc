import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.ContextBuilder
import Brevantis.Core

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
            Layout.preferredWidth: 80
            Layout.preferredHeight: 80
            radius: 40
            color: Theme.surfaceVariant
            Icon { anchors.centerIn: parent; name: "edit_note"; size: 40; color: Theme.accent }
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
            Layout.preferredHeight: steps.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radiusM
            color: Theme.surface
            border.color: Theme.border

            Column {
                id: steps
                x: Theme.spacingM
                y: Theme.spacingM
                width: parent.width - 2 * Theme.spacingM
                spacing: Theme.spacingS
                EmptyStateStep {
                    width: parent.width
                    icon: "lightbulb"
                    iconColor: Theme.warning
                    text: qsTr("How it works:")
                    emphasized: true
                }
                Repeater {
                    model: [qsTr("1. Tell me about your project or requirements"),
                        qsTr("2. I'll ask clarifying questions"),
                        qsTr("3. Watch the context document build in real-time")]
                    EmptyStateStep {
                        required property string modelData
                        width: parent.width
                        icon: "check_circle"
                        iconColor: Theme.success
                        text: modelData
                    }
                }
            }
        }
    }
}
