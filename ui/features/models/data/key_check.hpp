#pragma once
// Whether a hosted service accepts a key: one small request, judged by the
// status and error body of the answer. A check never fails; every failure
// means the key does not work.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QCoroTask>
#include <memory>
#include <optional>

#include "features/models/domain/provider_type.hpp"

namespace KeyCheck {

struct Answer {
    std::optional<int> status;  // absent: no answer at all
    QByteArray body;
};

// Judges the answer of a key check of the Claude, GPT or Gemini service. An
// answer that reports an invalid key means false whatever its status.
bool keyWorks(ProviderType service, const Answer& answer);

// Posts body and waits for the whole answer.
QCoro::Task<Answer> send(std::shared_ptr<QNetworkAccessManager> client, QNetworkRequest request, QByteArray body);

}  // namespace KeyCheck
