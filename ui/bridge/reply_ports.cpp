#include "bridge/reply_ports.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace ReplyPorts {
namespace {

struct Port {
    Callback callback;
    QPointer<QObject> context;  // lives on the thread that opened the port
};

// Every thread that opens ports gets one delivery object, which lives as long
// as the thread's event loop can run deliveries.
QObject* deliveryContext() {
    static thread_local QObject* context = [] {
        auto* object = new QObject;
        QObject::connect(QThread::currentThread(), &QThread::finished, object, &QObject::deleteLater);
        return object;
    }();
    return context;
}

std::mutex portsMutex;
std::unordered_map<std::int64_t, Port> ports;
std::atomic<std::int64_t> nextPort{1};

void closeAll() {
    std::lock_guard lock(portsMutex);
    ports.clear();
}

class ShutdownWatcher : public QObject {
public:
    ShutdownWatcher(quillfen_shutdown_fn callback, QObject* parent) : QObject(parent), callback_(callback) {
        setObjectName(QLatin1String(shutdownWatcherName));
    }
    ~ShutdownWatcher() override {
        closeAll();
        callback_();
    }

private:
    quillfen_shutdown_fn callback_;
};

}  // namespace

std::int64_t open(Callback callback) {
    const std::int64_t id = nextPort.fetch_add(1);
    std::lock_guard lock(portsMutex);
    ports.emplace(id, Port{std::move(callback), deliveryContext()});
    return id;
}

void close(std::int64_t port) {
    std::lock_guard lock(portsMutex);
    ports.erase(port);
}

bool post(std::int64_t port, quillfen_message* message) {
    if (message == nullptr) {
        return false;
    }
    Port target;
    {
        std::lock_guard lock(portsMutex);
        auto found = ports.find(port);
        if (found == ports.end()) {
            return false;
        }
        target = std::move(found->second);
        ports.erase(found);
    }
    auto owned = std::make_shared<NativeMessage>(*message);
    // The message is ours from here on: if the delivery never runs (the event
    // loop ended), dropping the lambda still hands the block back to the core.
    QMetaObject::invokeMethod(
        target.context.data(), [callback = std::move(target.callback), owned] { callback(owned); },
        Qt::QueuedConnection);
    return true;
}

const quillfen_runtime_api* runtimeApi() {
    static const quillfen_runtime_function functions[] = {
        {QUILLFEN_RUNTIME_POST_MESSAGE, reinterpret_cast<void (*)(void)>(&post)},
        {nullptr, nullptr},
    };
    static const quillfen_runtime_api api{QUILLFEN_RUNTIME_API_MAJOR, QUILLFEN_RUNTIME_API_MINOR, functions};
    return &api;
}

void runAtShutdown(quillfen_shutdown_fn callback) {
    new ShutdownWatcher(callback, QCoreApplication::instance());
}

}  // namespace ReplyPorts
