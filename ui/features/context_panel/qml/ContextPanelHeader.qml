import QtQuick
import Brevantis.ContextPanel
import Brevantis.Core

// The top of the context panel's scrolling content: the token summary,
// "Build Context" while anything is included, the presets section and the
// heading of the sources (or, without sources, the empty state). Its items
// keep the rows' inset, so that their edges line up down the panel.
Column {
    id: headerColumn

    signal buildContextRequested

    TokenSummary {
        x: Theme.spacingM
        includedText: ContextSession.includedTokensText
        totalText: ContextSession.totalTokensText
    }

    Item { width: 1; height: Theme.spacingM }

    Column {
        visible: ContextSession.hasIncluded
        width: headerColumn.width

        PanelButton {
            objectName: "buildContextButton"
            x: Theme.spacingM
            width: parent.width - 2 * Theme.spacingM
            iconName: "article"
            text: "Build Context"
            onClicked: headerColumn.buildContextRequested()
        }
        Item { width: 1; height: Theme.spacingL }
    }

    Column {
        objectName: "presetsSection"
        visible: ContextSession.presetEntries.count > 0
        width: headerColumn.width

        SectionHeading { text: "Presets" }
        Repeater {
            model: ContextSession.presetEntries
            delegate: ContextPresetsListTile {
                width: parent.width
            }
        }
        NewPresetTile {
            width: headerColumn.width
        }
    }

    Item { width: 1; height: Theme.spacingL }

    SectionHeading {
        objectName: "sourcesHeading"
        visible: ContextSession.sourceCount > 0
        text: "Sources (" + ContextSession.sourceCount + ")"
    }
    SourcesEmptyState {
        visible: ContextSession.sourceCount === 0
        width: headerColumn.width
    }
    Item { width: 1; height: Theme.spacingXs }
}
