#pragma once
// A failure of a model service, worded for the user: the chat shows details().

#include "core/errors/quillfen_exception.hpp"

class ProviderException : public QuillfenException {
public:
    ProviderException(QString message, std::optional<QString> details, QString provider, bool isRetryable);

    const QString& provider() const { return provider_; }
    bool isRetryable() const { return isRetryable_; }

    static ProviderException apiError(const QString& details, bool isRetryable);
    static ProviderException networkError(const QString& details);
    static ProviderException serverError();

private:
    QString provider_;
    bool isRetryable_;
};
