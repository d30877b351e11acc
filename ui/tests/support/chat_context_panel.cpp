/*
 * Drives the context session's objects for a test and waits for each stored or mixed change to
 * arrive. A source goes in through the repository, turns up in the session's list and the mixer's
 * settings, and only then gets its mix. Weights and overflow are read back from the session
 * without waiting.
 */
#include "chat_context_panel.hpp"

#include <gtest/gtest.h>

#include "event_wait.hpp"
#include "wait_for_task.hpp"

void ChatContextPanel::start() {
    root_.write("context_mode_preference/mode", R"({"value":"none"})");
    const std::shared_ptr<ContextSession> session = objects_.contextSession();
    // The mode alone does not show that the session is ready; the mixer and the list must have
    // finished loading too.
    ASSERT_TRUE(processEventsUntil([&] {
        return session->contextMode()->mode() == ContextMode::none && !session->mixer()->isLoading() &&
               !session->list().isLoading;
    }));
}

void ChatContextPanel::addSource(const QString& id, const QString& name, const QString& content, SourceMix sourceMix) {
    ContextSource source;
    source.id = id;
    source.path = name;
    source.content = content.isEmpty() ? "Text of " + name : content;
    waitForTask(objects_.contextSourceRepository()->save(source));
    const std::shared_ptr<ContextSession> session = objects_.contextSession();
    // Being listed is not enough: mix compares against the mixer's settings, so those must hold a
    // selection for the id first.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<ContextSource> listed = session->sourceList()->sources();
        return std::any_of(listed.begin(), listed.end(), [&](const ContextSource& each) { return each.id == id; }) &&
               session->mixer()->settings().selections.contains(id);
    }));
    mix(id, sourceMix);
}

// The mixer offers toggles for the three flags, so each is flipped only where it differs from the
// wanted state; a blind toggle would undo a flag that is already right.
void ChatContextPanel::mix(const QString& id, SourceMix sourceMix) {
    const std::shared_ptr<ContextMixer> mixer = objects_.contextSession()->mixer();
    if (mixer->settings().isIncluded(id) != sourceMix.included) {
        waitForTask(mixer->toggle(id));
    }
    if (mixer->settings().isMuted(id) != sourceMix.muted) {
        waitForTask(mixer->toggleMute(id));
    }
    if (mixer->settings().isSoloed(id) != sourceMix.soloed) {
        waitForTask(mixer->toggleSolo(id));
    }
    // A mix without a locked value means unlocked, so an existing lock is lifted.
    if (sourceMix.lockedRelevance) {
        waitForTask(mixer->setLockedRelevance(id, *sourceMix.lockedRelevance));
    } else if (mixer->settings().lockedRelevance.find(id)) {
        waitForTask(mixer->unlockRelevance(id));
    }
}

void ChatContextPanel::setAnonymous(bool anonymous) {
    objects_.contextSession()->contextMode()->setMode(anonymous ? ContextMode::anonymous : ContextMode::none);
}

std::optional<double> ChatContextPanel::weightOf(const QString& id) {
    return objects_.contextSession()->list().getWeight(id);
}

bool ChatContextPanel::isOverflowed(const QString& id) { return objects_.contextSession()->overflowed().contains(id); }
