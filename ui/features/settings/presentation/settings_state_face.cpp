/*
 * Answers the settings page straight from two followed holders, keeping no copy of their state.
 */
#include "features/settings/presentation/settings_state_face.hpp"

#include "app/providers/app_providers.hpp"

SettingsStateFace::SettingsStateFace(ProviderContainer& container)
    : mcpOnly_(*this, disableContextConcatenationProvider, container), version_(*this, appVersionHolder, container) {}

// Without a holder the switch reads as on.
bool SettingsStateFace::mcpOnly() const { return mcpOnly_.get() == nullptr || mcpOnly_.get()->state(); }

QString SettingsStateFace::versionText() const {
    if (version_.get() == nullptr) {
        return {};
    }
    // No value gives an empty text, while loading as after a failure; versionLoading() tells the
    // two apart.
    return version_.get()->state().value.value_or(QString());
}

bool SettingsStateFace::versionLoading() const {
    return version_.get() != nullptr && version_.get()->state().isLoading();
}

void SettingsStateFace::setMcpOnly(bool on) {
    if (DisableContextConcatenationNotifier* holder = mcpOnly_.get()) {
        holder->set(on);
    }
}
