#pragma once
// Drives the fake native core library (fake_native/) from a test: the same
// file that NativeCoreLib opens from the fake's directory.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "bridge/native_library.hpp"

class FakeNativeCore {
public:
    struct Call {
        std::int32_t function;
        std::int64_t port;
        std::int32_t capacity;
        QByteArray bytes;
    };

    FakeNativeCore();  // opens the fake and resets its script and records

    // Search settings under which NativeCoreLib finds the fake.
    static LibrarySearch search();

    void setApiHash(std::int32_t hash) const;
    void setRuntimeAnswer(std::int64_t answer) const;
    void holdAnswers(bool hold) const;
    void scriptResult(std::int32_t function, const QByteArray& result) const;
    void release(int heldIndex) const;
    bool post(std::int64_t port, const QByteArray& result) const;

    int entryCalls() const;
    int liveBlocks() const;
    int shutdowns() const;
    std::vector<Call> calls() const;
    std::vector<std::pair<std::int32_t, std::int32_t>> resizes() const;

private:
    template <class Function>
    Function entry(const char* name) const;

    void* handle_;
};
