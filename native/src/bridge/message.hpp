#pragma once
// A result message's bytes, in one block of the C heap written once at its
// final size: a synchronous result is handed to the caller as it is (who
// gives it back to bridge_free_sync_result), a posted one is released by its
// finaliser. A result of many megabytes is thus never copied, nor its buffer
// freed and mapped again, on its way out.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "bridge/wire_writer.hpp"

namespace quillfen::bridge {

class Message {
public:
    Message() = default;
    // Uninitialised room for `size` bytes; even an empty message has an address.
    explicit Message(size_t size) : data_(static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size))), size_(size) {
        if (!data_) throw std::bad_alloc();
    }
    // A plain pointer, not a smart one: a posted block must stay standard
    // layout under every standard library.
    Message(Message&& other) noexcept : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    Message& operator=(Message&& other) noexcept {
        if (this != &other) {
            std::free(data_);
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    ~Message() { std::free(data_); }

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    // Hands the block over, to be released with std::free.
    uint8_t* release() { return std::exchange(data_, nullptr); }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Writes a message of a size counted beforehand.
class MessageWriter : public wire::FieldLayout<MessageWriter> {
public:
    explicit MessageWriter(size_t size) : message_(size) {}

    void put(const uint8_t* data, size_t n) {
        if (n > message_.size() - used_) throw std::logic_error("a result message outgrew its counted size");
        if (n == 0) return;  // an empty text may have no address to copy from
        std::memcpy(message_.data() + used_, data, n);
        used_ += n;
    }

    Message take() {
        if (used_ != message_.size()) throw std::logic_error("a result message fell short of its counted size");
        return std::move(message_);
    }

private:
    Message message_;
    size_t used_ = 0;
};

}  // namespace quillfen::bridge
