#pragma once
// The API keys and a model selection over an in-memory keyring, for tests
// that need no real one. The selection's local server is ready unless told
// otherwise.

#include <memory>

#include "fake_secure_key_store.hpp"
#include "features/models/model_selection.hpp"

inline std::shared_ptr<ApiKeys> apiKeysOver(std::shared_ptr<FakeSecureKeyStore> store) {
    return std::make_shared<ApiKeys>(std::make_shared<SecureStorageService>(std::move(store)),
                                     std::make_shared<ApiKeyTester>());
}

inline std::shared_ptr<ModelSelection> modelSelectionOver(std::shared_ptr<FakeSecureKeyStore> store,
                                                          bool ollamaReady = true) {
    return std::make_shared<ModelSelection>(apiKeysOver(std::move(store)),
                                            [ollamaReady]() -> QCoro::Task<bool> { co_return ollamaReady; });
}
