/*
 * Loads the fake library and turns the scripting and inspection methods into calls of its exported
 * fake_* functions, found by name. The scripts and records live in the library, not in this
 * object, so two instances in one process share them, and constructing another resets what the
 * first had scripted. A test scripts results, lets the code under test make its calls, then reads
 * the records back.
 */
#include "fake_native_core.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

FakeNativeCore::FakeNativeCore()
    : handle_(::dlopen(FAKE_NATIVE_DIR "/libquillfen_native.so", RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        ADD_FAILURE() << "cannot open the fake native core: " << ::dlerror();
        return;
    }
    entry<void (*)()>("fake_reset")();
}

LibrarySearch FakeNativeCore::search() { return LibrarySearch{QStringLiteral(FAKE_NATIVE_DIR), QString()}; }

// Looks the name up on each use and throws when the library lacks it. The cast is unchecked:
// Function must match the exported signature, or the call is undefined.
template <class Function>
Function FakeNativeCore::entry(const char* name) const {
    auto function = reinterpret_cast<Function>(::dlsym(handle_, name));
    if (function == nullptr) {
        throw std::runtime_error(std::string("fake native core lacks ") + name);
    }
    return function;
}

void FakeNativeCore::setApiHash(std::int32_t hash) const { entry<void (*)(std::int32_t)>("fake_set_api_hash")(hash); }

void FakeNativeCore::setRuntimeAnswer(std::int64_t answer) const {
    entry<void (*)(std::int64_t)>("fake_set_runtime_answer")(answer);
}

void FakeNativeCore::holdAnswers(bool hold) const { entry<void (*)(bool)>("fake_hold_answers")(hold); }

// The library copies the bytes, so result need not outlive the call.
void FakeNativeCore::scriptResult(std::int32_t function, const QByteArray& result) const {
    entry<void (*)(std::int32_t, const std::uint8_t*, std::int32_t)>("fake_script_result")(
        function, reinterpret_cast<const std::uint8_t*>(result.constData()), static_cast<std::int32_t>(result.size()));
}

// The index counts held calls from 0 since the last reset, and released ones keep their place:
// after three held calls, release(2) then release(0) posts the third answer, then the first.
void FakeNativeCore::release(int heldIndex) const { entry<void (*)(std::int32_t)>("fake_release")(heldIndex); }

bool FakeNativeCore::post(std::int64_t port, const QByteArray& result) const {
    return entry<bool (*)(std::int64_t, const std::uint8_t*, std::int32_t)>("fake_post")(
        port, reinterpret_cast<const std::uint8_t*>(result.constData()), static_cast<std::int32_t>(result.size()));
}

int FakeNativeCore::entryCalls() const { return entry<int (*)()>("fake_entry_calls")(); }
int FakeNativeCore::liveBlocks() const { return entry<int (*)()>("fake_live_blocks")(); }
int FakeNativeCore::shutdowns() const { return entry<int (*)()>("fake_shutdowns")(); }

// Records come in call order, synchronous and asynchronous calls together, and are copied out, so
// later calls do not change the list.
std::vector<FakeNativeCore::Call> FakeNativeCore::calls() const {
    std::vector<Call> result;
    const int count = entry<int (*)()>("fake_call_count")();
    auto read = entry<std::int32_t (*)(std::int32_t, std::int32_t*, std::int64_t*, std::int32_t*, std::uint8_t*,
                                       std::int32_t)>("fake_call");
    for (int i = 0; i < count; ++i) {
        Call call{};
        std::vector<std::uint8_t> bytes(4096);
        const std::int32_t length =
            read(i, &call.function, &call.port, &call.capacity, bytes.data(), static_cast<std::int32_t>(bytes.size()));
        call.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), length);
        result.push_back(call);
    }
    return result;
}

std::vector<std::pair<std::int32_t, std::int32_t>> FakeNativeCore::resizes() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> result;
    const int count = entry<int (*)()>("fake_resize_count")();
    auto read = entry<void (*)(std::int32_t, std::int32_t*, std::int32_t*)>("fake_resize");
    for (int i = 0; i < count; ++i) {
        std::int32_t oldLength = 0;
        std::int32_t newLength = 0;
        read(i, &oldLength, &newLength);
        result.emplace_back(oldLength, newLength);
    }
    return result;
}
