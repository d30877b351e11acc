import Brevantis.Settings

// The Claude key's card on the settings page.
ApiKeySettingsCard {
    service: ApiKeyCard.Claude
}
