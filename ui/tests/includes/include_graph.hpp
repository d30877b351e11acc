#pragma once
// The quoted includes between the C++ files of a source tree whose includes
// are written from its root ("features/chat/data/chat_documents.hpp"), and
// what in them breaks the tree's two rules:
// - no loop: a file and its header are one unit, which names what it
//   includes; no two units reach each other's names through their includes;
// - a feature's sub-folders are layers that run one way: domain/ uses
//   nothing but domain/, data/ uses domain/ and data/, presentation/ uses
//   domain/ and presentation/ (of any feature), and none of them uses the
//   feature's own objects beside them.

#include <QMap>
#include <QString>
#include <QStringList>

class IncludeGraph {
public:
    // The .hpp and .cpp files below root, but those below the skipped
    // folders (paths from root).
    static IncludeGraph read(const QString& root, const QStringList& skippedFolders = {});
    // Each file (path from root) and what it includes.
    explicit IncludeGraph(QMap<QString, QStringList> includes);

    QStringList files() const { return includes_.keys(); }

    // Each group of units that reach one another through their includes,
    // its units in order, the groups in order of their first unit.
    QList<QStringList> loops() const;
    // "<file> includes <file>" for each include against the layers.
    QStringList wrongWayIncludes() const;

private:
    QMap<QString, QStringList> includes_;
};
