// The one reading of the local server's model list that the set-up checks,
// the model list and the client share.

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

#include "qt_gtest_printers.hpp"

#include "features/models/data/ollama_model_list.hpp"

namespace {

// Each model as "<name>" or "<name> <size in bytes>", then the flags.
QStringList described(const ModelList& list) {
    QStringList lines;
    for (const ListedModel& model : list.models) {
        // The test is whether a size is present, not what it is, so a size of 0 still prints:
        // entry e of the table below gives "e 0".
        lines.append(model.sizeBytes ? model.name + ' ' + QString::number(*model.sizeBytes) : model.name);
    }
    // One marker stands for all nameless entries together. It follows the models, so a single list
    // comparison covers both the models and the flags.
    if (list.namelessEntries) {
        lines.append(QStringLiteral("(nameless entries)"));
    }
    if (list.unreadableSizes) {
        lines.append(QStringLiteral("(unreadable sizes)"));
    }
    return lines;
}

// One row: read is the complete expected output of described() for body. The name becomes the
// test's suffix, so gtest needs it to be unique and made of letters, digits or underscores.
struct ListCase {
    const char* name;
    QByteArray body;
    QStringList read;
};

class ReadModelList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ReadModelList, TakesEachNamedModelInTheServersOrder) {
    EXPECT_EQ(described(readModelList(GetParam().body)), GetParam().read);
}

// A fraction, a negative number, a string or null as size loses the size but keeps the model. A
// missing size raises no flag, as the first row shows. An entry without a name is left out whole:
// {"size":1.5} does not add the marker for unreadable sizes.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadModelList,
    ::testing::Values(
        ListCase{"namesWithTheirTagsAndSizes",
                 R"({"models":[{"name":"llama3.2:latest","size":2019393189},{"name" : "qwen2.5-coder:7b"}]})",
                 {"llama3.2:latest 2019393189", "qwen2.5-coder:7b"}},
        ListCase{"emptyList", R"({"models":[]})", {}},
        ListCase{"namelessEntriesLeftOut", R"({"models":[{"name":5},"not an object",{"size":1.5},{"name":"a"}]})",
                 {"a", "(nameless entries)"}},
        ListCase{"sizesThatAreNoWholeNumberOfBytes",
                 R"({"models":[{"name":"a","size":1.5},{"name":"b","size":-1},{"name":"c","size":"1"},)"
                 R"({"name":"d","size":null},{"name":"e","size":0}]})",
                 {"a", "b", "c", "d", "e 0", "(unreadable sizes)"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char* name;
    QByteArray body;
    std::string error;
};

class UnreadableModelList : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableModelList, SaysWhy) {
    try {
        // The result is dropped because the call has to throw; reaching the next line is the
        // failure.
        readModelList(GetParam().body);
        ADD_FAILURE() << "read " << GetParam().body.toStdString();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), GetParam().error);
    }
}

// Expected both for text that is no JSON and for valid JSON with an array at the top.
const std::string kNotAnObject = "FormatException: the model list is not a JSON object";
const std::string kNoList = "FormatException: the answer has no \"models\" list";

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableModelList,
    ::testing::Values(UnreadableCase{"notJson", "<html>", kNotAnObject},
                      UnreadableCase{"anArray", R"([{"name":"a"}])", kNotAnObject},
                      UnreadableCase{"noModels", R"({"error":"busy"})", kNoList},
                      UnreadableCase{"modelsNotAList", R"({"models":"llama3.2"})", kNoList}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListedModel, ShortNameDropsOnlyTheLatestTag) {
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((ListedModel{"llama3.2:latest", std::nullopt}.shortName()), "llama3.2");
    EXPECT_EQ((ListedModel{"phi3:mini", std::nullopt}.shortName()), "phi3:mini");
}

}  // namespace
