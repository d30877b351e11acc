/*
 * Answers a prompt through the local server in two requests on one stream. startResponse flattens
 * the conversation, asks for the installed models and, once that reply is in, lets chooseModel
 * pick the name that postGenerate sends. The answer then arrives line by line through readLine,
 * and translate words what fails on the way. The functions handed to the stream carry copies of
 * the configuration values they need, because the provider may be gone when they run.
 */
#include "features/models/data/ollama_provider.hpp"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "core/errors/provider_exception.hpp"
#include "features/models/data/http_client_exception.hpp"
#include "features/models/data/json_body.hpp"
#include "features/models/data/ollama_error.hpp"
#include "features/models/data/ollama_model_list.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/data/whole_answer.hpp"

namespace {

QString roleName(MessageRole role) {
    switch (role) {
        case MessageRole::user: return QStringLiteral("User");
        case MessageRole::assistant: return QStringLiteral("Assistant");
        case MessageRole::system: return QStringLiteral("System");
    }
    // Reached only by a value outside the listed roles.
    return {};
}

// The full names of the installed models (with their tags, which the server
// knows them by), from the body of the answer to GET /api/tags.
QStringList installedModels(const QByteArray& body) {
    const ModelList list = readModelList(body);
    // A nameless entry might be the configured model, so choosing from such a list could replace a
    // model that is installed. The exception makes startResponse keep the configured name instead.
    // Unreadable sizes do not matter here, as the choice rests on names alone.
    if (list.namelessEntries) {
        throw std::runtime_error("FormatException: a model name is not text");
    }
    QStringList names;
    for (const ListedModel& model : list.models) {
        names.append(model.name);
    }
    return names;
}

// Turns one line into an outcome for the stream: {"response":"Hi","done":false} gives the chunk
// "Hi", and {"done":true,"done_reason":"length"} ends the answer and marks it as cut at the limit.
// ResponseStream may run this on a pool thread, so it must use nothing but its arguments.
LineOutcome readLine(const QString& line, const QString& model) {
    if (line.trimmed().isEmpty()) {
        return LineOutcome::skip();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw std::runtime_error("FormatException: a stream line is not a JSON object");
    }
    const QJsonObject object = document.object();
    // The server reports a failure during generation as an "error" line;
    // ending quietly there would pass a cut answer off as a whole one.
    if (object.value(QStringLiteral("error")).isString()) {
        // Status 200 avoids the wordings for 404 and for server errors, so the server's own text
        // is shown, marked as not retryable.
        throw ollamaError(200, ErrorBody::whole(line.toUtf8()), model);
    }
    if (object.value(QStringLiteral("done")).toBool()) {
        return LineOutcome::end().cut(object.value(QStringLiteral("done_reason")).toString() == QLatin1String("length"));
    }
    QString text = object.value(QStringLiteral("response")).toString();
    return text.isEmpty() ? LineOutcome::skip() : LineOutcome::chunk(std::move(text));
}

// Rethrows the failure to learn its type and gives back one worded for the user. The order of the
// handlers matters: a ProviderException already has its wording and must pass unchanged before the
// general handler can wrap it.
std::exception_ptr translate(std::exception_ptr failure, const QString& baseUrl) {
    try {
        std::rethrow_exception(failure);
    } catch (const ProviderException&) {
        return failure;
    } catch (const HttpClientException& error) {
        if (!error.responseStarted() && error.isSocketError()) {
            // arg() applies to the last literal alone, so a "%1" inside baseUrl is left as it is.
            return std::make_exception_ptr(ProviderException::networkError(
                QStringLiteral("Cannot connect to Ollama at ") + baseUrl +
                QStringLiteral(".\n\nIf you don't have Ollama installed, download it from [%1](%1).\n\n"
                               "If you already have it, start it: run \"ollama serve\" in a terminal, or "
                               "\"sudo systemctl start ollama\" when it is installed as a system service.")
                    .arg(ServiceEndpoints::ollamaDownloadPage())));
        }
        if (!error.responseStarted() && error.isTimeout()) {
            return std::make_exception_ptr(ProviderException::networkError(
                QStringLiteral("Connection to Ollama timed out. Please check if Ollama is running.")));
        }
        // Socket errors before the start of a response have returned above, so here the connection
        // broke during an answer. The time-out test below relies on the same order.
        if (error.isSocketError()) {
            return std::make_exception_ptr(ProviderException::networkError(
                QStringLiteral("Connection lost to Ollama. Please check if Ollama is still running.")));
        }
        if (error.isTimeout()) {
            return std::make_exception_ptr(ProviderException::networkError(
                QStringLiteral("Request timed out. Ollama may be overloaded or unresponsive.")));
        }
        return std::make_exception_ptr(
            ProviderException::apiError(QStringLiteral("Unexpected error: ") + error.toString(), true));
    } catch (const std::exception& error) {
        return std::make_exception_ptr(
            ProviderException::apiError(QStringLiteral("Unexpected error: ") + QString::fromUtf8(error.what()), true));
    } catch (...) {
        return std::make_exception_ptr(
            ProviderException::apiError(QStringLiteral("Unexpected error: unknown failure"), true));
    }
}

// Sends the flattened prompt and hands the reply to the stream, which owns it from then on. It
// takes everything as arguments because it runs after the model list has arrived, when the
// provider may no longer exist.
void postGenerate(ResponseStream& stream, const ProviderConfig& config, const QString& model, const QString& prompt) {
    QNetworkRequest request(QUrl(config.baseUrl() + QStringLiteral("/api/generate")));
    request.setRawHeader("Content-Type", "application/json");
    OrderedJson options = {{"temperature", jsonOrNull(config.temperature())},
                           {"num_predict", jsonOrNull(config.maxTokens())}};
    // The server's own default window is usually smaller than the one the
    // context budget was made for, and it would silently drop the start of
    // the prompt: the context block and the history.
    if (config.contextWindow()) {
        options["num_ctx"] = *config.contextWindow();
    }
    const OrderedJson body = {
        {"model", jsonText(model)},
        {"prompt", jsonText(prompt)},
        {"stream", true},
        {"options", std::move(options)},
    };
    // Both handlers hold their own copy of the model name, since they are called long after this
    // function has returned.
    stream.readBody(stream.client().post(request, toJsonBody(body)),
                    BodyReader{
                        QStringLiteral("Ollama"),
                        [configured = config.model()](const QString& line) { return readLine(line, configured); },
                        [configured = config.model()](int status, const ErrorBody& errorBody) {
                            return std::make_exception_ptr(ollamaError(status, errorBody, configured));
                        },
                    });
}

}  // namespace

