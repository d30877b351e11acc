// The real native core reads the documents this store writes: a source saved
// through the repository can be registered, and a missing one cannot.

#include <gtest/gtest.h>

#include "app/wiring/app_objects.hpp"
#include "bridge/native_core_exceptions.hpp"
#include "bridge/native_core_lib.hpp"
#include "real_native_core.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

TEST(NativeRoundTripTest, TheCoreRegistersAStoredSourceAndAssemblesOverIt) {
    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
    auto sources = objects.contextSourceRepository();

    NativeCoreLib lib;
    lib.init(realNativeCoreSearch());
    NativeCoreLibApiImpl& api = lib.api();
    const QString sourcesDir = root.filePath("context_sources");

    try {
        waitForTask(api.pushContextUpdate("s1", "Notes", sourcesDir));
        ADD_FAILURE() << "a push before the router exists succeeded";
    } catch (const NativeCoreException& error) {
        EXPECT_TRUE(error.text().startsWith("Context Router not initialized")) << error.what();
    }

    EXPECT_TRUE(waitForTask(api.initContextRouter(5)).contains("initialized"));
    ContextSource source;
    source.id = "s1";
    source.path = "Notes";
    source.content = "The launch is planned for March.";
    source.tokenCount = 7;
    waitForTask(sources->save(source));

    waitForTask(api.pushContextUpdate(source.id, source.displayName(), sourcesDir));
    EXPECT_THROW(waitForTask(api.pushContextUpdate("absent", "Absent", sourcesDir)), NativeCoreException);

    const ContextAssemblyResult result =
        waitForTask(api.assembleContextWithLocks("When is the launch?", {SourceLock{"s1", 0.9, false, false}}));
    // The assembly may leave a source out; whatever it includes carries the
    // label pushed with it and text from the stored document.
    for (const WeightedContextEntryFFI& entry : result.weightedEntries()) {
        EXPECT_EQ(entry.label, QString("Notes"));
        if (entry.tier == ContextTierFFI::full) {
            EXPECT_TRUE(entry.content.contains(*source.content)) << entry.content.toStdString();
        }
    }
    if (!result.hasContext()) {
        EXPECT_TRUE(result.weightedEntries().isEmpty());
    }
    EXPECT_EQ(waitForTask(api.clearContext()), "Context cleared");
}

}  // namespace
