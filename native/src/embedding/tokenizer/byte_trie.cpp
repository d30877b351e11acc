#include "embedding/tokenizer/byte_trie.hpp"

#include <algorithm>
#include <vector>

namespace quillfen::tokenizer {

ByteTrie::ByteTrie() : nodes_(1) { root_children_.fill(kNoNode); }

ByteTrie ByteTrie::build(std::vector<std::pair<std::string_view, uint32_t>> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    keys.erase(std::unique(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               keys.end());

    // Each pending node owns the run of sorted keys that pass through it.
    struct Pending {
        std::size_t begin;
        std::size_t end;
        std::size_t depth;
        Node node;
    };
    ByteTrie trie;
    // Depth first: the children of a node are placed right after those of its
    // parent, so that the nodes a word walks through lie close together in
    // memory, not one level of the whole vocabulary apart each (which costs
    // a cache miss per byte once a long text's buffers have evicted the trie).
    std::vector<Pending> pending{{0, keys.size(), 0, kRoot}};
    std::vector<Pending> children;
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        std::size_t i = current.begin;
        if (i < current.end && keys[i].first.size() == current.depth) trie.nodes_[current.node].id = keys[i++].second;
        const auto first_child = static_cast<Node>(trie.nodes_.size());
        children.clear();
        while (i < current.end) {
            const unsigned char byte = static_cast<unsigned char>(keys[i].first[current.depth]);
            std::size_t j = i;
            while (j < current.end && static_cast<unsigned char>(keys[j].first[current.depth]) == byte) ++j;
            const auto node = static_cast<Node>(trie.nodes_.size());
            trie.nodes_.emplace_back().byte = byte;
            if (current.node == kRoot) trie.root_children_[byte] = node;
            children.push_back({i, j, current.depth + 1, node});
            i = j;
        }
        trie.nodes_[current.node].first_child = first_child;
        trie.nodes_[current.node].child_count = static_cast<uint16_t>(trie.nodes_.size() - first_child);
        pending.insert(pending.end(), children.rbegin(), children.rend());  // the first child comes next
    }
    // The root matches no key: an empty key can never be found in text.
    trie.nodes_[kRoot].id = kNoId;
    return trie;
}

std::optional<ByteTrie::Node> ByteTrie::walk(Node from, std::string_view bytes) const {
    Node node = from;
    for (unsigned char byte : bytes) {
        node = child(node, byte);
        if (node == kNoNode) return std::nullopt;
    }
    return node;
}

}  // namespace quillfen::tokenizer
