#include "common/console.hpp"

#include <cstdio>
#include <mutex>
#include <string>

namespace quillfen::console {

namespace {

std::mutex& output_mutex() {
    static std::mutex m;
    return m;
}

// One write per line, so that lines of concurrent tasks never interleave.
void write_line(std::FILE* stream, const std::string& text) {
    std::lock_guard lock(output_mutex());
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

std::string tagged(std::string_view emoji, std::string_view separator, std::string_view message) {
    std::string text;
    text.reserve(emoji.size() + separator.size() + 7 + message.size());
    text.append(emoji).append(separator).append("[CORE] ").append(message);
    return text;
}

}  // namespace

void line(std::string_view emoji, std::string_view message) { write_line(stdout, tagged(emoji, " ", message)); }

void warning(std::string_view message) { write_line(stdout, tagged("⚠️", "  ", message)); }

void warning_to_stderr(std::string_view message) { write_line(stderr, tagged("⚠️", "  ", message)); }

void entry(std::string_view emoji, std::string_view message) {
    std::string text = "  ";
    text.append(emoji).append(" ").append(message);
    write_line(stdout, text);
}

void plain(std::string_view text) { write_line(stdout, std::string(text)); }

}  // namespace quillfen::console
