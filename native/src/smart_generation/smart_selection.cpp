/*
 * Picks, from entries already ranked, those that go in front of a prompt within one fixed token
 * budget, and renders the final text. The selection is greedy: it walks the ranking once, adds up
 * the estimates of what it takes and passes over what no longer fits. If nothing has been taken
 * yet and an entry alone exceeds the budget, that entry is cut to a byte limit derived from the
 * budget and ends the walk. The rendering step wraps the chosen entries and the prompt in system
 * and user sections.
 */
#include "smart_generation/smart_selection.hpp"

#include "common/console.hpp"
#include "common/utf8.hpp"
#include "context_router/budget.hpp"
#include "context_router/context_block.hpp"
#include "context_router/number_text.hpp"

namespace quillfen::smart_generation {

using context_router::WeightedContextEntry;

namespace {

constexpr size_t kBytesPerToken = 4;
// Bytes held back for the truncation note, which takes 28 bytes plus the digits of its count, so a
// text cut at a limit above zero stays within the budget's bytes with its note.
constexpr size_t kCutReserve = 100;

constexpr const char* kSystemHead =
    "<system>\n"
    "You are a helpful AI assistant.\n"
    "\n"
    "The following context contains relevant information from the user's workspace.\n"
    "Use this context as background knowledge when answering the user's question.\n"
    "\n"
    "IMPORTANT: Do NOT summarize or describe the context unless specifically asked.\n"
    "Answer the user's question naturally, incorporating relevant details from the context when helpful.\n"
    "\n"
    "CONTEXT:\n";

std::string quoted_label(const WeightedContextEntry& entry) {
    return "'" + std::string(context_router::display_label(entry.label)) + "'";
}

// The longest start of the text of at most `limit` bytes that ends between two
// characters, so the cut text stays valid UTF-8.
size_t cut_point(const std::string& text, size_t limit) {
    // With limit 5, "abcdé" has the second byte of é at index 5, so the cut steps back to 4 and
    // drops the whole é.
    size_t cut = limit;
    while (cut > 0 && utf8::is_continuation(text[cut])) --cut;
    return cut;
}

void cut_down(WeightedContextEntry& entry) {
    const size_t old_length = entry.content.size();
    const size_t limit = smart_truncation_limit();
    if (old_length > limit) {
        const size_t kept = cut_point(entry.content, limit);
        entry.content.resize(kept);
        entry.content += "\n\n[... truncated " + std::to_string(old_length - kept) + " chars ...]";
    }
    console::entry("✂️", " Truncating " + quoted_label(entry) + " (" + std::to_string(old_length) + " → " +
                             std::to_string(entry.content.size()) +
                             " chars, weight: " + context_router::fixed(entry.weight, 3) + ")");
}

}  // namespace

size_t smart_budget() { return context_router::budget_for_request(kSmartRequestedTokens); }

size_t smart_truncation_limit() {
    const size_t bytes = smart_budget() * kBytesPerToken;
    // The comparison keeps the unsigned subtraction from wrapping: 500 tokens give 2000 - 100 =
    // 1900 bytes, 25 tokens or fewer give 0.
    return bytes > kCutReserve ? bytes - kCutReserve : 0;
}

SmartSelection select_for_prompt(std::vector<WeightedContextEntry> ranked) {
    const size_t budget = smart_budget();
    console::line("🧠", "Smart assembly: " + std::to_string(ranked.size()) + " entries, " + std::to_string(budget) +
                           " token budget");
    SmartSelection selection;
    for (auto& entry : ranked) {
        const size_t estimate = context_router::token_estimate(entry.label, entry.content);
        if (context_router::fits(selection.used, estimate, budget)) {
            selection.used += estimate;
            console::entry("✅", "Including " + quoted_label(entry) + " (weight: " +
                                     context_router::fixed(entry.weight, 3) + ", ~" + std::to_string(estimate) +
                                     " tokens)");
            selection.entries.push_back(std::move(entry));
        } else if (estimate > budget && selection.entries.empty()) {
            // The cut entry's estimate is not added to used, so the closing line reports 0 tokens.
            cut_down(entry);
            selection.entries.push_back(std::move(entry));
            break;
        } else {
            // The walk goes on, so a smaller entry further down can still get in: with a budget of
            // 100, estimates of 60, 50 and 30 take the first, skip the second as 10 over, and take
            // the third.
            console::entry("❌", "Skipping " + quoted_label(entry) + " (would exceed budget by ~" +
                                     std::to_string(selection.used + estimate - budget) + " tokens)");
        }
    }
    console::line("🎯", "Selected " + std::to_string(selection.entries.size()) + " entries (~" +
                           std::to_string(selection.used) + " tokens used)");
    return selection;
}

std::string smart_prompt(const std::vector<WeightedContextEntry>& selected, const std::string& prompt) {
    std::string text = kSystemHead;
    text += context_router::format_context_block(selected);
    text += "\n</system>\n\n<user>\n";
    text += prompt;
    text += "\n</user>";
    return text;
}

}  // namespace quillfen::smart_generation
