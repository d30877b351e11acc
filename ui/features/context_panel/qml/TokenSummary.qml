import QtQuick
import Brevantis.Core

// The tokens of the included sources against those of all sources.
Rectangle {
    id: summary

    required property string includedText
    required property string totalText

    implicitWidth: row.implicitWidth + 2 * Theme.spacingS + Theme.spacingXs
    implicitHeight: row.implicitHeight + Theme.spacingS
    radius: Theme.radiusS
    color: Theme.surfaceVariant

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingXs

        Text {
            objectName: "tokenTotals"
            text: summary.includedText + " / " + summary.totalText
            color: Theme.textPrimary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodySmall
            font.weight: Font.DemiBold
            anchors.baseline: tokensWord.baseline
        }
        Text {
            id: tokensWord
            text: "tokens"
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelSmall - 2
        }
    }
}
