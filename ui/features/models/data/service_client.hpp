#pragma once
// The HTTP client of everything that reaches a model service or a configured
// address. It follows no redirect: a redirect would carry a key, or a request
// meant for the configured address, somewhere else; it is reported as the
// answer it is instead.

#include <QNetworkAccessManager>
#include <memory>

std::shared_ptr<QNetworkAccessManager> makeServiceClient();
