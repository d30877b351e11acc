#pragma once
// Lets operations on one key take effect in the order in which they began,
// while what leads up to their effect overlaps. An operation takes its turn
// as it begins, does what may run alongside the others, then awaits its
// turn, which comes once every turn of the key taken before it has ended;
// its turn ends when it lets the turn go, finished or failed.
//   TurnsByKey::Turn turn = turns.take(key);  // as the operation begins
//   ... work that may overlap ...
//   co_await turn;                            // the earlier turns have ended
//   ... the effect ...
// Used on one thread; the turns must not outlive what gave them.

#include <QHash>
#include <QString>
#include <memory>

#include "core/state/once_latch.hpp"

class TurnsByKey {
public:
    class Turn {
    public:
        Turn(Turn&& other) noexcept = default;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn();

        auto operator co_await() { return previousEnded_->operator co_await(); }

    private:
        friend class TurnsByKey;
        Turn(TurnsByKey& turns, QString key, std::shared_ptr<OnceLatch> previousEnded);

        TurnsByKey* turns_;
        QString key_;
        std::shared_ptr<OnceLatch> previousEnded_;
        std::shared_ptr<OnceLatch> ended_;  // none once moved from
    };

    Turn take(const QString& key);

private:
    // Per key with a turn under way, what opens when its latest turn ends.
    QHash<QString, std::shared_ptr<OnceLatch>> latestEnded_;
};
