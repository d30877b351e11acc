#include "embedding/tokenizer/byte_trie.hpp"

#include <algorithm>
#include <deque>

namespace quillfen::tokenizer {

ByteTrie::ByteTrie() : nodes_(1), edge_bytes_(1, 0) { root_children_.fill(kNoNode); }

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
    std::deque<Pending> pending{{0, keys.size(), 0, kRoot}};
    while (!pending.empty()) {
        const Pending current = pending.front();
        pending.pop_front();
        std::size_t i = current.begin;
        if (i < current.end && keys[i].first.size() == current.depth) trie.nodes_[current.node].id = keys[i++].second;
        const auto first_child = static_cast<Node>(trie.nodes_.size());
        while (i < current.end) {
            const unsigned char byte = static_cast<unsigned char>(keys[i].first[current.depth]);
            std::size_t j = i;
            while (j < current.end && static_cast<unsigned char>(keys[j].first[current.depth]) == byte) ++j;
            const auto node = static_cast<Node>(trie.nodes_.size());
            trie.nodes_.emplace_back();
            trie.edge_bytes_.push_back(byte);
            if (current.node == kRoot) trie.root_children_[byte] = node;
            pending.push_back({i, j, current.depth + 1, node});
            i = j;
        }
        trie.nodes_[current.node].first_child = first_child;
        trie.nodes_[current.node].child_count = static_cast<uint32_t>(trie.nodes_.size()) - first_child;
    }
    // The root matches no key: an empty key can never be found in text.
    trie.nodes_[kRoot].id = kNoId;
    return trie;
}

ByteTrie::Node ByteTrie::child(Node node, unsigned char byte) const {
    if (node == kRoot) return root_children_[byte];
    const Entry& entry = nodes_[node];
    const unsigned char* first = edge_bytes_.data() + entry.first_child;
    const unsigned char* last = first + entry.child_count;
    const unsigned char* found = entry.child_count <= 8 ? std::find(first, last, byte) : std::lower_bound(first, last, byte);
    if (found == last || *found != byte) return kNoNode;
    return entry.first_child + static_cast<Node>(found - first);
}

std::optional<ByteTrie::Node> ByteTrie::walk(Node from, std::string_view bytes) const {
    Node node = from;
    for (unsigned char byte : bytes) {
        node = child(node, byte);
        if (node == kNoNode) return std::nullopt;
    }
    return node;
}

std::optional<ByteTrie::Match> ByteTrie::longest_prefix(Node from, std::string_view text) const {
    std::optional<Match> best;
    Node node = from;
    for (std::size_t i = 0; i < text.size(); ++i) {
        node = child(node, static_cast<unsigned char>(text[i]));
        if (node == kNoNode) break;
        if (nodes_[node].id != kNoId) best = Match{i + 1, nodes_[node].id};
    }
    return best;
}

}  // namespace quillfen::tokenizer
