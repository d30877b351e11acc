#pragma once
// The context session of a screen test over a store of its own: the
// application's objects are built (once, before the session is made) over a
// temporary store root and a clock the test moves. A test gives the
// documents to store, starts over with them, sets the last assembly's
// weights and reads back what the screen changed.
//   ContextStateFixture { id: fixture }
//   fixture.storeSource("a", "Notes", 120); fixture.start()
//   tryVerify(() => fixture.settled(1))
//   fixture.advanceClock(1000)
//   compare(fixture.lockedRelevance("a"), 0.5)

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ContextStateFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ContextStateFixture(QObject* parent = nullptr);

    // Documents for the next start(): "collection/id" and a JSON object.
    Q_INVOKABLE void storeSource(const QString& id, const QString& name, int tokens = -1,
                                 const QString& type = QStringLiteral("snippet"));
    Q_INVOKABLE void storePreset(const QString& id, const QString& name, const QStringList& sourceIds);
    Q_INVOKABLE void storeDocument(const QString& relative, const QString& json);
    // Clears the store as "Delete All Data" does, also of the presets, the
    // mixer and the mode, and writes the documents given since the last
    // start through it; the session, made once, follows. The mode is "none"
    // unless one was given; the last assembly's feedback is cleared.
    Q_INVOKABLE void start();
    // Whether the session has read the store since and lists count sources.
    Q_INVOKABLE bool settled(int count) const;

    // The last assembly's feedback.
    Q_INVOKABLE void setWeights(const QVariantMap& weights);
    Q_INVOKABLE void setOverflowed(const QStringList& ids);
    Q_INVOKABLE void advanceClock(int milliseconds);
    // Sets the mode alone ("anonymous", "global" or "none"), as the home
    // page does at its start, leaving the selections as they are.
    Q_INVOKABLE void setMode(const QString& mode);

    // What the session now holds.
    Q_INVOKABLE QStringList includedIds() const;
    // The locked relevance, or undefined when unlocked.
    Q_INVOKABLE QVariant lockedRelevance(const QString& id) const;
    Q_INVOKABLE bool isMuted(const QString& id) const;
    Q_INVOKABLE bool isSoloed(const QString& id) const;
    Q_INVOKABLE QStringList presetNames() const;
    Q_INVOKABLE QString activePresetName() const;
    Q_INVOKABLE QString mode() const;
};
