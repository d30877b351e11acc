/*
 * Creates a shared network manager that hands redirect responses back instead of following them.
 */
#include "features/models/data/service_client.hpp"

#include <QNetworkRequest>

std::shared_ptr<QNetworkAccessManager> makeServiceClient() {
    auto client = std::make_shared<QNetworkAccessManager>();
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return client;
}
