/*
 * Formats console lines and writes them under one process-wide mutex. The free functions line,
 * warning and entry use a temporary Batch, whose destructor writes the text at the end of the
 * statement, while a named Batch gathers several lines first. Plain text and standard-error
 * warnings bypass Batch and are written directly.
 */
#include "common/console.hpp"

#include <cstdio>
#include <mutex>

namespace quillfen::console {

namespace {

// Shared by both streams, so a batch on standard output and a warning on standard error take
// turns.
std::mutex& output_mutex() {
    static std::mutex m;
    return m;
}

// One write per call, so that lines of concurrent tasks never interleave.
void write_lines(std::FILE* stream, std::string_view lines) {
    std::lock_guard lock(output_mutex());
    std::fwrite(lines.data(), 1, lines.size(), stream);
    // Flushing inside the lock pushes the buffered text out before another thread can write.
    std::fflush(stream);
}

void append_tagged(std::string& text, std::string_view emoji, std::string_view separator,
                   std::string_view message) {
    text.append(emoji).append(separator).append("[CORE] ").append(message).push_back('\n');
}

void append_entry(std::string& text, std::string_view emoji, std::string_view message) {
    text.append("  ").append(emoji).append(" ").append(message).push_back('\n');
}

}  // namespace

void line(std::string_view emoji, std::string_view message) { Batch().line(emoji, message); }

void warning(std::string_view message) { Batch().warning(message); }

void warning_to_stderr(std::string_view message) {
    std::string text;
    append_tagged(text, "⚠️", "  ", message);
    write_lines(stderr, text);
}

void entry(std::string_view emoji, std::string_view message) { Batch().entry(emoji, message); }

void plain(std::string_view text) {
    std::string line(text);
    line.push_back('\n');
    write_lines(stdout, line);
}

Batch::~Batch() {
    // An unused batch writes nothing and takes no lock.
    if (!text_.empty()) write_lines(stdout, text_);
}

void Batch::line(std::string_view emoji, std::string_view message) { append_tagged(text_, emoji, " ", message); }

void Batch::warning(std::string_view message) { append_tagged(text_, "⚠️", "  ", message); }

void Batch::entry(std::string_view emoji, std::string_view message) { append_entry(text_, emoji, message); }

}  // namespace quillfen::console
