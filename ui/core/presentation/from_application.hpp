#pragma once
// What the application hands the screens that its features cannot make
// themselves: its own objects (the chat session, the model selection...),
// which QML reaches as singletons of their feature's module, and the parts
// the types QML makes are built over (the scheduler). A feature names what it
// needs,
//     static ChatSession* create(QQmlEngine*, QJSEngine*) { return FromApplication<ChatSession>::forQml(); }
// and the application says where it comes from before its first QML engine
// (FromApplication<ChatSession>::provide(...)), so that no feature knows how
// the application is put together.

#include <QJSEngine>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <utility>

template <class T>
class FromApplication {
public:
    using Source = std::function<std::shared_ptr<T>()>;

    static void provide(Source source) { source_ = std::move(source); }

    // Asked anew each time, so that whatever the application holds then is
    // what comes (a test's replaced parts, a new set of objects).
    static std::shared_ptr<T> get() {
        Q_ASSERT_X(source_, "FromApplication", "asked for before the application provided it");
        return source_();
    }

    // For QML, which gets the object without owning it: no QML engine
    // deletes it, and the application keeps it alive past every engine.
    static T* forQml() {
        std::shared_ptr<T> object = get();
        QJSEngine::setObjectOwnership(object.get(), QJSEngine::CppOwnership);
        return object.get();
    }

private:
    static inline Source source_;
};
