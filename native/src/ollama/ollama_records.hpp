#pragma once
// The JSON records exchanged with the local model server. The core writes the
// generate request and reads the other three; a record read fails as a whole
// when a listed key is missing, given twice or of the wrong type, while keys the
// record does not list are skipped.

#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"
#include "api/records.hpp"

namespace quillfen::ollama {

struct GenerateOptions {
    float temperature = 0.7f;
    int32_t num_predict = 1024;
};

struct GenerateRequest {
    std::string model;
    std::string prompt;
    bool stream = false;
    GenerateOptions options;
};

struct GenerateResponse {
    std::string response;
    bool done = false;
};

struct ModelListResponse {
    std::vector<OllamaModel> models;
};

// Compact JSON with the keys in the order "model", "prompt", "stream", "options".
std::string write_generate_request(const GenerateRequest& request);

Result<GenerateResponse> read_generate_response(std::string_view text);
Result<ModelListResponse> read_model_list(std::string_view text);

}  // namespace quillfen::ollama
