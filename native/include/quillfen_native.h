/*
 * quillfen_native: the whole C boundary between the UI application and the
 * native core. Both sides compile against this header, and the API content
 * hash is computed from its bytes at build time, so any change here (an entry
 * point, a function of the table, a parameter or a record) changes the hash
 * and a UI built against an older header refuses to start.
 */
#ifndef QUILLFEN_NATIVE_H
#define QUILLFEN_NATIVE_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUILLFEN_EXPORT __attribute__((visibility("default")))

/* ---- Messages posted to the UI runtime --------------------------------- */

/* Ownership record of one result block: handed back to the finaliser. */
typedef struct quillfen_peer {
    int32_t capacity;
    uint8_t *address;
    int32_t length;
} quillfen_peer;

/* Frees a result block once the UI runtime no longer needs its bytes. */
typedef void (*quillfen_finalizer)(void *runtime_data, void *peer);

/* An external byte array: the UI runtime takes it over when a post succeeds. */
typedef struct quillfen_message {
    int64_t length;               /* element count (bytes) */
    uint8_t *data;                /* first byte of the result message */
    quillfen_peer *peer;          /* owned block, passed to the finaliser */
    quillfen_finalizer finalizer; /* the core's release function */
} quillfen_message;

/* Posts a message to a UI port; false when the port refused it, in which
 * case the message still belongs to the core. May be called on any thread. */
typedef bool (*quillfen_post_fn)(int64_t port, quillfen_message *message);

/* ---- The UI runtime's interface table ---------------------------------- */

#define QUILLFEN_RUNTIME_API_MAJOR 2
#define QUILLFEN_RUNTIME_API_MINOR 0

typedef struct quillfen_runtime_function {
    const char *name; /* NULL ends the table */
    void (*function)(void);
} quillfen_runtime_function;

typedef struct quillfen_runtime_api {
    int32_t major;
    int32_t minor;
    const quillfen_runtime_function *functions;
} quillfen_runtime_api;

/* Names the core binds from the table; absent names stay unbound. */
#define QUILLFEN_RUNTIME_POST_MESSAGE "post_message" /* quillfen_post_fn */

/* ---- Synchronous results ------------------------------------------------ */

typedef struct quillfen_sync_result {
    uint8_t *data;
    int32_t length;
} quillfen_sync_result;

typedef void (*quillfen_shutdown_fn)(void);

/* ---- Entry points ------------------------------------------------------- */

QUILLFEN_EXPORT int32_t bridge_api_hash(void);
QUILLFEN_EXPORT uint8_t *bridge_buffer_new(int32_t length);
QUILLFEN_EXPORT uint8_t *bridge_buffer_resize(uint8_t *address, int32_t old_length, int32_t new_length);
QUILLFEN_EXPORT void bridge_call_async(int32_t function, int64_t port, uint8_t *buffer, int32_t capacity,
                                       int32_t length);
QUILLFEN_EXPORT quillfen_sync_result bridge_call_sync(int32_t function, uint8_t *buffer, int32_t capacity,
                                                      int32_t length);
QUILLFEN_EXPORT void bridge_free_sync_result(uint8_t *address, int32_t length);
QUILLFEN_EXPORT void bridge_set_post_function(quillfen_post_fn post);
QUILLFEN_EXPORT int64_t bridge_init_runtime_api(const quillfen_runtime_api *api);
QUILLFEN_EXPORT quillfen_shutdown_fn bridge_shutdown_callback(void);

/* ---- Result messages ---------------------------------------------------- */

enum quillfen_result_kind {
    QUILLFEN_RESULT_SUCCESS = 0,
    QUILLFEN_RESULT_ERROR = 1,
    QUILLFEN_RESULT_STREAM_CLOSED = 2,
    QUILLFEN_RESULT_PANIC = 3
};

/* ---- The API: function numbers, modes and wire signatures --------------
 *
 * Wire types: flag (1 byte), i32/u32/f32 (4 bytes LE), u64 (8 bytes LE),
 * opt T (presence byte, then T), text (i32 byte length + UTF-8),
 * list T (i32 count + elements), enum (i32 index), record (fields in order).
 * "stream" is a text holding the decimal id of the port for stream items.
 *
 * X(number, name, mode, arguments, success value)
 */
