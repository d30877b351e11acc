#!/usr/bin/python3
"""Writes the sentence-embedding model the application ships: a WordPiece
tokenizer definition (tokenizer.json) and an ONNX graph (model.onnx) that maps
every token to a fixed 384-dimensional vector.

No training is involved. A word's vector is the sum of deterministic
pseudo-random vectors of its features: its character n-grams (so that forms of
a word share most of their vector), its WordNet senses and their hypernyms (so
that synonyms and related words share theirs). The evaluator's mean pooling then
turns texts that share words or meanings into vectors with a high cosine.

The output is a pure function of this script and the WordNet database files.
"""

import argparse
import hashlib
import json
import os
import re
from collections import defaultdict

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

HIDDEN = 384
# Token vectors live in a smaller space that the graph maps isometrically into
# the 384 outputs, so that a large vocabulary still fits a small file.
FEATURE_DIM = 160
MAX_LENGTH = 256
WORD_COUNT = 38000
SPECIALS = ["[PAD]", "[UNK]", "[CLS]", "[SEP]", "[MASK]"]
POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
SUFFIXES = ["s", "es", "ed", "d", "ing", "er", "ers", "est", "ly", "ness", "ment", "ments", "tion", "tions",
            "ation", "able", "ible", "ful", "less", "ity", "ies", "ied", "ism", "ist", "ists", "al", "ally",
            "ize", "ized", "izes", "izing", "ise", "ous", "ive", "y", "en", "ning", "ting", "ped", "ded", "red",
            "led", "ling", "ship", "hood", "ward", "wards", "ic", "ical", "an", "ian", "ence", "ance"]
STOPWORDS = """a about above after again against all am an and any are as at be because been before being below
between both but by can could did do does doing down during each few for from further had has have having he her
here hers herself him himself his how i if in into is it its itself just me more most my myself no nor not now of
off on once only or other our ours ourselves out over own same she should so some such than that the their theirs
them themselves then there these they this those through to too under until up very was we were what when where
which while who whom why will with would you your yours yourself yourselves""".split()

# Weights of a token's parts; stop words, word pieces and special tokens carry
# little so that content words decide what a text means.
WEIGHT_STOPWORD = 0.12
WEIGHT_PIECE = 0.25
WEIGHT_SPECIAL = 0.05


def feature_seed(feature):
    return int.from_bytes(hashlib.blake2b(feature.encode("utf-8"), digest_size=8).digest(), "little")


_LANES = np.arange(FEATURE_DIM, dtype=np.uint64) * np.uint64(0x9E3779B97F4A7C15)


def feature_vectors(features):
    """One pseudo-random vector in [-1, 1)^FEATURE_DIM per feature (splitmix64 of the feature's hash and the lane)."""
    seeds = np.array([feature_seed(f) for f in features], dtype=np.uint64)
    with np.errstate(over="ignore"):
        z = seeds[:, None] + _LANES[None, :]
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z = z ^ (z >> np.uint64(31))
    return (z >> np.uint64(40)).astype(np.float64) / float(1 << 23) - 1.0


def weighted_sum(weighted_features):
    if not weighted_features:
        return np.zeros(FEATURE_DIM)
    features = [f for f, _ in weighted_features]
    weights = np.array([w for _, w in weighted_features])
    return weights @ feature_vectors(features)


def unit(v):
    norm = np.linalg.norm(v)
    return v / norm if norm > 0 else v


def char_ngrams(word):
    marked = "<" + word + ">"
    return [("ngram:" + marked[i:i + n], 1.0) for n in (3, 4, 5) for i in range(len(marked) - n + 1)]


