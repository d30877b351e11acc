/*
 * Gives messages and their roles a text form, equality and a hash. The role names sit in one array
 * that serves both directions: name indexes it by the enumerator, and messageRoleNamed searches it
 * and turns the position back into a role. Equality and hash have to change together, so that
 * equal messages keep equal hashes.
 */
#include "features/models/domain/message.hpp"

#include <QHashFunctions>
#include <array>

#include "core/utils/date_time_text.hpp"
#include "core/utils/optional_text.hpp"

namespace {

// In the order of MessageRole's enumerators; another order would give roles the wrong names.
constexpr std::array<const char*, 3> roleNames = {"user", "assistant", "system"};

template <class Enum, std::size_t N>
std::optional<Enum> named(const std::array<const char*, N>& names, const QString& wanted) {
    for (std::size_t i = 0; i < N; ++i) {
        if (wanted == QLatin1String(names[i])) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

QString name(MessageRole role) { return QLatin1String(roleNames[static_cast<std::size_t>(role)]); }
std::optional<MessageRole> messageRoleNamed(const QString& wanted) { return named<MessageRole>(roleNames, wanted); }
QString toString(MessageRole role) { return QStringLiteral("MessageRole.") + name(role); }

// QDateTime's own comparison looks at the instant alone, so 12:00 UTC and the same instant in
// local time would be equal without the timeSpec check.
bool Message::operator==(const Message& other) const {
    return id == other.id && content == other.content && role == other.role && timestamp == other.timestamp &&
           timestamp.timeSpec() == other.timestamp.timeSpec() && conversationId == other.conversationId &&
           modelService == other.modelService && modelName == other.modelName && tokenCount == other.tokenCount;
}

QString Message::toString() const {
    return QStringLiteral("Message(id: ") + id + QStringLiteral(", content: ") + content + QStringLiteral(", role: ") +
           ::toString(role) + QStringLiteral(", timestamp: ") + dateTimeToText(timestamp) +
           QStringLiteral(", conversationId: ") + optionalText(conversationId) +
           QStringLiteral(", modelProvider: ") +
           optionalText(modelService, [](ModelService p) { return QStringLiteral("ModelProvider.") + serviceId(p); }) +
           QStringLiteral(", modelName: ") + optionalText(modelName) + QStringLiteral(", tokenCount: ") +
           optionalText(tokenCount, [](qint64 n) { return QString::number(n); }) + QLatin1Char(')');
}

size_t qHash(const Message& message, size_t seed) {
    // An absent text hashes like an empty one and the timeSpec is left out; such messages may
    // collide, but operator== still tells them apart.
    return qHashMulti(seed, message.id, message.content, static_cast<int>(message.role),
                      message.timestamp.toMSecsSinceEpoch(), message.conversationId.value_or(QString()),
                      message.modelService ? static_cast<int>(*message.modelService) : -1,
                      message.modelName.value_or(QString()), message.tokenCount.value_or(-1));
}
