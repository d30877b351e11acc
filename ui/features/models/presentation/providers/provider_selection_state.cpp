#include "features/models/presentation/providers/provider_selection_state.hpp"

QString ProviderSelectionState::toString() const {
    return QStringLiteral("ProviderSelectionState(providerType: ") + ::toString(providerType) +
           QStringLiteral(", model: ") + model + QStringLiteral(", apiKey: ") +
           (apiKey ? QStringLiteral("[REDACTED]") : QStringLiteral("null")) + QStringLiteral(", baseUrl: ") + baseUrl +
           QLatin1Char(')');
}
