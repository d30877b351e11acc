/*
 * Holds a temporary file's name and descriptor as one owner, hands both on by move, and unlinks
 * the file on destruction while the name is still set.
 */
#include "core/store/prepared_write.hpp"

#include <unistd.h>
#include <utility>

PreparedWrite::PreparedWrite(QString collection, QString id, QString directory, std::shared_ptr<const Json> object,
                             WriteRule rule,
                             QByteArray temporaryName, FileDescriptor temporary)
    : collection_(std::move(collection)),
      id_(std::move(id)),
      directory_(std::move(directory)),
      object_(std::move(object)),
      rule_(std::move(rule)),
      temporaryName_(std::move(temporaryName)),
      temporary_(std::move(temporary)) {}

// The exchange leaves the moved-from name empty for certain; a name still set there would make its
// destructor delete the file the new owner holds.
PreparedWrite::PreparedWrite(PreparedWrite&& other) noexcept
    : collection_(std::move(other.collection_)),
      id_(std::move(other.id_)),
      directory_(std::move(other.directory_)),
      object_(std::move(other.object_)),
      rule_(std::move(other.rule_)),
      temporaryName_(std::exchange(other.temporaryName_, QByteArray())),
      temporary_(std::move(other.temporary_)) {}

PreparedWrite::~PreparedWrite() {
    // This body runs before the members are destroyed, so the name goes while temporary_ is still
    // held.
    if (!temporaryName_.isEmpty()) {
        ::unlink(temporaryName_.constData());
    }
}
