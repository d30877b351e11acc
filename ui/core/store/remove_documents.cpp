/*
 * Brings back the deleted ids and the refusal together in one Removal, so that a failure part-way
 * does not lose what was already deleted.
 */
#include "core/store/remove_documents.hpp"

#include <exception>

#include "core/utils/off_thread.hpp"

namespace {

struct Removal {
    QStringList removed;  // those that had a file
    std::exception_ptr refused;
};

}  // namespace

QCoro::Task<> removeDocumentsOffThread(std::shared_ptr<LocalStore> store, QString collection, QStringList ids) {
    auto removing = offThread([store, collection, ids] {
        Removal done;
        try {
            for (const QString& id : ids) {
                if (store->store().removeUntold(collection, id)) {
                    done.removed.append(id);
                }
            }
        } catch (...) {
            // With ids a, b, c and b refused, removed holds only a, and c is not tried; observers
            // hear of a before the exception goes on.
            done.refused = std::current_exception();
        }
        return done;
    });
    const Removal removal = co_await std::move(removing);
    for (const QString& id : removal.removed) {
        store->store().tellRemoved(collection, id);
    }
    if (removal.refused) {
        std::rethrow_exception(removal.refused);
    }
}
