#pragma once
// A notifier owns one immutable state value. Every change replaces the whole
// value (states build their next value with copyWith) and emits stateChanged,
// also when the new value equals the old one: watchers rebuild on each change.

#include <QObject>
#include <memory>
#include <utility>

class StateNotifierBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void stateChanged();
};

template <class State>
class StateNotifier : public StateNotifierBase {
public:
    explicit StateNotifier(State initial, QObject* parent = nullptr)
        : StateNotifierBase(parent), state_(std::make_shared<const State>(std::move(initial))) {}

    // The current value. A reference stays valid only until the next change;
    // take snapshot() to keep a value across changes.
    const State& state() const { return *state_; }
    std::shared_ptr<const State> snapshot() const { return state_; }

protected:
    void setState(State next) {
        state_ = std::make_shared<const State>(std::move(next));
        emit stateChanged();
    }

private:
    std::shared_ptr<const State> state_;
};
