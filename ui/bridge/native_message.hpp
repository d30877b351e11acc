#pragma once
// A result message of the core, read in place: the UI owns the block from the
// moment a post succeeds and hands it back to the core's finaliser when the
// last reference goes.

#include <cstdint>

#include "quillfen_native.h"

class NativeMessage {
public:
    explicit NativeMessage(const quillfen_message& message)
        : data_(message.data), length_(message.length), peer_(message.peer), finalizer_(message.finalizer) {}
    NativeMessage(const NativeMessage&) = delete;
    NativeMessage& operator=(const NativeMessage&) = delete;
    ~NativeMessage() {
        if (finalizer_ != nullptr) {
            finalizer_(nullptr, peer_);
        }
    }

    const std::uint8_t* data() const { return data_; }
    std::int64_t length() const { return length_; }

private:
    const std::uint8_t* data_;
    std::int64_t length_;
    quillfen_peer* peer_;
    quillfen_finalizer finalizer_;
};
