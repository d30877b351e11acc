/*
 * Builds, prints, compares and hashes the configuration of a model client. The constructor hands
 * its values to validate, which throws at the first broken rule, so the other functions repeat no
 * check. There are no setters: other values need a new object and pass the same checks.
 */
#include "features/models/domain/provider_config.hpp"

#include <QHashFunctions>
#include <QUrl>

#include "core/errors/validation_exception.hpp"
#include "core/utils/real_text.hpp"

namespace {

// Trimming serves the test for blank text alone; the values are kept with their spaces. The order
// of the tests decides which error is reported when several values are wrong.
void validate(const QString& apiKey, const QString& baseUrl, const QString& model, const ProviderOptions& options) {
    if (apiKey.trimmed().isEmpty()) {
        throw ValidationException::required(QStringLiteral("apiKey"));
    }
    if (baseUrl.trimmed().isEmpty()) {
        throw ValidationException::required(QStringLiteral("baseUrl"));
    }
    if (model.trimmed().isEmpty()) {
        throw ValidationException::required(QStringLiteral("model"));
    }
    // Strict mode does not repair a malformed address. Text without a scheme is refused as well,
    // and so is localhost:11434, where localhost is read as the scheme.
    const QUrl url(baseUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        throw ValidationException::invalidFormat();
    }
    // A temperature that is not a number compares false both ways and passes.
    if (options.temperature && (*options.temperature < 0 || *options.temperature > 2)) {
        throw ValidationException::outOfRange(QStringLiteral("temperature"), realToText(*options.temperature),
                                              realToText(0.0), realToText(2.0));
    }
    if (options.maxTokens && *options.maxTokens < 1) {
        throw ValidationException::outOfRange(QStringLiteral("maxTokens"), QString::number(*options.maxTokens),
                                              QStringLiteral("1"), QStringLiteral("positive"));
    }
}

}  // namespace

ProviderConfig::ProviderConfig(QString apiKey, QString baseUrl, QString model, ProviderOptions options)
    : apiKey_(std::move(apiKey)), baseUrl_(std::move(baseUrl)), model_(std::move(model)), options_(options) {
    // The members are checked, not the parameters, whose texts have been moved away by now. A
    // throw here leaves no object behind.
    validate(apiKey_, baseUrl_, model_, options_);
}

QString ProviderConfig::toString() const {
    QString text = QStringLiteral("ProviderConfig(apiKey: [REDACTED], baseUrl: ") + baseUrl_ +
                   QStringLiteral(", model: ") + model_;
    if (options_.maxTokens) {
        text += QStringLiteral(", maxTokens: ") + QString::number(*options_.maxTokens);
    }
    if (options_.temperature) {
        text += QStringLiteral(", temperature: ") + realToText(*options_.temperature);
    }
    if (options_.contextWindow) {
        text += QStringLiteral(", contextWindow: ") + QString::number(*options_.contextWindow);
    }
    // Absent options are left out of the text, so false here differs from not set.
    if (options_.enableMCP) {
        text += QStringLiteral(", enableMCP: ") + (*options_.enableMCP ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return text + QLatin1Char(')');
}

bool ProviderConfig::operator==(const ProviderConfig& other) const {
    return apiKey_ == other.apiKey_ && baseUrl_ == other.baseUrl_ && model_ == other.model_ &&
           options_.enableMCP == other.options_.enableMCP && options_.maxTokens == other.options_.maxTokens &&
           options_.temperature == other.options_.temperature &&
           options_.contextWindow == other.options_.contextWindow;
}

size_t qHash(const ProviderConfig& config, size_t seed) {
    // An absent option hashes as 0. A present value may hash to 0 too, which costs only a
    // collision, since operator== tells them apart.
    const auto optionalHash = [](const auto& value) { return value ? ::qHash(*value) : size_t{0}; };
    return qHashMulti(seed, config.apiKey(), config.baseUrl(), config.model(), optionalHash(config.enableMCP()),
                      optionalHash(config.maxTokens()), optionalHash(config.temperature()),
                      optionalHash(config.contextWindow()));
}
