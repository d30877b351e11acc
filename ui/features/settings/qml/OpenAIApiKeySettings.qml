import Brevantis.Settings

// The OpenAI key's card on the settings page.
ApiKeySettingsCard {
    service: ApiKeyCard.GPT
}
