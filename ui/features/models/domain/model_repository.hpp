#pragma once
// Where the models installed on the local Ollama server are listed.

#include <QCoroTask>
#include <QString>
#include <utility>
#include <vector>

// Model name -> display text, in the server's order.
using InstalledModels = std::vector<std::pair<QString, QString>>;

class ModelRepository {
public:
    virtual ~ModelRepository() = default;

    // Never fails: any failure gives an empty list.
    virtual QCoro::Task<InstalledModels> fetchOllamaModels(QString baseUrl) = 0;
};
