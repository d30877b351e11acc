import Brevantis

// The Claude key's card on the settings page.
ApiKeySettingsCard {
    service: ApiKeyCard.Claude
}
