/*
 * Turns a mode into text and back, with name() as the one place the texts are written.
 */
#include "features/context_panel/domain/context_mode.hpp"

#include <array>

namespace {
// contextModeNamed tries only the modes listed here, so one left out would still have a name but
// never be found by it.
constexpr std::array modes{ContextMode::global, ContextMode::anonymous, ContextMode::none};
}

QString name(ContextMode mode) {
    switch (mode) {
        case ContextMode::global: return QStringLiteral("global");
        case ContextMode::anonymous: return QStringLiteral("anonymous");
        case ContextMode::none: break;
    }
    return QStringLiteral("none");
}

std::optional<ContextMode> contextModeNamed(const QString& text) {
    for (ContextMode mode : modes) {
        if (name(mode) == text) {
            return mode;
        }
    }
    return std::nullopt;
}

QString toString(ContextMode mode) { return QStringLiteral("ContextMode.") + name(mode); }
