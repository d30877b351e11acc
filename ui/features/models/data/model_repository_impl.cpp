#include "features/models/data/model_repository_impl.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

#include "features/models/data/service_client.hpp"
#include "features/models/data/whole_answer.hpp"

namespace {

QString displayText(const QString& key, const QJsonValue& size) {
    if (size.isUndefined() || size.isNull()) {
        return key;
    }
    const double bytes = size.toDouble(-1);
    if (!size.isDouble() || bytes < 0 || bytes != static_cast<double>(static_cast<qint64>(bytes))) {
        throw std::runtime_error("model size is not an integer");
    }
    return key + QStringLiteral(" (") + QString::number(bytes / 1073741824.0, 'f', 1) + QStringLiteral(" GB)");
}

}  // namespace

ModelRepositoryImpl::ModelRepositoryImpl(std::chrono::milliseconds timeout)
    : client_(makeServiceClient()), timeout_(timeout) {}

InstalledModels ModelRepositoryImpl::parseTags(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw std::runtime_error("model list is not a JSON object");
    }
    InstalledModels models;
    for (const QJsonValue entry : document.object().value(QStringLiteral("models")).toArray()) {
        if (!entry.isObject()) {
            continue;
        }
        const QJsonValue name = entry.toObject().value(QStringLiteral("name"));
        if (!name.isString()) {
            continue;
        }
        const QString key = name.toString().remove(QStringLiteral(":latest"));
        const QString text = displayText(key, entry.toObject().value(QStringLiteral("size")));
        auto existing = std::find_if(models.begin(), models.end(), [&key](const auto& model) { return model.first == key; });
        if (existing != models.end()) {
            existing->second = text;
        } else {
            models.emplace_back(key, text);
        }
    }
    return models;
}

QCoro::Task<InstalledModels> ModelRepositoryImpl::fetchOllamaModels(QString baseUrl) {
    // The repository may be dropped while the fetch waits; the HTTP client
    // stays with the fetch.
    const std::shared_ptr<QNetworkAccessManager> client = client_;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/api/tags")));
    request.setTransferTimeout(static_cast<int>(timeout_.count()));
    const WholeAnswer answer = co_await wholeAnswer(fetches_.track(client->get(request)));
    if (answer.status != 200) {
        co_return InstalledModels{};
    }
    try {
        co_return parseTags(answer.body);
    } catch (const std::exception&) {
        co_return InstalledModels{};
    }
}