#define QUILLFEN_FUNCTIONS(X)                                                                                    \
    X(1, assemble_context_from_router, ASYNC, "query: opt text; max_tokens: opt i32", "ContextAssemblyResult")    \
    X(2, assemble_context_with_locks, ASYNC, "query: opt text; max_tokens: opt i32; locks: list SourceLock",      \
      "ContextAssemblyResult")                                                                                   \
    X(3, batch_tokenize, SYNC, "texts: list text; tokenizer_path: text; max_length: opt u64",                    \
      "list TokenizationResult")                                                                                 \
    X(4, clear_context, ASYNC, "", "text")                                                                       \
    X(5, embed_text_native, SYNC, "text: text", "list f32")                                                      \
    X(6, get_context_size, ASYNC, "", "i32")                                                                     \
    X(7, get_ollama_models, ASYNC, "", "list OllamaModel")                                                       \
    X(8, init_context_router, ASYNC, "max_entries: i32", "text")                                                 \
    X(9, init_embedding_engine, SYNC, "tokenizer_path: text; model_path: text", "text")                          \
    X(10, init_tokenizer, SYNC, "tokenizer_path: text", "text")                                                  \
    X(11, is_embedding_engine_initialized, SYNC, "", "flag")                                                     \
    X(12, mcp_batch_requests, SYNC, "requests: list text; sources: list MCPContextSource", "list text")          \
    X(13, mcp_handle_request, SYNC, "request: text; sources: list MCPContextSource", "text")                     \
    X(14, mcp_init, SYNC, "", "text")                                                                            \
    X(15, ollama_generate, ASYNC, "model: text; prompt: text", "text")                                           \
    X(16, ollama_stream, ASYNC, "stream; model: text; prompt: text", "none; items text")                         \
    X(17, push_context_update, ASYNC, "source_id: text; label: opt text; sources_dir: text", "none")             \
    X(18, smart_generate, ASYNC, "stream; prompt: text; model: opt text", "none; items text")                    \
    X(19, tokenize_text, SYNC, "text: text; tokenizer_path: text; max_length: opt u64", "TokenizationResult")

/* The function numbers and their count, both made from the table above. */
#define QUILLFEN_FUNCTION_NUMBER(number, name, mode, arguments, value) QUILLFEN_FUNCTION_##name = number,
#define QUILLFEN_FUNCTION_ONE(number, name, mode, arguments, value) +1
enum quillfen_function {
    QUILLFEN_FUNCTIONS(QUILLFEN_FUNCTION_NUMBER)
    QUILLFEN_FUNCTION_COUNT = 0 QUILLFEN_FUNCTIONS(QUILLFEN_FUNCTION_ONE)
};
#undef QUILLFEN_FUNCTION_ONE
#undef QUILLFEN_FUNCTION_NUMBER

/* Records, fields in wire order. */
#define QUILLFEN_RECORDS(X)                                                                                      \
    X(SourceLock, "sourceId: text; lockedRelevance: opt f32; isMuted: flag; isSoloed: flag")                     \
    X(ContextTierFFI, "enum: full 0, detailed 1, brief 2, headline 3")                                           \
    X(WeightedContextEntryFFI, "content: text; label: opt text; weight: f32; tier: ContextTierFFI")              \
    X(ContextAssemblyResult,                                                                                     \
      "formattedContext: text; weightedEntries: list WeightedContextEntryFFI; hasContext: flag; "                \
      "overflowedSources: list text")                                                                            \
    X(MCPContextSource, "id: text; name: text; source_type: text; path: text; content: opt text")                \
    X(TokenizationResult, "tokens: list text; ids: list u32; attention_mask: list u32")                          \
    X(OllamaModel, "name: text; size: u64; digest: text")

#ifdef __cplusplus
}
#endif

#endif /* QUILLFEN_NATIVE_H */
