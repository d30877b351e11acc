#pragma once
// A document's new content written to a flushed temporary file, not yet in
// place: DocumentStore::prepare makes one on any thread, and
// DocumentStore::commit puts it in place on the thread whose observers are
// to hear of it. One that is let go uncommitted removes its temporary file,
// so that a write given up (its conversation deleted meanwhile) leaves
// nothing behind. Until then the file stays locked, so that the clean-up of
// abandoned writes leaves it alone.

#include <QByteArray>
#include <QString>
#include <memory>

#include "core/store/file_descriptor.hpp"
#include "core/store/json.hpp"
#include "core/store/write_rule.hpp"

class PreparedWrite {
public:
    PreparedWrite(PreparedWrite&& other) noexcept;
    PreparedWrite(const PreparedWrite&) = delete;
    PreparedWrite& operator=(const PreparedWrite&) = delete;
    PreparedWrite& operator=(PreparedWrite&&) = delete;
    ~PreparedWrite();

private:
    friend class DocumentStore;

    PreparedWrite(QString collection, QString id, QString directory, std::shared_ptr<const Json> object, WriteRule rule,
                  QByteArray temporaryName, FileDescriptor temporary);

    QString collection_;
    QString id_;
    QString directory_;  // the collection's directory when it was prepared
    std::shared_ptr<const Json> object_;  // what the observers hear of
    WriteRule rule_;     // its since always given
    QByteArray temporaryName_;  // empty once it is in place
    FileDescriptor temporary_;
};
