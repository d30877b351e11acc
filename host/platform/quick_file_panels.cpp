/*
 * Shows a QML file dialog built from source text and suspends the calling coroutine until the user
 * answers. The open and save methods differ only in the properties they pass to choose, which
 * creates the dialog, connects it to a PanelAnswer and opens it. A dismissed dialog answers with
 * an empty URL, which choose turns into nullopt.
 */
#include "platform/quick_file_panels.hpp"

#include <QCoroSignal>
#include <QQmlComponent>
#include <memory>

namespace {

// Answers with the chosen file, or an empty URL when the panel was closed.
const QByteArray panelSource = R"(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    signal answered(url file)
    onAccepted: answered(selectedFile)
    onRejected: answered("")
}
)";

// Receives the panel's answer, which QML gives as a signal of the dialog.
class PanelAnswer : public QObject {
    Q_OBJECT
public:
    QUrl file;
public slots:
    void take(const QUrl& chosen) {
        // Stored before the signal, so the choice is already in place when the waiting coroutine
        // resumes.
        file = chosen;
        emit taken();
    }
signals:
    void taken();
};

}  // namespace

QCoro::Task<std::optional<QUrl>> QuickFilePanels::chooseFileToOpen(QString title) {
    return choose({{QStringLiteral("title"), title}, {QStringLiteral("fileMode"), 0}});
}

QCoro::Task<std::optional<QUrl>> QuickFilePanels::chooseFileToSave(QString title, QString suggestedName) {
    return choose({{QStringLiteral("title"), title},
                   {QStringLiteral("fileMode"), 2},
                   {QStringLiteral("selectedFile"), QUrl::fromLocalFile(suggestedName)}});
}

QCoro::Task<std::optional<QUrl>> QuickFilePanels::choose(QVariantMap properties) {
    if (!engine_) {
        engine_ = std::make_unique<QQmlEngine>();
    }
    QQmlComponent component(engine_.get());
    component.setData(panelSource, QUrl(QStringLiteral("qrc:/host/FilePanel.qml")));
    std::unique_ptr<QObject> panel(component.createWithInitialProperties(properties));
    if (!panel) {
        throw PlainException(QStringLiteral("Cannot show a file panel: ") + component.errorString());
    }
    PanelAnswer answer;
    // Connected by signature text because the signal is declared in QML and has no C++ member
    // pointer.
    QObject::connect(panel.get(), SIGNAL(answered(QUrl)), &answer, SLOT(take(QUrl)));
    QMetaObject::invokeMethod(panel.get(), "open");
    // The panel and the answer live in the coroutine's frame, so they outlast the wait and are
    // destroyed when it ends.
    co_await qCoro(&answer, &PanelAnswer::taken);
    if (answer.file.isEmpty()) {
        co_return std::nullopt;
    }
    co_return answer.file;
}

#include "quick_file_panels.moc"
