import Brevantis.Settings

// The Gemini key's card on the settings page.
ApiKeySettingsCard {
    service: ApiKeyCard.Gemini
}
