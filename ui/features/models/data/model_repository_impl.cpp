/*
 * Fetches the server's model list and turns it into pairs of short name and display text.
 * fetchOllamaModels awaits the answer and hands the body to installedModelsIn when the status is
 * 200; any other outcome gives an empty list. Dropping the repository destroys fetches_, which
 * aborts the request and so lets a waiting fetch end.
 */
#include "features/models/data/model_repository_impl.hpp"

#include <algorithm>
#include <exception>

#include "features/models/data/ollama_model_list.hpp"
#include "features/models/data/service_client.hpp"
#include "features/models/data/whole_answer.hpp"

namespace {

QString displayText(const ListedModel& model) {
    const QString name = model.shortName();
    if (!model.sizeBytes) {
        return name;
    }
    // The divisor is 2^30, so 4831838208 bytes are shown as "4.5 GB" after the name.
    return name + QStringLiteral(" (") + QString::number(static_cast<double>(*model.sizeBytes) / 1073741824.0, 'f', 1) +
        QStringLiteral(" GB)");
}

}  // namespace

ModelRepositoryImpl::ModelRepositoryImpl(std::chrono::milliseconds timeout)
    : client_(makeServiceClient()), timeout_(timeout) {}

InstalledModels ModelRepositoryImpl::installedModelsIn(const QByteArray& body) {
    ModelList list;
    try {
        list = readModelList(body);
    } catch (const std::exception&) {
        return {};
    }
    if (list.unreadableSizes) {
        return {};
    }
    InstalledModels models;
    for (const ListedModel& model : list.models) {
        const QString key = model.shortName();
        // "mistral" and "mistral:latest" share one short name and so one entry. The linear search
        // keeps the server's order.
        auto existing = std::find_if(models.begin(), models.end(), [&key](const auto& shown) { return shown.first == key; });
        if (existing != models.end()) {
            existing->second = displayText(model);
        } else {
            models.emplace_back(key, displayText(model));
        }
    }
    return models;
}

QCoro::Task<InstalledModels> ModelRepositoryImpl::fetchOllamaModels(QString baseUrl) {
    // The repository may be dropped while the fetch waits; the HTTP client
    // stays with the fetch.
    const std::shared_ptr<QNetworkAccessManager> client = client_;
    // The members are used only before the coroutine suspends; code added after this line must not
    // touch them, since the repository may be gone by then.
    const WholeAnswer answer = co_await wholeAnswer(fetches_.track(requestModelList(*client, baseUrl, timeout_)));
    co_return answer.status == 200 ? installedModelsIn(answer.body) : InstalledModels{};
}
