/*
 * Puts a scripted model client, a recording context assembler and a settable connectivity probe in
 * place of the application's own parts, then lets QML drive them. The chat's requests collect in
 * the client, and the methods here address them by their position in that list. A new request
 * emits requestsChanged, on which a test can wait before it sends chunks or finishes the answer.
 */
#include "chat_services.hpp"

#include "app/wiring/application_objects.hpp"
#include "recording_context_assembler.hpp"
#include "scripted_model_provider.hpp"

class SettableProbe : public ConnectivityProbe {
public:
    bool answer = true;
    QCoro::Task<bool> isOnline() override { co_return answer; }
};

namespace {

// Tells the fixture of each new request.
class AnnouncingModelProvider : public ScriptedModelProvider {
public:
    explicit AnnouncingModelProvider(ChatServices& services) : services_(&services) {}

protected:
    void startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) override {
        // The base goes first, so that what it records of the request is in place when the signal
        // makes QML read requestCount again.
        ScriptedModelProvider::startResponse(stream, history, prompt);
        if (services_) {
            emit services_->requestsChanged();
        }
    }

private:
    // The client is also held by the application's parts and can outlive the fixture; the pointer
    // then turns null and no signal is sent.
    QPointer<ChatServices> services_;
};

}  // namespace

ChatServices::ChatServices(QObject* parent)
    : QObject(parent),
      client_(std::make_shared<AnnouncingModelProvider>(*this)),
      assembler_(std::make_shared<RecordingContextAssembler>()),
      probe_(std::make_shared<SettableProbe>()) {
    AppParts& parts = applicationObjects().parts();
    // Whatever service is selected, the same client is handed out, so requests share one
    // numbering.
    parts.makeClient.replace([client = client_](const ServiceSelection&) { return client; });
    parts.contextAssembler.replace(assembler_);
    parts.reachabilityProbe.replace(probe_);
}

ChatServices::~ChatServices() = default;

int ChatServices::requestCount() const { return static_cast<int>(client_->requests.size()); }

bool ChatServices::online() const { return probe_->answer; }

// Nothing is announced: the new answer counts from the next isOnline() call.
void ChatServices::setOnline(bool online) { probe_->answer = online; }

QString ChatServices::prompt(int request) const { return client_->requests.value(request).prompt; }

QStringList ChatServices::history(int request) const {
    QStringList contents;
    for (const Message& message : client_->requests.value(request).history) {
        contents.append(message.content);
    }
    return contents;
}

bool ChatServices::isClosed(int request) const { return client_->isClosed(request); }

void ChatServices::sendChunk(int request, const QString& text) { client_->sendChunk(request, text); }

void ChatServices::finish(int request) { client_->finish(request); }

void ChatServices::resetChat() {
    applicationObjects().chatSession()->stopAndClose();
}
