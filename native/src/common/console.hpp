#pragma once
// Console lines of the native core: an emoji, the "[CORE]" tag and a message;
// per-entry lines of an assembly start with two spaces and carry no tag.

#include <string>
#include <string_view>

namespace quillfen::console {

// "{emoji} [CORE] {message}" on standard output.
void line(std::string_view emoji, std::string_view message);
// "⚠️  [CORE] {message}" (two spaces after the emoji) on standard output.
void warning(std::string_view message);
// "⚠️  [CORE] {message}" on standard error.
void warning_to_stderr(std::string_view message);
// "  {emoji} {message}" on standard output, without the tag.
void entry(std::string_view emoji, std::string_view message);
// "{text}" on standard output exactly as given, for lines that carry neither tag
// nor indent.
void plain(std::string_view text);

// Standard-output lines of one step that runs without waiting, such as an
// assembly's decisions on each source: gathered, and written together when the
// batch ends, in one system call instead of one per line. Lines of other tasks
// then come before or after them, never between.
class Batch {
public:
    Batch() = default;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch();

    void line(std::string_view emoji, std::string_view message);
    void warning(std::string_view message);
    void entry(std::string_view emoji, std::string_view message);

private:
    std::string text_;
};

}  // namespace quillfen::console
