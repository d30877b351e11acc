#pragma once
// Lists the installed models through the server's GET /api/tags.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <chrono>
#include <memory>

#include "features/models/data/requests_in_flight.hpp"
#include "features/models/domain/model_repository.hpp"

class ModelRepositoryImpl : public ModelRepository {
public:
    // A fetch that gets no answer within timeout gives an empty list, and so
    // does one still waiting when the repository is dropped.
    explicit ModelRepositoryImpl(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    QCoro::Task<InstalledModels> fetchOllamaModels(QString baseUrl) override;

    // The list an answer body gives: names without ":latest", each with its
    // size in GB when known; a later entry with the same name replaces the
    // text of the earlier one in its place; an entry without a name is left
    // out. A body that cannot be read, or has a size that is not a whole
    // number of bytes, gives none.
    static InstalledModels installedModelsIn(const QByteArray& body);

private:
    std::shared_ptr<QNetworkAccessManager> client_;
    std::chrono::milliseconds timeout_;
    RequestsInFlight fetches_;
};