OllamaProvider::OllamaProvider(ProviderConfig config)
    : ModelProvider(std::move(config), ModelService::ollama, "OllamaProvider") {}

// With the system prompt "Be brief.", a user message "Hi" and an answer "Hello", the prompt "Why?"
// gives "Be brief.", a blank line, then "User: Hi", "Assistant: Hello" and "User: Why?" on a line
// each. The final trim removes the last line break.
QString OllamaProvider::formatPrompt(const QString& prompt, const QList<Message>& history,
                                     const QString& systemPrompt) {
    QString text;
    if (!systemPrompt.isEmpty()) {
        text += systemPrompt + QStringLiteral("\n\n");
    }
    for (const Message& message : history) {
        text += roleName(message.role) + QStringLiteral(": ") + message.content + QLatin1Char('\n');
    }
    text += QStringLiteral("User: ") + prompt + QLatin1Char('\n');
    return text.trimmed();
}

QString OllamaProvider::chooseModel(const QString& configured, const QStringList& installed) {
    if (installed.isEmpty()) {
        // Thrown as a ProviderException because startResponse lets that type through to the user,
        // while it only logs other failures.
        throw ProviderException(QStringLiteral("No Ollama models installed"),
                                QStringLiteral("Please run: ollama pull llama3.2"), QStringLiteral("Ollama"), false);
    }
    // The server reads a name without a tag as that name with ":latest".
    const QString asTheServerReadsIt =
        configured.contains(QLatin1Char(':')) ? configured : configured + QStringLiteral(":latest");
    // With "llama3.2:latest" installed, "llama3.2" matches through its completed form and is
    // returned as configured.
    if (installed.contains(configured) || installed.contains(asTheServerReadsIt)) {
        return configured;
    }
    // Full installed names (with their tags) are what the server knows the models by.
    for (const QString& name : installed) {
        // The added colon limits the match to tags of the same model: "mistral" finds
        // "mistral:7b", but "llama3" does not find "llama3.2:latest". A configured name that
        // already has a tag, such as "qwen:7b", does not match "qwen:14b" and goes on to the
        // fallback.
        if (name.startsWith(configured + QLatin1Char(':'))) {
            return name;
        }
    }
    // The list cannot be empty here, as that case has thrown above. The warnings tell that the
    // answer will come from a model other than the configured one.
    const QString fallback = installed.first();
    qWarning().noquote() << QStringLiteral("⚠️  Model \"%1\" not found, using \"%2\" instead").arg(configured, fallback);
    qWarning().noquote() << QStringLiteral("   Available models: ") + installed.join(QStringLiteral(", "));
    return fallback;
}

void OllamaProvider::startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) {
    // Built before the first request goes out, because it needs the provider, which the reply
    // handler below must not use.
    const QString flattened = formatPrompt(prompt, history, systemPromptFor(history));
    QNetworkReply* tags = requestModelList(stream.client(), config().baseUrl());
    // Capturing the stream by reference holds because awaitReply ties the handler to the stream's
    // own lifetime. The configuration is copied, as the provider has no such tie.
    stream.awaitReply(tags, [&stream, config = config(), flattened](QNetworkReply& reply) {
        QString model = config.model();
        const WholeAnswer answer = finishedAnswer(reply);
        // Not getting the list does not stop the answer: another status, no status at all or an
        // unreadable body each leave the configured name in place. If the server really is down,
        // the generate request fails too, and that failure is the one the user sees.
        if (answer.status && *answer.status != 200) {
            qWarning().noquote() << QStringLiteral("⚠️  Ollama API not responding, using configured model: ") + model;
        } else {
            try {
                if (!answer.status) {
                    throw HttpClientException(answer.error, false);
                }
                model = chooseModel(model, installedModels(answer.body));
            } catch (const ProviderException&) {
                // Leaves the handler, is caught in awaitReply and ends the stream as failed, so no
                // generate request is sent when nothing is installed.
                throw;
            } catch (const std::exception& error) {
                qWarning().noquote() << QStringLiteral("⚠️  Failed to check available models: ") +
                                            QString::fromUtf8(error.what());
            }
        }
        postGenerate(stream, config, model, flattened);
    });
}

ResponseStream::Translate OllamaProvider::failureTranslation() const {
    // Copies the address, because a failure may arrive when the provider is gone.
    return [baseUrl = config().baseUrl()](std::exception_ptr failure) { return translate(failure, baseUrl); };
}
