/*
 * Keeps calls in the order they were made and answers by scanning them for a name. Recording and
 * clearing both emit changed, so QML bindings on the list read it again.
 */
#include "call_log.hpp"

void CallLog::record(const QString& name, const QVariantList& arguments) {
    calls_.push_back({name, arguments});
    emit changed();
}

int CallLog::count(const QString& name) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) { return call.name == name; }));
}

QVariantList CallLog::argumentsOf(const QString& name, int index) const {
    for (const Call& call : calls_) {
        // The index drops only on a matching name: for calls a, b, a, asking for a at 1 skips the
        // first a and returns the third call.
        if (call.name == name && index-- == 0) {
            return call.arguments;
        }
    }
    return {};
}

void CallLog::clear() {
    calls_.clear();
    emit changed();
}

QStringList CallLog::calls() const {
    QStringList names;
    for (const Call& call : calls_) {
        names.append(call.name);
    }
    return names;
}
