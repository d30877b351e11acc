#pragma once
// Waiting for a whole answer when only the full text matters (titles,
// summaries): the chunks joined in order, or the stream's failure raised. An
// answer cut at the length limit or stopped before its end is not a whole
// one and fails too.

#include <QCoroTask>
#include <memory>

#include "features/models/data/model_provider.hpp"

QCoro::Task<QString> collectText(std::unique_ptr<ResponseStream> stream);

QCoro::Task<QString> collectResponse(ModelProvider& provider, const QList<Message>& history, const QString& prompt);
