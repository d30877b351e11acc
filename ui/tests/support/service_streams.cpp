/*
 * Each service has one function for a piece of text and one for the end of the answer, and a test
 * joins their results into a body. Arguments are pasted into the JSON unescaped, so quotes,
 * backslashes and line breaks must arrive already escaped. Claude, GPT and Gemini payloads go
 * through sseEvent, while Ollama's are bare lines.
 */
#include "service_streams.hpp"

#include "fake_http_server.hpp"

namespace serviceStreams {

// The event name line stands directly before the data, with no blank line between, since a blank
// line would end the event.
QByteArray claudeEvent(const QByteArray& type, const QByteArray& payload) {
    return "event: " + type + "\n" + sseEvent(payload);
}

QByteArray claudeText(const QByteArray& text) {
    return claudeEvent("content_block_delta",
                       R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")" + text +
                           "\"}}");
}

// Three events in order: with "max_tokens", the block stops, then the message delta carries
// "stop_reason":"max_tokens", then the message stops.
QByteArray claudeEnd(const QByteArray& stopReason) {
    return claudeEvent("content_block_stop", R"({"type":"content_block_stop","index":0})") +
           claudeEvent("message_delta", R"({"type":"message_delta","delta":{"stop_reason":")" + stopReason +
                                            R"(","stop_sequence":null},"usage":{"output_tokens":9}})") +
           claudeEvent("message_stop", R"({"type":"message_stop"})");
}

QByteArray gptText(const QByteArray& text) {
    return sseEvent(R"({"id":"chatcmpl-1","object":"chat.completion.chunk","created":1,"model":"gpt-5",)"
                    R"("choices":[{"index":0,"delta":{"content":")" +
                    text + R"("},"finish_reason":null}]})");
}

// The reason comes in a chunk with an empty delta, so it adds no text. The closing [DONE] is an
// event of its own and is not JSON.
QByteArray gptEnd(const QByteArray& finishReason) {
    return sseEvent(R"({"id":"chatcmpl-1","object":"chat.completion.chunk","created":1,"model":"gpt-5",)"
                    R"("choices":[{"index":0,"delta":{},"finish_reason":")" +
                    finishReason + "\"}]}") +
           sseEvent("[DONE]");
}

QByteArray geminiText(const QByteArray& text) {
    return sseEvent(R"({"candidates":[{"content":{"parts":[{"text":")" + text +
                    R"("}],"role":"model"},"index":0}],"modelVersion":"gemini-2.5-flash"})");
}

// The last event still has a text part, but an empty one, so a client that appends every part gets
// nothing extra.
QByteArray geminiEnd(const QByteArray& finishReason) {
    return sseEvent(R"({"candidates":[{"content":{"parts":[{"text":""}],"role":"model"},"finishReason":")" +
                    finishReason + R"(","index":0}],"usageMetadata":{"promptTokenCount":5},)"
                    R"("modelVersion":"gemini-2.5-flash"})");
}

// The newline is what separates one object from the next, so it belongs to every piece, the last
// included.
QByteArray ollamaText(const QByteArray& text) {
    return R"({"model":"llama3.2","created_at":"2026-01-01T00:00:00Z","response":")" + text +
           R"(","done":false})" + "\n";
}

QByteArray ollamaEnd(const QByteArray& doneReason) {
    return R"({"model":"llama3.2","created_at":"2026-01-01T00:00:01Z","response":"","done":true,"done_reason":")" +
           doneReason + R"(","context":[1,2],"total_duration":1000,"eval_count":9})" + "\n";
}

}  // namespace serviceStreams
