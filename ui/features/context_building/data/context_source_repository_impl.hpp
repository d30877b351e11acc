/*
 * Serves context sources from the shared local store, and reads the content of file sources from
 * disk; the store pointer must be set before getContextSource is called.
 */
#pragma once

#include <memory>

#include "core/store/local_store.hpp"
#include "features/context_building/domain/context_source_repository.hpp"

class ContextSourceRepositoryImpl : public ContextSourceRepository {
public:
    explicit ContextSourceRepositoryImpl(std::shared_ptr<LocalStore> store) : store_(std::move(store)) {}

    QCoro::Task<std::optional<ContextSource>> getContextSource(QString id) override;
    QCoro::Task<std::optional<ContextSource>> loadContextSourceContent(ContextSource source) override;

private:
    std::shared_ptr<LocalStore> store_;
};
