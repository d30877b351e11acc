/*
 * Reads the quoted includes of a source tree and answers two questions about them: which units
 * include each other in a loop, and which includes go against the layers of a feature. read()
 * walks the tree once and keeps, for each file, the include texts as written; both queries work on
 * that map alone. For loops the files are merged into units, a header and its source being one,
 * and the search runs over the units. The layer check works on single files and goes by their
 * paths.
 */
#include "include_graph.hpp"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// "features/chat/data/chat_documents" for both of its files.
QString unitOf(const QString& file) { return file.section(QLatin1Char('.'), 0, -2); }

// The layer of a feature's file: "domain", "data" or "presentation" in
// those sub-folders, "objects" beside them; empty outside the features.
QString layerOf(const QString& file) {
    // The sub-folder is optional in the pattern: "features/chat/data/x.cpp" gives data,
    // "features/chat/x.hpp" matches without a capture and gives objects, "core/x.hpp" does not
    // match and gives an empty layer.
    static const QRegularExpression feature(QStringLiteral("^features/[^/]+/(?:(domain|data|presentation)/)?"));
    const QRegularExpressionMatch match = feature.match(file);
    if (!match.hasMatch()) {
        return {};
    }
    return match.hasCaptured(1) ? match.captured(1) : QStringLiteral("objects");
}

// What each of the sub-folders may use; the feature's objects use any.
bool mayUse(const QString& layer, const QString& used) {
    static const QMap<QString, QStringList> uses{{QStringLiteral("domain"), {QStringLiteral("domain")}},
                                                 {QStringLiteral("data"), {QStringLiteral("domain"), QStringLiteral("data")}},
                                                 {QStringLiteral("presentation"),
                                                  {QStringLiteral("domain"), QStringLiteral("presentation")}}};
    // Three ways to pass: the used file lies outside the features, the including file's layer has
    // no row in the table (objects, or outside the features), or the row lists the used layer. So
    // domain including objects is refused. The feature's name plays no part.
    return used.isEmpty() || !uses.contains(layer) || uses[layer].contains(used);
}

// Tarjan's strongly connected components, which finds every loop in one walk.
class Loops {
public:
    // The whole search runs here, so the map behind the reference has to live only as long as the
    // constructor. The result is sorted because the walk follows the order of a QSet, which can
    // differ between runs.
    explicit Loops(const QMap<QString, QSet<QString>>& uses) : uses_(uses) {
        for (auto unit = uses.keyBegin(); unit != uses.keyEnd(); ++unit) {
            if (!index_.contains(*unit)) {
                visit(*unit);
            }
        }
        std::sort(found_.begin(), found_.end());
    }
    QList<QStringList> found() const { return found_; }

private:
    // Example with a using b and b using a: a gets index 0 and b index 1. From b, a is found on
    // the stack, so the lowest of b becomes 0. Back in a, lowest equals index, and b and a are
    // taken off as one group.
    void visit(const QString& unit) {
        index_[unit] = lowest_[unit] = next_++;
        stack_.append(unit);
        onStack_.insert(unit);
        for (const QString& used : uses_.value(unit)) {
            if (!index_.contains(used)) {
                visit(used);
                // Read after the call returns, when everything reachable through the used unit has
                // been counted.
                lowest_[unit] = std::min(lowest_[unit], lowest_[used]);
            } else if (onStack_.contains(used)) {
                // A unit that has left the stack belongs to a finished group; counting it would
                // tie this unit to a group that cannot lead back to it.
                lowest_[unit] = std::min(lowest_[unit], index_[used]);
            }
        }
        // A lower value means that an earlier unit can be reached from here. This one then stays
        // on the stack for that unit to collect.
        if (lowest_[unit] != index_[unit]) {
            return;
        }
        QStringList group;
        QString member;
        do {
            member = stack_.takeLast();
            onStack_.remove(member);
            group.append(member);
        } while (member != unit);
        // A group of one is a unit outside every loop. Uses of itself cannot occur, as loops()
        // leaves them out.
        if (group.size() > 1) {
            group.sort();
            found_.append(group);
        }
    }

    const QMap<QString, QSet<QString>>& uses_;
    QMap<QString, int> index_;
    QMap<QString, int> lowest_;
    QStringList stack_;
    QSet<QString> onStack_;
    int next_ = 0;
    QList<QStringList> found_;
};

}  // namespace

IncludeGraph IncludeGraph::read(const QString& root, const QStringList& skippedFolders) {
    // The multiline option lets ^ match at each line and not just at the start of the file.
    // Includes in angle brackets do not match.
    static const QRegularExpression quoted(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                           QRegularExpression::MultilineOption);
    QMap<QString, QStringList> includes;
    QDirIterator files(root, {QStringLiteral("*.hpp"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The extra 1 drops the slash after the root, so the root has to be given without one at
        // its end. The keys then have the form in which includes are written from the root.
        const QString file = path.mid(root.size() + 1);
        if (std::any_of(skippedFolders.begin(), skippedFolders.end(),
                        [&file](const QString& folder) { return file.startsWith(folder + QLatin1Char('/')); })) {
            continue;
        }
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            continue;
        }
        // Makes the entry even when the file includes nothing. loops() needs it to know the file
        // as part of the tree.
        QStringList& included = includes[file];
        for (const QRegularExpressionMatch& match : quoted.globalMatch(QString::fromUtf8(source.readAll()))) {
            included.append(match.captured(1));
        }
    }
    return IncludeGraph(std::move(includes));
}

IncludeGraph::IncludeGraph(QMap<QString, QStringList> includes) : includes_(std::move(includes)) {}

QList<QStringList> IncludeGraph::loops() const {
    QMap<QString, QSet<QString>> uses;
    for (auto file = includes_.begin(); file != includes_.end(); ++file) {
        const QString unit = unitOf(file.key());
        // The header and the source of a unit both add to this one set. An include of x.hpp in
        // x.cpp stays within the unit and is not recorded.
        QSet<QString>& used = uses[unit];
        for (const QString& included : file.value()) {
            // What lies outside the tree (Qt, the native core's headers) is
            // no unit of it.
            if (includes_.contains(included) && unitOf(included) != unit) {
                used.insert(unitOf(included));
            }
        }
    }
    return Loops(uses).found();
}

QStringList IncludeGraph::wrongWayIncludes() const {
    QStringList wrong;
    for (auto file = includes_.begin(); file != includes_.end(); ++file) {
        for (const QString& included : file.value()) {
            if (!mayUse(layerOf(file.key()), layerOf(included))) {
                wrong.append(file.key() + QStringLiteral(" includes ") + included);
            }
        }
    }
    return wrong;
}
