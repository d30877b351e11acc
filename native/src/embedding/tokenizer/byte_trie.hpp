#pragma once
// A trie over the bytes of UTF-8 strings, each key mapped to a token id. It
// answers "which is the longest key that starts here" in one walk, which is
// what both WordPiece and added-token matching ask for. Built once from all
// its keys, with the children of each node side by side in memory.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quillfen::tokenizer {

class ByteTrie {
public:
    using Node = uint32_t;
    static constexpr Node kRoot = 0;

    // Of keys given twice, the first keeps its id. The views need only live
    // through the call.
    static ByteTrie build(std::vector<std::pair<std::string_view, uint32_t>> keys);

    ByteTrie();
    bool empty() const { return nodes_.size() == 1; }

    // The node reached from `from` by following `bytes`, if the trie has it.
    std::optional<Node> walk(Node from, std::string_view bytes) const;

    struct Match {
        std::size_t length;  // bytes of text matched after `from`
        uint32_t id;
    };
    // The longest key (continuing the path to `from`) that is a prefix of `text`.
    std::optional<Match> longest_prefix(Node from, std::string_view text) const;

private:
    static constexpr uint32_t kNoId = UINT32_MAX;
    static constexpr Node kNoNode = UINT32_MAX;

    struct Entry {
        Node first_child = 0;  // children are nodes first_child .. first_child + child_count - 1
        uint32_t child_count = 0;
        uint32_t id = kNoId;
    };

    Node child(Node node, unsigned char byte) const;

    std::vector<Entry> nodes_;
    std::vector<unsigned char> edge_bytes_;  // node -> the byte that leads to it, ascending among siblings
    std::array<Node, 256> root_children_;    // the first step, taken for every lookup
};

}  // namespace quillfen::tokenizer
