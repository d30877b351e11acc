/*
 * Lets the send pipeline read and update the context panel's state through one interface. Each
 * call goes to the provider container anew and nothing is cached here, so two calls in one send
 * can see different states if the panel changes between them. Reads return values, while weights
 * and overflowed sources are passed back to their holders.
 */
#include "app/providers/context_providers.hpp"
#include "features/chat/presentation/providers/chat_providers.hpp"

namespace {

// The context panel's holders as the send pipeline sees them.
class HolderChatContext : public ChatContext {
public:
    explicit HolderChatContext(ProviderContainer& container) : container_(container) {}

    QString modeText() const override { return toString(mode()); }
    bool isAnonymous() const override { return mode() == ContextMode::anonymous; }
    QList<ContextSource> sources() const override { return container_.read(contextSourcesProvider)->state().sources; }

    SourceMix mixOf(const QString& sourceId) const override {
        const ContextSourceSelectionState& selection = container_.read(contextSourceSelectionProvider)->state();
        // Null when the source has no locked relevance. The result then holds nullopt, which stays
        // distinct from a lock at 0.
        const double* locked = selection.lockedRelevance.find(sourceId);
        return SourceMix{selection.isIncluded(sourceId), locked ? std::optional<double>(*locked) : std::nullopt,
                         selection.isMuted(sourceId), selection.isSoloed(sourceId)};
    }

    void updateWeights(const QList<QPair<QString, double>>& weights) override {
        ContextWeights map;
        for (const auto& [id, weight] : weights) {
            map.set(id, weight);
        }
        container_.read(contextWeightsProvider)->updateWeights(std::move(map));
    }

    void updateOverflowed(const QStringList& sourceIds) override {
        container_.read(overflowedSourcesProvider)->updateOverflowed(sourceIds);
    }

private:
    ContextMode mode() const { return container_.read(contextModeProvider)->state(); }

    // Held by reference: the container must outlive this object.
    ProviderContainer& container_;
};

}  // namespace

const Provider<ChatContext> chatContextProvider{
    "chatContextProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<HolderChatContext>(ref.container()); }};
