#pragma once
// A face's hold on one state holder of a container. It watches the holder
// (keeping a disposable one alive), relays the holder's state changes as the
// face's stateChanged and, when the holder is invalidated and rebuilt, takes
// the new value on the next turn of the event loop. A build that fails (an
// invalid selection, a stored key of spaces) becomes the face's error and
// leaves get() empty; holders that can fail that way should rather build an
// error state of their own, which the face then shows like any state.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "core/presentation/state_face.hpp"
#include "core/state/provider_container.hpp"

template <class T>
class FollowedHolder {
public:
    FollowedHolder(StateFace& face, const Provider<T>& provider,
                   ProviderContainer& container = ProviderContainer::root())
        : face_(&face), provider_(&provider), container_(&container) {
        attach();
    }
    FollowedHolder(const FollowedHolder&) = delete;
    FollowedHolder& operator=(const FollowedHolder&) = delete;
    ~FollowedHolder() { QObject::disconnect(stateConnection_); }

    // The holder's value, or null while its build fails.
    T* get() const { return value_.get(); }

private:
    void attach() {
        QObject::disconnect(stateConnection_);
        value_.reset();
        subscription_.reset();
        try {
            QPointer<StateFace> face(face_);
            subscription_.emplace(container_->watch(*provider_, [this, face] {
                if (face) {
                    QMetaObject::invokeMethod(face, [this] { rebuilt(); }, Qt::QueuedConnection);
                }
            }));
            value_ = subscription_->get();
        } catch (...) {
            face_->fail(std::current_exception());
            return;
        }
        if constexpr (std::is_base_of_v<StateNotifierBase, T>) {
            stateConnection_ = QObject::connect(value_.get(), &StateNotifierBase::stateChanged, face_,
                                                &StateFace::stateChanged);
        }
    }

    void rebuilt() {
        attach();
        emit face_->stateChanged();
    }

    StateFace* face_;
    const Provider<T>* provider_;
    ProviderContainer* container_;
    std::optional<ProviderSubscription<T>> subscription_;
    std::shared_ptr<T> value_;
    QMetaObject::Connection stateConnection_;
};
