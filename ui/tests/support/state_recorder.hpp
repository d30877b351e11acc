#pragma once
// Records every state a notifier takes, so that a test can assert on the
// whole sequence of states rather than only the last one.

#include <QObject>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/state/state_notifier.hpp"

template <class Notifier>
class StateRecorder {
public:
    using State = std::remove_cvref_t<decltype(std::declval<Notifier&>().state())>;

    explicit StateRecorder(Notifier& notifier) {
        connection_ = QObject::connect(&notifier, &StateNotifierBase::stateChanged,
                                       [this, &notifier] { states_.push_back(notifier.snapshot()); });
    }
    ~StateRecorder() { QObject::disconnect(connection_); }
    StateRecorder(const StateRecorder&) = delete;
    StateRecorder& operator=(const StateRecorder&) = delete;

    const std::vector<std::shared_ptr<const State>>& states() const { return states_; }

private:
    QMetaObject::Connection connection_;
    std::vector<std::shared_ptr<const State>> states_;
};
