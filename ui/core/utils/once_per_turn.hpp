#pragma once
// A call asked for any number of times within one turn of the event loop
// runs once, on the next turn: a burst of store changes becomes one re-read.
// The call runs on its owner's thread and not at all once the owner is gone.
//   OncePerTurn reload{this, [this] { readAgain(); }};
//   reload.request(); reload.request();  // readAgain() once, next turn

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <utility>

class OncePerTurn {
public:
    OncePerTurn(QObject* owner, std::function<void()> call) : owner_(owner), call_(std::move(call)) {}
    OncePerTurn(const OncePerTurn&) = delete;
    OncePerTurn& operator=(const OncePerTurn&) = delete;

    void request() {
        if (pending_) {
            return;
        }
        pending_ = true;
        QMetaObject::invokeMethod(
            owner_,
            [this] {
                pending_ = false;
                call_();
            },
            Qt::QueuedConnection);
    }

private:
    QObject* owner_;
    std::function<void()> call_;
    bool pending_ = false;
};
