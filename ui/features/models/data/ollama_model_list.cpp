/*
 * Requests the list of installed models and reads its answer. Reading is strict about the frame of
 * the document and lenient about single entries: a wrong frame throws, while a bad entry only sets
 * a flag in the result, and each caller decides what that flag means for it.
 */
#include "features/models/data/ollama_model_list.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUrl>
#include <stdexcept>

namespace {

std::optional<qint64> wholeBytes(const QJsonValue& size) {
    // The default of -1 makes anything but a number fail the range test. The round trip through an
    // integer drops a fraction, so 1.5 comes back as 1, differs and gives no size.
    const double bytes = size.toDouble(-1);
    if (!size.isDouble() || bytes < 0 || bytes != static_cast<double>(static_cast<qint64>(bytes))) {
        return std::nullopt;
    }
    return static_cast<qint64>(bytes);
}

}  // namespace

QString ListedModel::shortName() const { return QString(name).remove(QStringLiteral(":latest")); }

QNetworkReply* requestModelList(QNetworkAccessManager& client, const QString& baseUrl,
                                std::optional<std::chrono::milliseconds> timeout) {
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/api/tags")));
    // Qt counts this time-out from the last transferred bytes, so a slow answer that keeps
    // arriving is not ended.
    if (timeout) {
        request.setTransferTimeout(static_cast<int>(timeout->count()));
    }
    return client.get(request);
}

ModelList readModelList(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw std::runtime_error("FormatException: the model list is not a JSON object");
    }
    const QJsonValue models = document.object().value(QStringLiteral("models"));
    if (!models.isArray()) {
        throw std::runtime_error("FormatException: the answer has no \"models\" list");
    }
    ModelList list;
    for (const QJsonValue entry : models.toArray()) {
        // toObject() gives an empty object for an entry of another type, so its name is undefined
        // and the entry counts as nameless.
        const QJsonValue name = entry.toObject().value(QStringLiteral("name"));
        if (!name.isString()) {
            list.namelessEntries = true;
            continue;
        }
        ListedModel model{name.toString(), std::nullopt};
        const QJsonValue size = entry.toObject().value(QStringLiteral("size"));
        // A missing or null size only means unknown. The flag is set by a size that is present but
        // unusable, and once set it stays set for the whole list.
        if (!size.isUndefined() && !size.isNull()) {
            model.sizeBytes = wholeBytes(size);
            list.unreadableSizes = list.unreadableSizes || !model.sizeBytes;
        }
        list.models.push_back(std::move(model));
    }
    return list;
}