class WordNet:
    def __init__(self, directory):
        self.directory = directory
        self.senses = defaultdict(list)  # lemma -> [(pos, offset)] in sense order
        self.frequency = defaultdict(int)
        self.exceptions = {}  # irregular form -> base lemma
        self.pointers = {}  # (pos, offset) -> hypernym / similar synsets
        for pos, name in POS_FILES.items():
            self._read_index(pos, os.path.join(directory, "index." + name))
            self._read_data(pos, os.path.join(directory, "data." + name))
            self._read_exceptions(os.path.join(directory, name + ".exc"))
        self._read_counts(os.path.join(directory, "cntlist.rev"))

    def _read_index(self, pos, path):
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith(" "):
                    continue
                parts = line.split()
                lemma = parts[0]
                synset_count = int(parts[2])
                offsets = parts[-synset_count:]
                self.senses[lemma].extend((pos, int(o)) for o in offsets)

    def _read_data(self, pos, path):
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith(" "):
                    continue
                parts = line.split("|")[0].split()
                offset = int(parts[0])
                word_count = int(parts[3], 16)
                at = 4 + 2 * word_count
                pointer_count = int(parts[at])
                related = []
                for k in range(pointer_count):
                    symbol, target, target_pos = parts[at + 1 + 4 * k: at + 4 + 4 * k]
                    if symbol in ("@", "@i", "&", "$"):
                        related.append(("a" if target_pos == "s" else target_pos, int(target)))
                self.pointers[(pos, offset)] = related

    def _read_exceptions(self, path):
        with open(path, encoding="latin-1") as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2:
                    self.exceptions.setdefault(parts[0], parts[1])

    def _read_counts(self, path):
        with open(path, encoding="latin-1") as f:
            for line in f:
                key, _, count = line.split()
                self.frequency[key.split("%")[0]] += int(count)

    def sense_features(self, lemma):
        """Senses (earlier ones weigh more) and their neighbours two steps up."""
        features = [("lemma:" + lemma, 1.0)]
        for rank, synset in enumerate(self.senses.get(lemma, [])[:8]):
            weight = 1.0 / (1 + rank)
            frontier = [synset]
            for _ in range(3):
                for s in frontier:
                    features.append(("synset:%s:%d" % s, weight))
                weight *= 0.5
                frontier = [n for s in frontier for n in self.pointers.get(s, [])]
        return features


def choose_words(wordnet):
    candidates = [w for w in wordnet.senses if re.fullmatch(r"[a-z]{2,20}", w) and w not in STOPWORDS]
    # Tagged-corpus counts first, then the number of senses, which follows how
    # common a word is, then shorter words.
    candidates.sort(key=lambda w: (-wordnet.frequency.get(w, 0), -len(wordnet.senses[w]), len(w), w))
    return candidates[:WORD_COUNT]


def regular_base(word, known):
    """The known word that a regular inflection such as "running" or "makes" comes from, if any."""
    candidates = []
    for suffix in ("ing", "ed", "es", "s", "er", "ly"):
        if word.endswith(suffix) and len(word) - len(suffix) >= 3:
            stem = word[: -len(suffix)]
            candidates += [stem, stem + "e"]
            if len(stem) >= 4 and stem[-1] == stem[-2]:
                candidates.append(stem[:-1])
            if stem.endswith("i"):
                candidates.append(stem[:-1] + "y")
    return next((c for c in candidates if c != word and c in known), None)


def build_vocabulary(wordnet):
    """Token strings with their vectors, in id order."""
    words = choose_words(wordnet)
    chosen = set(words)
    forms = sorted(f for f, base in wordnet.exceptions.items()
                   if base in chosen and re.fullmatch(r"[a-z]{2,20}", f) and f not in chosen)
    chars = [chr(c) for c in range(33, 127) if not chr(c).isupper()]

    tokens, vectors = [], []

    def add(token, vector):
        if token in index:
            return
        index[token] = len(tokens)
        tokens.append(token)
        vectors.append(vector)

    index = {}
    for special in SPECIALS:
        add(special, WEIGHT_SPECIAL * unit(weighted_sum([("special:" + special, 1.0)])))
    for piece in chars + ["##" + c for c in chars] + ["##" + s for s in SUFFIXES]:
        add(piece, WEIGHT_PIECE * unit(weighted_sum(char_ngrams(piece.lstrip("#")) + [("piece:" + piece, 1.0)])))
    for word in STOPWORDS:
        add(word, WEIGHT_STOPWORD * unit(weighted_sum([("lemma:" + word, 1.0)])))
    meanings = {word: unit(weighted_sum(wordnet.sense_features(word))) for word in words}
    word_vectors = {}
    for word in words:
        meaning = meanings[word]
        base = regular_base(word, meanings)
        if base:
            meaning = unit(meaning + meanings[base])
        spelling = unit(weighted_sum(char_ngrams(word)))
        word_vectors[word] = unit(meaning + 0.5 * spelling)
        add(word, word_vectors[word])
    for form in forms:
        base = wordnet.exceptions[form]
        add(form, unit(word_vectors[base] + 0.3 * unit(weighted_sum(char_ngrams(form)))))
    return tokens, np.array(vectors, dtype=np.float32)


