#include "core/presentation/snack_bars.hpp"

#include <algorithm>

void SnackBars::show(const QString& text, Kind kind, int durationMs) {
    queue_.push_back({text, kind, durationMs});
    emit currentChanged();
}

void SnackBars::showFailure(const QString& what, const QString& errorText) {
    show(QStringLiteral("Failed to %1: %2").arg(what, errorText), Error);
}

void SnackBars::finished() {
    if (!queue_.empty()) {
        queue_.pop_front();
        emit currentChanged();
    }
}

QVariantMap SnackBars::current() const {
    if (queue_.empty()) {
        return {};
    }
    const Snack& snack = queue_.front();
    return {{QStringLiteral("text"), snack.text},
            {QStringLiteral("kind"), snack.kind},
            {QStringLiteral("durationMs"), snack.durationMs},
            {QStringLiteral("marked"), opensWithMark(snack.text)}};
}

// A pictograph or symbol (an emoji such as "✅" or "❌") as the first
// character.
bool SnackBars::opensWithMark(const QString& text) {
    // Two code units hold the first character, however far it lies.
    const QList<uint> first = QStringView(text).first(std::min<qsizetype>(text.size(), 2)).toUcs4();
    return !first.isEmpty() && QChar::category(first.front()) == QChar::Symbol_Other;
}
