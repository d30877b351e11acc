/*
 * Copying, comparison, text form and hash of a conversation value. Equality and hash have to
 * change together: conversations that compare equal must give the same hash.
 */
#include "features/chat/domain/conversation.hpp"

#include <QHashFunctions>

#include "core/utils/date_time_text.hpp"
#include "core/utils/optional_text.hpp"

// Without a newTitle the old title stays, while an empty string given as newTitle replaces it.
Conversation Conversation::copyWith(const QDateTime& newLastModifiedAt, const std::optional<QString>& newTitle) const {
    Conversation copy = *this;
    copy.lastModifiedAt = newLastModifiedAt;
    if (newTitle) {
        copy.title = *newTitle;
    }
    return copy;
}

// QDateTime compares the moment only, so the time specs are compared as well: the same instant
// held as UTC and as local time makes two conversations unequal.
bool Conversation::operator==(const Conversation& other) const {
    return id == other.id && title == other.title && preferredService == other.preferredService &&
           preferredModel == other.preferredModel && createdAt == other.createdAt &&
           createdAt.timeSpec() == other.createdAt.timeSpec() && lastModifiedAt == other.lastModifiedAt &&
           lastModifiedAt.timeSpec() == other.lastModifiedAt.timeSpec();
}

QString Conversation::toString() const {
    return QStringLiteral("Conversation(id: ") + id + QStringLiteral(", title: ") + title +
           QStringLiteral(", preferredProvider: ") + optionalText(preferredService) +
           QStringLiteral(", preferredModel: ") + optionalText(preferredModel) + QStringLiteral(", createdAt: ") +
           dateTimeToText(createdAt) + QStringLiteral(", lastModifiedAt: ") + dateTimeToText(lastModifiedAt) +
           QLatin1Char(')');
}

// An absent service or model hashes like an empty one, and time specs are left out. That only adds
// collisions, which operator== then resolves.
size_t qHash(const Conversation& conversation, size_t seed) {
    return qHashMulti(seed, conversation.id, conversation.title, conversation.preferredService.value_or(QString()),
                      conversation.preferredModel.value_or(QString()), conversation.createdAt.toMSecsSinceEpoch(),
                      conversation.lastModifiedAt.toMSecsSinceEpoch());
}
