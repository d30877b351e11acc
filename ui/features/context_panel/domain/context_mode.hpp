#pragma once
// Which sources the chat uses: every source (global), none (anonymous), or a
// hand-made or preset mix (none).

#include <QString>
#include <optional>

enum class ContextMode { global, anonymous, none };

QString name(ContextMode mode);
std::optional<ContextMode> contextModeNamed(const QString& name);
QString toString(ContextMode mode);  // "ContextMode.global"
