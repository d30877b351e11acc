#pragma once
// A trie over the bytes of UTF-8 strings, each key mapped to a token id. It
// answers "which is the longest key that starts here" in one walk, which is
// what both WordPiece and added-token matching ask for. Built once from all
// its keys, with the children of each node side by side in memory.

#include <algorithm>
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
    std::optional<Match> longest_prefix(Node from, std::string_view text) const {
        std::optional<Match> best;
        Node node = from;
        for (std::size_t i = 0; i < text.size(); ++i) {
            node = child(node, static_cast<unsigned char>(text[i]));
            if (node == kNoNode) break;
            if (nodes_[node].id != kNoId) best = Match{i + 1, nodes_[node].id};
        }
        return best;
    }

private:
    static constexpr uint32_t kNoId = UINT32_MAX;
    static constexpr Node kNoNode = UINT32_MAX;

    // A node with the byte that leads to it, so that finding a child among
    // its siblings also brings its id into the cache.
    struct Entry {
        Node first_child = 0;  // children are nodes first_child .. first_child + child_count - 1
        uint32_t id = kNoId;
        uint16_t child_count = 0;
        unsigned char byte = 0;  // ascending among siblings
    };

    // Inline: one call per byte of every word encoded.
    Node child(Node node, unsigned char byte) const {
        if (node == kRoot) return root_children_[byte];
        const Entry& entry = nodes_[node];
        const Entry* first = nodes_.data() + entry.first_child;
        const Entry* last = first + entry.child_count;
        const Entry* found =
            entry.child_count <= 8
                ? std::find_if(first, last, [byte](const Entry& sibling) { return sibling.byte == byte; })
                : std::lower_bound(first, last, byte,
                                   [](const Entry& sibling, unsigned char wanted) { return sibling.byte < wanted; });
        if (found == last || found->byte != byte) return kNoNode;
        return static_cast<Node>(found - nodes_.data());
    }

    std::vector<Entry> nodes_;
    std::array<Node, 256> root_children_;  // the first step, taken for every lookup
};

}  // namespace quillfen::tokenizer
