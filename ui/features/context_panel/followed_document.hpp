#pragma once
// One document of the store that a feature object shows and writes, while
// others may write or delete it too. A change that someone else makes in its
// collection is heard at once (heard, for the owner to show it is reading
// again) and read again once on the next event-loop turn (reread); the
// owner's own writes are not heard, as what they wrote is already shown.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/store/local_store.hpp"
#include "features/context_panel/store_following.hpp"

class FollowedDocument {
public:
    // The callbacks run on the owner's thread and not once the owner is gone.
    FollowedDocument(QObject* owner, std::shared_ptr<LocalStore> store, QString collection, QString id,
                     std::function<void()> heard, std::function<void()> reread);

    // The document as stored now, read off the UI thread.
    QCoro::Task<std::optional<Json>> read() const;
    // The same, read again until no change of someone else landed during the read.
    QCoro::Task<std::optional<Json>> readSettled() const;
    // Replaces the document; throws StoreError as the store does.
    void write(const Json& object);

private:
    std::shared_ptr<LocalStore> store_;
    QString collection_;
    QString id_;
    std::function<void()> heard_;
    StoreFollowing following_;
    bool writing_ = false;
};
