import QtQuick
import Brevantis

// The top of the context panel's scrolling content: the token summary,
// "Build Context" while anything is included, the presets section and the
// heading of the sources (or, without sources, the empty state).
Column {
    id: headerColumn

    signal buildContextRequested

    TokenSummary {
        includedText: ContextSources.state.includedTokensText
        totalText: ContextSources.state.totalTokensText
    }

    Item { width: 1; height: Theme.spacingM }

    Column {
        visible: ContextSources.state.hasIncluded
        width: headerColumn.width

        PanelButton {
            objectName: "buildContextButton"
            width: parent.width
            iconName: "article"
            text: "Build Context"
            onClicked: headerColumn.buildContextRequested()
        }
        Item { width: 1; height: Theme.spacingL }
    }

    Column {
        objectName: "presetsSection"
        visible: ContextSources.presetEntries.count > 0
        width: headerColumn.width

        SectionHeading { text: "Presets" }
        Repeater {
            model: ContextSources.presetEntries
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
        visible: ContextSources.state.sourceCount > 0
        text: "Sources (" + ContextSources.state.sourceCount + ")"
    }
    SourcesEmptyState {
        visible: ContextSources.state.sourceCount === 0
        width: headerColumn.width
    }
    Item { width: 1; height: Theme.spacingXs }
}
