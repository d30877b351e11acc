#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "features/context_building/domain/context_source.hpp"

class ContextSourceRepository {
public:
    virtual ~ContextSourceRepository() = default;

    // One stored source, read strictly; none when it is not stored.
    virtual QCoro::Task<std::optional<ContextSource>> getContextSource(QString id) = 0;

    // A file source with its file's text and estimate; other sources, and a
    // file source whose file is missing, unchanged.
    virtual QCoro::Task<std::optional<ContextSource>> loadContextSourceContent(ContextSource source) = 0;
};
