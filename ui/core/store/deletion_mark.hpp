#pragma once
// When an action began, as the store counts its deletions: the number of
// deletions made through the store until then. A write made for the action
// carries it, and the store refuses the write when what it belongs to was
// deleted after that moment (see DocumentStore::WriteRule), so that the
// user's delete wins over every write still on its way.
//   const DeletionMark began = store.deletionMark();   // as the action begins
//   ... reads, a model's answer, other awaits ...
//   store.set(collection, id, object, {.since = began});

#include <QtGlobal>

struct DeletionMark {
    quint64 deletions = 0;

    friend bool operator==(DeletionMark, DeletionMark) = default;
};
