#pragma once
// The real context panel objects as the chat sees them in a test: sources
// stored in the store and listed by the context session, mixed through its
// mixer, the mode set through its mode setting. Start it before the first
// send; each helper returns once the panel shows what it did.

#include <QString>

#include "app/wiring/app_objects.hpp"
#include "features/chat/domain/source_mix.hpp"
#include "temp_store_root.hpp"

class ChatContextPanel {
public:
    ChatContextPanel(AppObjects& objects, TempStoreRoot& root) : objects_(objects), root_(root) {}

    // The mode "none" (context reaches the model), and the session's first
    // reads ended.
    void start();
    // Stores a snippet source with that name and content, and gives it
    // that place in the mixer once the panel lists it.
    void addSource(const QString& id, const QString& name, const QString& content = QString(),
                   SourceMix mix = SourceMix{.included = true});
    void mix(const QString& id, SourceMix mix);
    void setAnonymous(bool anonymous);
    // The weight the last assembly gave the source, as the panel shows it.
    std::optional<double> weightOf(const QString& id);
    bool isOverflowed(const QString& id);

private:
    AppObjects& objects_;
    TempStoreRoot& root_;
};
