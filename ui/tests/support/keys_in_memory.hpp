#pragma once
// The API keys and a model selection over an in-memory keyring, for tests
// that need no real one. The selection's local server is ready unless told
// otherwise, and lists the models of its repository (none unless given); its
// clients are the services' own unless made otherwise.

#include <memory>

#include "fake_secure_key_store.hpp"
#include "features/models/model_selection.hpp"

inline std::shared_ptr<ApiKeys> apiKeysOver(std::shared_ptr<FakeSecureKeyStore> store) {
    return std::make_shared<ApiKeys>(std::make_shared<SecureStorageService>(std::move(store)),
                                     std::make_shared<ApiKeyTester>());
}

// The local server's models, listed at once.
class ListedModels : public ModelRepository {
public:
    explicit ListedModels(InstalledModels models = {}) : models_(std::move(models)) {}
    QCoro::Task<InstalledModels> fetchOllamaModels(QString) override {
        ++fetches;
        co_return models_;
    }
    int fetches = 0;

private:
    InstalledModels models_;
};

inline std::shared_ptr<ModelSelection> modelSelectionOver(
    std::shared_ptr<FakeSecureKeyStore> store, bool ollamaReady = true,
    std::shared_ptr<ModelRepository> installedModels = std::make_shared<ListedModels>(),
    ModelSelection::MakeClient makeClient = ModelSelection::serviceClient) {
    return std::make_shared<ModelSelection>(apiKeysOver(std::move(store)),
                                            [ollamaReady]() -> QCoro::Task<bool> { co_return ollamaReady; },
                                            std::move(installedModels), std::move(makeClient));
}