def tokenizer_definition(tokens):
    ids = {t: i for i, t in enumerate(tokens)}

    def special(token):
        return {"id": ids[token], "content": token, "single_word": False, "lstrip": False, "rstrip": False,
                "normalized": False, "special": True}

    def template_token(token):
        return {"SpecialToken": {"id": token, "type_id": 0}}

    return {
        "version": "1.0",
        "truncation": {"direction": "Right", "max_length": MAX_LENGTH, "strategy": "LongestFirst", "stride": 0},
        "padding": None,
        "added_tokens": [special(t) for t in SPECIALS],
        "normalizer": {"type": "BertNormalizer", "clean_text": True, "handle_chinese_chars": True,
                       "strip_accents": None, "lowercase": True},
        "pre_tokenizer": {"type": "BertPreTokenizer"},
        "post_processor": {
            "type": "TemplateProcessing",
            "single": [template_token("[CLS]"), {"Sequence": {"id": "A", "type_id": 0}}, template_token("[SEP]")],
            "pair": [template_token("[CLS]"), {"Sequence": {"id": "A", "type_id": 0}}, template_token("[SEP]"),
                     {"Sequence": {"id": "B", "type_id": 1}}, {"SpecialToken": {"id": "[SEP]", "type_id": 1}}],
            "special_tokens": {t: {"id": t, "ids": [ids[t]], "tokens": [t]} for t in ("[CLS]", "[SEP]")},
        },
        "decoder": {"type": "WordPiece", "prefix": "##", "cleanup": True},
        "model": {"type": "WordPiece", "unk_token": "[UNK]", "continuing_subword_prefix": "##",
                  "max_input_chars_per_word": 100, "vocab": ids},
    }


def isometry():
    """A FEATURE_DIM x HIDDEN matrix with orthonormal rows: it keeps every dot product."""
    rng = np.random.default_rng(384)
    q, _ = np.linalg.qr(rng.standard_normal((HIDDEN, FEATURE_DIM)))
    return q.T.astype(np.float32)


def embedding_graph(table):
    """last_hidden_state = word_embeddings[input_ids] x projection + token_type_embeddings[token_type_ids]."""
    inputs = [helper.make_tensor_value_info(name, TensorProto.INT64, ["batch", "sequence"])
              for name in ("input_ids", "attention_mask", "token_type_ids")]
    output = helper.make_tensor_value_info("last_hidden_state", TensorProto.FLOAT, ["batch", "sequence", HIDDEN])
    initializers = [numpy_helper.from_array(table, "word_embeddings"),
                    numpy_helper.from_array(isometry(), "projection"),
                    numpy_helper.from_array(np.zeros((2, HIDDEN), dtype=np.float32), "token_type_embeddings")]
    nodes = [
        helper.make_node("Gather", ["word_embeddings", "input_ids"], ["features"], name="word_lookup"),
        helper.make_node("MatMul", ["features", "projection"], ["words"], name="project"),
        helper.make_node("Gather", ["token_type_embeddings", "token_type_ids"], ["types"], name="type_lookup"),
        helper.make_node("Add", ["words", "types"], ["last_hidden_state"], name="sum"),
    ]
    graph = helper.make_graph(nodes, "embedding", inputs, [output], initializers)
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 14)], producer_name="make_embedding_model")
    model.ir_version = 8
    onnx.checker.check_model(model)
    return model


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wordnet", default="/usr/share/wordnet")
    parser.add_argument("--out-dir", required=True)
    args = parser.parse_args()

    tokens, table = build_vocabulary(WordNet(args.wordnet))
    os.makedirs(args.out_dir, exist_ok=True)
    with open(os.path.join(args.out_dir, "tokenizer.json"), "w", encoding="utf-8") as f:
        json.dump(tokenizer_definition(tokens), f, ensure_ascii=False, indent=None, separators=(",", ":"))
    onnx.save(embedding_graph(table), os.path.join(args.out_dir, "model.onnx"))


if __name__ == "__main__":
    main()
