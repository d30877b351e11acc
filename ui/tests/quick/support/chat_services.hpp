#pragma once
// The chat's outside services for a screen test of the real home page: the
// model client answers only what the test sends it (each request stays
// open until the test finishes it), the native core's assembly finds no
// context, and the connectivity probe answers what the test says. Declare
// it first, with TestServices, before any screen.
//   ChatServices { id: model }
//   tryCompare(model, "requestCount", 1); model.sendChunk(0, "Hi"); model.finish(0)

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class ScriptedModelProvider;
class RecordingContextAssembler;
class SettableProbe;

class ChatServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int requestCount READ requestCount NOTIFY requestsChanged)
    Q_PROPERTY(bool online READ online WRITE setOnline)

public:
    explicit ChatServices(QObject* parent = nullptr);
    ~ChatServices() override;

    int requestCount() const;
    bool online() const;
    void setOnline(bool online);

    // The prompt of a request, and whether it has ended (finished, failed
    // or cancelled).
    Q_INVOKABLE QString prompt(int request) const;
    // The contents of the history a request was sent with, oldest first.
    Q_INVOKABLE QStringList history(int request) const;
    Q_INVOKABLE bool isClosed(int request) const;
    Q_INVOKABLE void sendChunk(int request, const QString& text);
    Q_INVOKABLE void finish(int request);
    // A fresh chat for the next test: no answer running, no open
    // conversation, the conversation list read again.
    Q_INVOKABLE void resetChat();

signals:
    void requestsChanged();

private:
    std::shared_ptr<ScriptedModelProvider> client_;
    std::shared_ptr<RecordingContextAssembler> assembler_;
    std::shared_ptr<SettableProbe> probe_;
};
