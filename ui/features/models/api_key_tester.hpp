#pragma once
// The connection test of a typed key: a client of the service made for the
// test alone, on the chat's address and the service's test model, asked
// whether the service accepts the key. A configuration the client refuses
// (a key of blanks) raises.

#include <QCoroTask>
#include <QString>

#include "features/models/domain/model_service.hpp"

class ApiKeyTester {
public:
    virtual ~ApiKeyTester() = default;
    virtual QCoro::Task<bool> test(ModelService service, QString key);
};
