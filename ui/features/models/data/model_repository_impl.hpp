#pragma once
// Lists the installed models through the server's GET /api/tags.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <memory>

#include "features/models/domain/model_repository.hpp"

class ModelRepositoryImpl : public ModelRepository {
public:
    ModelRepositoryImpl();

    QCoro::Task<InstalledModels> fetchOllamaModels(QString baseUrl) override;

    // The list in an answer body: names without ":latest", each with its size
    // in GB when known; a later entry with the same name replaces the text of
    // the earlier one in its place. Throws on a body it cannot read.
    static InstalledModels parseTags(const QByteArray& body);

private:
    std::shared_ptr<QNetworkAccessManager> client_;
};
