/*
 * Converts the mixer settings to their stored document and back. Writing produces the nested form
 * only, while reading also takes the flat one, told apart by the missing "selections" key. An
 * absent part reads as empty, but a value of the wrong kind raises an error instead of being
 * dropped, so a caller gets either complete settings or none.
 */
#include "features/context_panel/data/context_selection_documents.hpp"

#include "core/store/json_fields.hpp"

using namespace json_fields;

namespace context_selection_documents {
namespace {

// Stands in for an absent object. It must be a lasting object and not a temporary, because items()
// keeps a reference to what it iterates over.
const Json emptyObject = Json::object();

Json idList(const OrderedSet& ids) {
    Json list = Json::array();
    for (const QString& id : ids.values()) {
        list.push_back(toStd(id));
    }
    return list;
}

// An absent member comes back as null and is no error; only a present one is tested with the Json
// predicate passed in, such as is_object.
const Json* optionalMember(const Json& document, const char* key, bool (Json::*isKind)() const noexcept,
                           const char* expected) {
    const Json* value = member(document, key);
    if (value != nullptr && !(value->*isKind)()) {
        fail(key, expected);
    }
    return value;
}

// The key serves only the failure message, so the flat form can pass the whole document as the
// object. One value that is not a boolean fails the entire map.
OrderedMap<bool> flags(const Json& object, const char* key) {
    OrderedMap<bool> map;
    for (const auto& [id, flag] : object.items()) {
        if (!flag.is_boolean()) {
            fail(key, "a map of true or false");
        }
        map.set(fromStd(id), flag.get<bool>());
    }
    return map;
}

OrderedMap<double> reals(const Json* object) {
    OrderedMap<double> map;
    for (const auto& [id, value] : (object != nullptr ? *object : emptyObject).items()) {
        // Whole numbers pass as well: a stored 1 is read as 1.0.
        if (!value.is_number()) {
            fail("lockedRelevance", "a map of numbers");
        }
        map.set(fromStd(id), value.get<double>());
    }
    return map;
}

// An absent list gives an empty set, and a repeated id counts once: [a, b, a] holds just a and b.
OrderedSet idSet(const Json& document, const char* key) {
    OrderedSet set;
    for (const QString& id : optionalTextList(document, key).value_or(QList<QString>{})) {
        set.insert(id);
    }
    return set;
}

}  // namespace

Json toJson(const MixerSettings& state) {
    Json selections = Json::object();
    for (const QString& id : state.selections.keys()) {
        selections[toStd(id)] = state.selections.at(id);
    }
    Json locks = Json::object();
    for (const QString& id : state.lockedRelevance.keys()) {
        locks[toStd(id)] = state.lockedRelevance.at(id);
    }
    Json document = Json::object();
    document["selections"] = std::move(selections);
    document["lockedRelevance"] = std::move(locks);
    document["mutedSources"] = idList(state.mutedSources);
    document["soloedSources"] = idList(state.soloedSources);
    return document;
}

// An empty object counts as the older form too and reads as settings without selections.
bool isOlderForm(const Json& document) { return !document.contains("selections"); }

MixerSettings fromJson(const Json& document) {
    MixerSettings state;
    if (isOlderForm(document)) {
        // Here the document itself is the map of flags. It has no place for locks, mutes or solos,
        // so these keep their defaults.
        state.selections = flags(document, "selections");
        return state;
    }
    const Json* selections = optionalMember(document, "selections", &Json::is_object, "an object");
    state.selections = flags(selections != nullptr ? *selections : emptyObject, "selections");
    state.lockedRelevance = reals(optionalMember(document, "lockedRelevance", &Json::is_object, "an object"));
    state.mutedSources = idSet(document, "mutedSources");
    state.soloedSources = idSet(document, "soloedSources");
    return state;
}

}  // namespace context_selection_documents
